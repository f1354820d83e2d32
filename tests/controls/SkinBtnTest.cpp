/*
 * Drives the skinned buttons with synthetic enter, leave and mouse events and reads back their
 * state, picture, caption and tile. The tests cover two ways of showing a state: pictures chosen
 * by hover, press, focus and enabling, and a check state that a click leaves alone until an
 * owner's slot changes it. The program folder is created before the widgets in each test, so it is
 * still there when they are destroyed. Child buttons are allocated with new and deleted by their
 * parent window.
 */
#include "CGrapRadioBox.h"
#include "CSkinBtn.h"

#include "TempProgramFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kNormal = QStringLiteral("\\Skin2\\dialog\\btn_h_normal.bmp");
const QString kOn = QStringLiteral("\\Skin2\\dialog\\btn_h_on.bmp");
const QString kPress = QStringLiteral("\\Skin2\\dialog\\btn_h_press.bmp");
const QString kDisable = QStringLiteral("\\Skin2\\dialog\\btn_h_disable.bmp");

// sendEvent delivers at once and takes no ownership, so the event can live on the stack and its
// effects can be checked on the next line. The real pointer does not move.
void Enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(w, &e);
}
void Leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// Samples halfway across but on row 3, so a 75 by 22 button is read at (37, 3). The mask drops
// alpha, which leaves plain RGB to compare.
QRgb Centre(QWidget* w) { return w->grab().toImage().pixel(w->width() / 2, 3) & 0xFFFFFFu; }

}  // namespace

TEST(SkinBtn, StatesPicturesAndHoverSignals)
{
    TempProgramFolder home;
    QWidget window;
    auto* b = new CSkinBtn(QStringLiteral("确 定"), &window);
    auto* other = new CSkinBtn(QStringLiteral("取 消"), &window);
    b->setGeometry(10, 10, 75, 22);
    other->setGeometry(100, 10, 75, 22);
    b->SetBitmaps(kNormal, kOn, kPress, kDisable);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy entered(b, &CSkinBtn::HoverEntered);
    QSignalSpy left(b, &CSkinBtn::HoverLeft);

    // The focus has to be elsewhere before the resting colour is sampled, because a focused button
    // takes the hover look and the two colours would then be equal.
    other->setFocus();
    EXPECT_EQ(b->GetState(), CSkinBtn::StateNormal);
    const QRgb normal = Centre(b);
    Enter(b);
    EXPECT_EQ(b->GetState(), CSkinBtn::StateHover);
    EXPECT_EQ(entered.count(), 1);
    const QRgb hover = Centre(b);
    EXPECT_NE(hover, normal);
    Enter(b);  // already hovering: no second notice
    EXPECT_EQ(entered.count(), 1);
    // setDown presses without a mouse event. The pointer is still over the button, so this also
    // shows that pressed takes precedence over hover.
    b->setDown(true);
    EXPECT_EQ(b->GetState(), CSkinBtn::StatePressed);
    b->setDown(false);
    Leave(b);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(b->GetState(), CSkinBtn::StateNormal);
    // A focused button shows the hover look.
    b->setFocus();
    EXPECT_EQ(b->GetState(), CSkinBtn::StateHover);
    b->setEnabled(false);
    EXPECT_EQ(b->GetState(), CSkinBtn::StateDisabled);
    Enter(b);  // a disabled button does not hover
    EXPECT_EQ(entered.count(), 1);

    // An empty normal or hover path clears all four pictures: the button
    // then looks like one that never had any.
    b->setEnabled(true);
    // Both buttons are 75 by 22, so Centre reads the same spot on each and the colours can be
    // compared directly.
    other->setFocus();
    b->SetBitmaps(QString(), kOn, kPress, kDisable);
    EXPECT_EQ(Centre(b), Centre(other));
    b->SetBitmaps(kNormal, kOn, kPress, kDisable);
    EXPECT_NE(Centre(b), Centre(other));
}

TEST(SkinBtn, SideImageAndCaptionPlaces)
{
    TempProgramFolder home;
    CSkinBtn b(QStringLiteral("设置"));
    b.resize(48, 20);
    QImage side(16, 16, QImage::Format_RGB32);
    side.fill(Qt::red);
    struct Case {
        int x;
        bool bottom;
        QRect expected;
    };
    // On this button, 20 pixels high, the centred icon gets y = 10 - 8 = 2. An x of 48 is not
    // below the width of 48, so it is replaced.
    const Case cases[] = {
        {5, false, QRect(5, 2, 16, 16)},   // centred: 10 - 8
        {5, true, QRect(5, 4, 16, 16)},    // at the bottom: 20 - 16
        {48, false, QRect(2, 2, 16, 16)},  // x at the width: placed at 2
    };
    for (const Case& c : cases) {
        b.SetIconHandles(side, side, c.x, 1, c.bottom);
        EXPECT_EQ(b.SideImageRect(), c.expected) << c.x;
    }
    // Centring 24 pixels in 20 would give 10 - 12 = -2, above the button, hence the fixed y.
    QImage tall(10, 24, QImage::Format_RGB32);
    b.SetIconHandles(tall, tall, 3, 1, false);
    EXPECT_EQ(b.SideImageRect().top(), 2);  // as tall as the button or taller: y 2

    // Caption alignment; check mode moves it 18 pixels right and left-aligns.
    EXPECT_EQ(b.CaptionAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    b.SetAlignRight(true);
    EXPECT_EQ(b.CaptionAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Margins may be negative and are used as they are for the caption's top left corner.
    b.SetMargins(-3, 1);
    EXPECT_EQ(b.CaptionRect().topLeft(), QPoint(-3, 1));
    b.SetCheckBitmaps(QStringLiteral("\\Skin2\\checkbox1a.bmp"), QStringLiteral("\\Skin2\\checkbox1a.bmp"),
                      QStringLiteral("\\Skin2\\checkbox2a.bmp"), QStringLiteral("\\Skin2\\checkbox2a.bmp"), false);
    // Check mode overrides the right alignment set earlier.
    EXPECT_EQ(b.CaptionAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(b.CaptionRect().left(), -3 + 18);
    // The check picture takes the place of the side image set before. With integer division its y
    // is 10 - 7 - 1 = 2.
    EXPECT_EQ(b.SideImageRect(), QRect(1, 20 / 2 - 15 / 2 - 1, 15, 15));
}

TEST(SkinBtn, CheckModeChangesOnlyByTheOwner)
{
    TempProgramFolder home;
    QWidget window;
    auto* b = new CSkinBtn(QStringLiteral("不再提醒"), &window);
    b->setGeometry(0, 0, 90, 20);
    b->SetCheckBitmaps(QStringLiteral("\\Skin2\\checkbox1a.bmp"), QStringLiteral("\\Skin2\\checkbox1a.bmp"),
                       QStringLiteral("\\Skin2\\checkbox2a.bmp"), QStringLiteral("\\Skin2\\checkbox2a.bmp"), true);
    window.show();
    EXPECT_EQ(b->GetCheck(), 1);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(b->GetCheck(), 1);  // a click alone changes nothing
    // ToggleCheck plays the owner here. The connection is made only after the first click, so that
    // click has nothing to change the state.
    QObject::connect(b, &QPushButton::clicked, b, &CSkinBtn::ToggleCheck);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(b->GetCheck(), 0);
    // A value other than 0 or 1 is not kept as given: 5 reads back as 1.
    b->SetCheck(5);
    EXPECT_EQ(b->GetCheck(), 1);
}

TEST(GrapChexBox, TilesFollowStateAndOwner)
{
    TempProgramFolder home;
    QWidget window;
    auto* box = new CGrapChexBox(QStringLiteral("含税价格"), CGrapChexBox::KindCheck, &window);
    auto* r1 = new CGrapRadioBox(QStringLiteral("退出程序"), &window);
    auto* r2 = new CGrapRadioBox(QStringLiteral("最小化"), &window);
    box->setGeometry(0, 0, 100, 18);
    r1->setGeometry(0, 20, 100, 18);
    r2->setGeometry(0, 40, 100, 18);
    window.show();

    EXPECT_EQ(box->CurrentTile(), 0);
    box->SetCheck(1);
    EXPECT_EQ(box->GetCheck(), 1);
    EXPECT_EQ(box->CurrentTile(), 45);
    Enter(box);
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(box->CurrentTile(), 60);  // checked, pressed
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 5));
    // No Leave was sent, yet the tile is the one the checked box had before the pointer came.
    EXPECT_EQ(box->CurrentTile(), 45);
    EXPECT_EQ(box->GetCheck(), 1);  // the click left the state to the owner

    // Radio: picture 3 + (pressed 1 / hover 0 / else 2); its own state.
    EXPECT_EQ(r1->CurrentTile(), 2);
    // Checking adds 3 to the picture number: 0 + 2 becomes 3 + 2 = 5 at rest, and 3 + 0 = 3 under
    // the pointer.
    r1->SetCheck(1);
    EXPECT_EQ(r1->CurrentTile(), 5);
    Enter(r1);
    EXPECT_EQ(r1->CurrentTile(), 3);
    Leave(r1);
    // An owner keeps a group exclusive.
    for (CGrapRadioBox* r : {r1, r2})
        QObject::connect(r, &QPushButton::clicked, &window, [r1, r2, r] {
            // Each connection captures its own r, so the slot knows which radio was clicked. Both
            // are set every time, which clears r1, checked above, as r2 is chosen.
            r1->SetCheck(r == r1);
            r2->SetCheck(r == r2);
        });
    QTest::mouseClick(r2, Qt::LeftButton);
    EXPECT_EQ(r1->GetCheck(), 0);
    EXPECT_EQ(r2->GetCheck(), 1);
    // The qualified call reads the base class's state, which stays 0 while the radio itself
    // reports 1. Code that needs the radio's state must not ask the base.
    EXPECT_EQ(r2->CSkinBtn::GetCheck(), 0);  // the radio never uses the button's state
}
