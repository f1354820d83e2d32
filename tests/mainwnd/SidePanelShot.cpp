// The home page's groups in the manage mode and from the keyboard, for
// review:  sidepanel_shots <folder>
// Starts the main window in an empty program folder as the program does,
// logs the seeded administrator in, brings the mouse over the shop group,
// presses "管理" and takes one icon off the home page by its badge, then
// writes the window; then drops the choice, takes the mouse away, frames
// the third shop tile and presses Down into the reports, and writes the
// window again. Run it under Xvfb; offscreen it writes the window alone.
#include "CAppGroupDlg.h"
#include "CAppInfo.h"
#include "CQVMainDlg.h"
#include "CSideAppPanelDlg.h"
#include "MainWndNames.h"
#include "ShotKit.h"

#include <IniFile.h>

#include <QCursor>

using ShotKit::Save;
using ShotKit::Screen;

namespace {

void KeyboardCrossesGroups(CQVMainDlg& dlg, CAppGroupDlg* shops, const QString& out)
{
    QTest::mouseClick(shops->CancelButton(), Qt::LeftButton);
    // A move over the group wakes its hover timer, which then finds the
    // mouse gone.
    QTest::mouseMove(shops, QPoint(200, 20));
    QCursor::setPos(dlg.mapToGlobal(QPoint(dlg.width() / 2, 8)));
    QTimer::singleShot(400, &dlg, [&dlg, shops, out] {
        // No window manager under Xvfb: the window is made the active one.
        dlg.activateWindow();
        QApplication::setActiveWindow(&dlg);
        shops->setFocus(Qt::TabFocusReason);
        QTest::keyClick(shops, Qt::Key_Home);
        QTest::keyClick(shops, Qt::Key_Right);
        QTest::keyClick(shops, Qt::Key_Right);
        QTest::keyClick(shops, Qt::Key_Down);
        QTimer::singleShot(400, &dlg, [&dlg, out] {
            Save(Screen(&dlg, false), out, "home-tile-keyboard-cross-group.png");
            dlg.OnBtnClose();
        });
    });
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("usage: sidepanel_shots <folder>");
        return 2;
    }
    QTemporaryDir home;
    ShotKit::UseProgramFolder(home);
    // The first start's hint on the add tile would cover the groups.
    IniFile::writeString(home.filePath(MainWndNames::kMainIni), MainWndNames::kShowTooltip,
                         MainWndNames::kHintAddApp, QStringLiteral("0"));
    QApplication app(argc, argv);
    const QString out = ShotKit::StartApplication(app, argv[1]);

    CQVMainDlg dlg;
    QTimer poll;
    ShotKit::WhenLoginShows(poll, [](CUserLoginDlg* login) { ShotKit::LogIn(login); });
    QTimer::singleShot(0, &dlg, [&] {
        QTimer::singleShot(1200, &dlg, [&] {
            CAppGroupDlg* shops = dlg.SidePanel()->Group(4);
            const QPoint over(200, 20);
            QCursor::setPos(shops->mapToGlobal(over));
            QTest::mouseMove(shops, over);
            QTimer::singleShot(400, &dlg, [&, shops] {
                QTest::mouseClick(shops->ManageButton(), Qt::LeftButton);
                // Off: the second icon; the mouse rests on the third's badge.
                const QPoint off = shops->BadgeRect(1).center();
                QTest::mouseMove(shops, off);
                QTest::mouseClick(shops, Qt::LeftButton, {}, off);
                QTest::mouseMove(shops, shops->BadgeRect(2).center());
                QTimer::singleShot(400, &dlg, [&, shops] {
                    Save(Screen(&dlg, false), out, "mainwnd-groups-manage.png");
                    KeyboardCrossesGroups(dlg, shops, out);
                });
            });
        });
    });
    return dlg.exec() == QDialog::Accepted ? 0 : 1;
}
