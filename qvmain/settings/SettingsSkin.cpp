/*
 * Gives the settings dialogs a common look: picture paths under the program folder, skinned
 * buttons, the tab strip and the frame layout. Path joins without adding a separator, so the
 * program folder's path has to end with one.
 */
#include "SettingsSkin.h"

#include <CMarluneSkinTab.h>
#include <CSkinBtn.h>
#include <ProgramFolder.h>
#include <SkinDraw.h>
#include <SkinPictures.h>

namespace SettingsSkin {

QString Path(const QString& relative) { return ProgramFolder::path() + relative; }

QImage KeyedPicture(const QString& relative)
{
    return SkinDraw::KeyedImage(SkinPictures::Picture(Path(relative)), SkinColor::kMagenta);
}

CSkinBtn* Button(const QString& text, QWidget* parent, const QString& name, const QString& stem)
{
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(name);
    // With an empty stem the button gets no pictures here.
    if (!stem.isEmpty())
        b->SetBitmaps(Path(stem + QStringLiteral("normal.bmp")), Path(stem + QStringLiteral("on.bmp")),
                      Path(stem + QStringLiteral("press.bmp")), Path(stem + QStringLiteral("disable.bmp")));
    // In a Qt dialog an auto-default button can be pressed by Enter, so both properties are
    // switched off.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void DressTabs(CMarluneSkinTab* tab, const QStringList& titles)
{
    tab->SetTabSize(0, QSize(102, 27), -3);
    tab->SetBackBitmap(Path(QStringLiteral("Skin2/Tab_Back.bmp")));
    tab->SetTabBitmaps(Path(QStringLiteral("Skin2/Tab_normal.bmp")), Path(QStringLiteral("Skin2/Tab_on.bmp")),
                       Path(QStringLiteral("Skin2/Tab_press2.bmp")),
                       Path(QStringLiteral("Skin2/tab_closeIcon_normal.bmp")),
                       Path(QStringLiteral("Skin2/tab_closeIcon_on.bmp")));
    for (const QString& title : titles)
        tab->AddTab(title, QString(), nullptr, false, false);
}

// Returns the place for one more button, 10 pixels left of cancel, which the caller fills. For a
// client of 540 by 390, close starts at x 501, cancel at 453, 355 and the returned rectangle at
// 366, 355.
QRect PlaceFrameControls(const QSize& client, CSkinBtn* close, CSkinBtn* cancel, CMarluneSkinTab* tab)
{
    const int w = client.width();
    const int h = client.height();
    close->setGeometry(w - 39, 0, 39, 24);
    cancel->setGeometry(w - 10 - 77, h - 10 - 25, 77, 25);
    tab->setGeometry(1, 26, w - 2, 27);
    return {cancel->x() - 10 - 77, h - 10 - 25, 77, 25};
}

}  // namespace SettingsSkin
