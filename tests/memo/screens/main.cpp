// Screenshot of the date pop-up for docs/screenshots: open under a date
// edit, the memo clock on 16 May 2012 (today marked, the leap fourth month
// starting on the 21st). Run under Xvfb with the target folder as the
// argument; the pop-up is a window of its own, so the screen is grabbed
// around the page.
#include "CDatePopupDlg.h"
#include "CLunarCalendarCtrl.h"

#include <CSkinEdit.h>
#include <MemoClock.h>
#include <TempProgramFolder.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

class FixedClock : public IMemoClock {
public:
    [[nodiscard]] QDateTime Now() const override { return QDateTime(QDate(2012, 5, 16), QTime(9, 30)); }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: memo_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    TempProgramFolder programFolder;
    FixedClock clock;
    MemoClock::Install(&clock);

    QWidget page;
    page.setStyleSheet(QStringLiteral("background: #F7FCFF;"));
    page.move(40, 40);
    page.resize(440, 290);
    auto* label = new QLabel(QStringLiteral("提醒日期："), &page);
    label->setGeometry(20, 22, 80, 24);
    auto* edit = new CSkinEdit(&page);
    edit->setGeometry(100, 20, 320, 26);
    edit->SetText(CDatePopupDlg::ChosenText(QDate(2012, 5, 16)));
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        return 1;

    CDatePopupDlg popup(&page);
    popup.ShowAt(edit);
    if (!QTest::qWaitForWindowExposed(&popup))
        return 1;
    // The pointer rests on the 23rd, which the calendar highlights.
    CLunarCalendarCtrl* calendar = popup.Calendar();
    const QPoint over = calendar->DayCellRect(23).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(over), calendar->mapToGlobal(QPointF(over)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(calendar, &move);
    QApplication::processEvents();
    QTest::qWait(300);

    const QRect area(page.mapToGlobal(QPoint(0, 0)), page.size());
    const QPixmap shot = page.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const bool saved = shot.save(QDir(folder).filePath(QStringLiteral("memo-date-popup.png")));
    MemoClock::Install(nullptr);
    return saved ? 0 : 1;
}
