// The other-settings dialog: its controls, limits, check boxes and keys.
#include "CPrintOtherSetDlg.h"
#include "MsgBoxRecorder.h"

#include <CColorPalette.h>
#include <CColorPickerBtn.h>
#include <CNumEdit.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>

#include <QGroupBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives the dialog a known state and returns the address of the caller's own object. Table
// printing starts at 0 and blank-row skipping at 1, so clicking both boxes tests a change in each
// direction.
CPrintOtherSetDlg* Filled(CPrintOtherSetDlg& dlg)
{
    dlg.m_strCopies = QStringLiteral("1");
    dlg.m_strRowsPerPage = QStringLiteral("18");
    dlg.m_strEntryCount = QStringLiteral("2");
    dlg.m_strLeft = QStringLiteral("0");
    dlg.m_strTop = QStringLiteral("0");
    dlg.m_nPrintFixedText = 1;
    dlg.m_nPrintTable = 0;
    dlg.m_nSkipBlankRows = 1;
    dlg.m_nWarn = 0;
    dlg.m_textColor = 0x0000FF;
    // Has to follow the assignments, since it carries the members into the controls; a member
    // changed afterwards would not show.
    dlg.Fill();
    return &dlg;
}

TEST(OtherSetDlgTest, ControlsCarryTheirTextsAndLimits)
{
    CPrintOtherSetDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("打印设置-其他设置"));
    struct Text {
        int id;
        const char* text;
    };
    for (const Text& t : {Text{1536, "    打印份数："}, Text{1532, "每页打印行数："}, Text{1703, "横向打印起点："},
                          Text{1704, "纵向打印起点："}, Text{1707, "毫米"}, Text{1708, "毫米"},
                          Text{1706, "活动文本颜色："}}) {
        // qobject_cast gives null for a missing control as well as for one of another class, so
        // the assert covers both before the pointer is used.
        auto* label = qobject_cast<CSkinLabel*>(dlg.Control(t.id));
        ASSERT_NE(label, nullptr) << t.id;
        EXPECT_EQ(label->text(), QString::fromUtf8(t.text)) << t.id;
    }
    struct Box {
        int id;
        const char* text;
    };
    for (const Box& b : {Box{1687, "不打印空白行"}, Box{1689, "打印固定文本"}, Box{1688, "超出页边距时警告"},
                         Box{1690, "打印表格"}, Box{1, "保存(&R)"}, Box{2, "取消(&C)"}}) {
        auto* button = qobject_cast<CSkinBtn*>(dlg.Control(b.id));
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text)) << b.id;
    }
    struct Limit {
        int id;
        int digits;
    };
    // With no decimals, the digit count is the whole limit: four digits let the copies field 1537
    // reach 9999, three let the left offset 1705 reach 999.
    for (const Limit& l : {Limit{1537, 4}, Limit{1534, 3}, Limit{1705, 3}, Limit{1700, 3}}) {
        auto* edit = qobject_cast<CNumEdit*>(dlg.Control(l.id));
        ASSERT_NE(edit, nullptr) << l.id;
        EXPECT_EQ(edit->GetIntDigits(), l.digits) << l.id;
        EXPECT_EQ(edit->GetDecimals(), 0) << l.id;
    }
    // The dialog is not shown in this test, so isVisible() would be false for every control;
    // isHidden() tells the ones hidden explicitly.
    EXPECT_TRUE(dlg.Control(1531)->isHidden());
    EXPECT_TRUE(dlg.Control(1533)->isHidden());
    EXPECT_NE(qobject_cast<CColorPickerBtn*>(dlg.Control(1711)), nullptr);
    EXPECT_TRUE(qobject_cast<QGroupBox*>(dlg.Control(1712))->title().isEmpty());
    EXPECT_TRUE(qobject_cast<QGroupBox*>(dlg.Control(1713))->title().isEmpty());
    EXPECT_NE(dlg.Control(1192), nullptr);
}

TEST(OtherSetDlgTest, SaveReadsEverythingBack)
{
    CPrintOtherSetDlg dlg;
    Filled(dlg);
    auto* table = qobject_cast<CSkinBtn*>(dlg.Control(1690));
    auto* skip = qobject_cast<CSkinBtn*>(dlg.Control(1687));
    // Checks what Fill put into the boxes before the clicks reverse it.
    EXPECT_EQ(table->GetCheck(), 0);
    EXPECT_EQ(skip->GetCheck(), 1);
    table->click();
    skip->click();
    EXPECT_EQ(dlg.m_nPrintTable, 1);  // a click stores the state at once
    EXPECT_EQ(dlg.m_nSkipBlankRows, 0);
    auto* copies = qobject_cast<CNumEdit*>(dlg.Control(1537));
    // An emptied field must come back as an empty string, not as 0 or the earlier "1".
    copies->setText(QString());
    qobject_cast<CNumEdit*>(dlg.Control(1705))->setText(QStringLiteral("12"));
    qobject_cast<CColorPickerBtn*>(dlg.Control(1711))->SetColor(0x00FF00);
    // Control 1 is the save button. Unlike the check boxes, the edits and the colour are compared
    // only after this click.
    qobject_cast<CSkinBtn*>(dlg.Control(1))->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strCopies, QString());
    EXPECT_EQ(dlg.m_strLeft, QStringLiteral("12"));
    // Not edited above, so this shows that saving returns an untouched field as it was filled in.
    EXPECT_EQ(dlg.m_strEntryCount, QStringLiteral("2"));
    EXPECT_EQ(dlg.m_nPrintTable, 1);
    EXPECT_EQ(dlg.m_nSkipBlankRows, 0);
    EXPECT_EQ(dlg.m_textColor, 0x00FF00u);
}

TEST(OtherSetDlgTest, EscAndEnterOutsideTheButtonsAreSwallowed)
{
    CPrintOtherSetDlg dlg;
    Filled(dlg);
    // Shown because the checks below rely on isVisible(), which is false for a dialog that was not
    // opened.
    dlg.show();
    // A plain QDialog rejects itself on Escape; this one has to stay open.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    dlg.Control(1537)->setFocus();
    // Return in an edit field would press the default button of an ordinary QDialog, so a user
    // finishing a number could close the window by accident.
    QTest::keyClick(dlg.Control(1537), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    // The same key does work once a button has the focus: here it presses Cancel and closes the
    // dialog.
    dlg.Control(2)->setFocus();
    QTest::keyClick(dlg.Control(2), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST(OtherSetDlgTest, CloseButtonCancels)
{
    CPrintOtherSetDlg dlg;
    Filled(dlg);
    dlg.show();
    qobject_cast<CSkinBtn*>(dlg.Control(1192))->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

}  // namespace
