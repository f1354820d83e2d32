// The print template dialog's toolbar and menus: the choose-template menu
// by kind and shop, the alternative layouts and their settings, enabling by
// the selection, the change flags of the tools and the keys.
#include "TemplateDlgKit.h"

#include "PrintDesignerIds.h"
#include "PrintDesignerToolbar.h"
#include "PrintNames.h"

#include <CSkinBtn.h>
#include <CSkinMenu.h>
#include <CSysBLL.h>

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

namespace Ids = PrintDesignerIds;

// Drives the dialog's toolbar, menus and keys and checks which commands are offered and enabled,
// and what they do to the template and its flags. Menus are not popped up: MakeMenu builds one for
// inspection, and runMenu is replaced where a choice has to run through. The current template is
// reached through Note(), whose document, selection and undo stack show what a command did. Layout
// changes are followed to the end, through the question on closing to the working copy and the
// stored setting.
class TemplateDlgTools : public TemplateDlgFixture {
protected:
    void SetUp() override
    {
        TemplateDlgFixture::SetUp();
        for (const QString& kind : {QStringLiteral("销售单"), QStringLiteral("进货单"), QStringLiteral("货品库存")})
            CSysBLL().UpdatePrintSetup(main->m_db, QStringLiteral("0"), 18, kind, 0, 0, QStringLiteral("1|1|1|0|0|2"));
    }
    CPrintTemplateDlg& Open(const QString& kind, const QString& file)
    {
        CPrintTemplateDlg& d = Make(kind, file, 1);
        EXPECT_TRUE(d.OnInitDialog());
        return d;
    }
    // Returns the command ids in menu order without the separators, so the optional lists line up
    // with it entry by entry. They are appended to, not emptied: a caller using a list again has
    // to clear it first.
    static QList<int> Commands(const CSkinMenu& menu, QStringList* texts = nullptr, QList<bool>* enabled = nullptr)
    {
        QList<int> ids;
        for (const QAction* a : menu.actions()) {
            if (a->isSeparator())
                continue;
            ids << CSkinMenu::CommandOf(a);
            if (texts)
                *texts << a->text();
            if (enabled)
                *enabled << a->isEnabled();
        }
        return ids;
    }
    // Reads one setting back from the database. It hides the base fixture's function of the same
    // name that writes one, which is why ClothingShop names PrintFixture explicitly.
    QString Setting(const QString& key)
    {
        return main->m_db.execScalarStr(QStringLiteral("select SettingVal from SysSetting where SettingType = '%1'").arg(key));
    }
    // Sets both the shop's trade and the switch for using it. Nothing here undoes them, so the
    // shop stays a clothing shop for the rest of the test.
    void ClothingShop()
    {
        Industry(PrintNames::kClothingTrade);
        PrintFixture::Setting(QStringLiteral("IsUseIndustry"), QStringLiteral("1"));
    }
    // Two text objects placed on the current template, the first selected.
    void SelectTexts(CPrintTemplateDlg& d, int count)
    {
        // Takes the first texts in document order and selects them by their index in objects. A
        // template with fewer texts gives a smaller selection without any complaint.
        QList<int> texts;
        const QList<NdfObject>& objects = d.Note().document().objects;
        for (qsizetype i = 0; i < objects.size() && texts.size() < count; ++i)
            if (objects[i].type == Ndf::ObjectType::FixedText)
                texts << int(i);
        d.Note().SetSelection(texts);
    }
};

struct MenuCase {
    const char* kind;
    const char* file;
    bool clothing;
    QList<int> commands;
};

TEST_F(TemplateDlgTools, TheChooseTemplateMenuFollowsTheKindAndTheShop)
{
    // The numbers are the expected command ids in menu order. Only the sale bill has 1242 between
    // 1240 and 1241; a clothing shop adds 1243 at the end for both bills, while the journal keeps
    // 1240 alone.
    const MenuCase cases[] = {
        {"进货单", "PurBill.ndf", false, {1240, 1241}},
        {"资金流水", "AccBill.ndf", false, {1240}},
        {"资金流水", "AccItemBill.ndf", false, {1240}},
        {"销售单", "SaleBill.ndf", false, {1240, 1242, 1241}},
        {"销售单", "SaleBill.ndf", true, {1240, 1242, 1241, 1243}},
        {"进货单", "PurBill.ndf", true, {1240, 1241, 1243}},
        {"资金流水", "AccBill.ndf", true, {1240}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.clothing ? " clothing" : ""));
        // The shop cannot be turned back within the test, so the clothing cases have to stay at
        // the end of the table.
        if (c.clothing)
            ClothingShop();
        CPrintTemplateDlg& d = Make(QString::fromUtf8(c.kind), QString::fromUtf8(c.file), 1);
        QStringList texts;
        // The menu is built without opening the dialog; kind, file and shop are enough for it.
        EXPECT_EQ(Commands(*d.MakeMenu(Ids::kChooseMenu), &texts), c.commands);
        EXPECT_EQ(texts.first(), QStringLiteral("恢复标准模板"));
    }
}

TEST_F(TemplateDlgTools, TheIndustryLayoutSavedOnCloseStoresTheSetting)
{
    ClothingShop();
    CPrintTemplateDlg& d = Open(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"));
    // Answers the choose-template menu at once with the industry layout, so the command runs the
    // same way as a user's choice.
    d.runMenu = [](CSkinMenu&, const QPoint&) { return Ids::kChooseIndustry; };
    d.OnCommand(Ids::kChooseMenu);
    EXPECT_TRUE(d.IsSwitched());
    EXPECT_TRUE(d.IsIndustry());
    d.OnCommand(Ids::kClose);
    EXPECT_EQ(Texts(), QStringList{PrintNames::kAskSaveRestored});
    // The industry layout is saved under the standard name: the working copy SaleBill.ndf now
    // holds the bytes of SaleBillClo.ndf.
    EXPECT_EQ(Bytes(Working(QStringLiteral("SaleBill.ndf"))), Bytes(Shipped(QStringLiteral("SaleBillClo.ndf"))));
    EXPECT_EQ(Setting(QStringLiteral("IsSaleBillUseIndustryNote")), QStringLiteral("1"));
    // The running program's own flag has to change together with the stored setting.
    EXPECT_EQ(main->m_bSaleBillIndustryNote, 1);

    boxes.shown.clear();
    // The second dialog starts from the saved industry layout and goes back, which must reset both
    // the setting and the file.
    CPrintTemplateDlg& again = Open(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"));
    again.OnCommand(Ids::kChooseStandard);
    EXPECT_FALSE(again.IsIndustry());
    again.OnCommand(Ids::kClose);
    EXPECT_EQ(Setting(QStringLiteral("IsSaleBillUseIndustryNote")), QStringLiteral("0"));
    EXPECT_EQ(Bytes(Working(QStringLiteral("SaleBill.ndf"))), Bytes(Shipped(QStringLiteral("SaleBill.ndf"))));
}

TEST_F(TemplateDlgTools, AMissingProductCodeLayoutIsSaidAndLeavesNothingToAsk)
{
    CPrintTemplateDlg& d = Open(QStringLiteral("货品库存"), QStringLiteral("ProdStockBill.ndf"));
    // The menu offers the product code layout even though its file is missing; that is only
    // noticed when the command runs.
    EXPECT_EQ(Commands(*d.MakeMenu(Ids::kChooseMenu)), (QList<int>{1240, 1241}));
    d.OnCommand(Ids::kChooseProdCode);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("代货品代码的打印模板不存在！请确认！"));
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
    // The failed switch must not count as a change, or closing would ask to save a layout that was
    // never loaded.
    EXPECT_FALSE(d.IsSwitched());
    boxes.shown.clear();
    d.OnCommand(Ids::kClose);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(TemplateDlgTools, ASelectionEnablesTheArrangingCommands)
{
    CPrintTemplateDlg& d = Open(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"));
    // Counts the enabled arranging buttons. The loop relies on their ids being consecutive and on
    // each one having a button.
    const auto arrangeEnabled = [&d] {
        int on = 0;
        for (int id = Ids::kAlignLeft; id <= Ids::kSameHeight + 2; ++id)
            on += d.Toolbar().Button(id)->isEnabled() ? 1 : 0;
        return on;
    };
    EXPECT_EQ(arrangeEnabled(), 0);
    SelectTexts(d, 1);
    // One object has nothing to line up with, so a single selection enables no more than an empty
    // one.
    EXPECT_EQ(arrangeEnabled(), 0);
    QList<bool> enabled;
    Commands(*d.MakeMenu(Ids::kMenuAlign), nullptr, &enabled);
    EXPECT_EQ(enabled, QList<bool>(7, false));
    enabled.clear();
    Commands(*d.MakeMenu(Ids::kMenuEdit), nullptr, &enabled);
    // Only the third entry of the edit menu follows the selection: on with one object here, off
    // with none at the end of the test.
    EXPECT_EQ(enabled, (QList<bool>{true, true, true}));
    SelectTexts(d, 2);
    EXPECT_EQ(arrangeEnabled(), 7);
    enabled.clear();
    Commands(*d.MakeMenu(Ids::kMenuAlign), nullptr, &enabled);
    EXPECT_EQ(enabled, QList<bool>(7, true));
    d.Note().SetSelection({});
    enabled.clear();
    Commands(*d.MakeMenu(Ids::kMenuEdit), nullptr, &enabled);
    EXPECT_EQ(enabled, (QList<bool>{true, true, false}));
}

TEST_F(TemplateDlgTools, ToolbarArrangingMarksTheTemplateTheAlignMenuDoesNot)
{
    CPrintTemplateDlg& d = Open(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"));
    SelectTexts(d, 2);
    d.OnCommand(Ids::kMenuAlignLeft);  // lined up now; the step's notice may mark it
    // Lining up may have set the flags, so both are cleared to make the next command start from a
    // known state.
    d.SetModified(false);
    d.SetChanged(false);
    const int steps = d.Note().undoStack().count();
    d.OnCommand(Ids::kMenuAlignLeft);  // nothing left to move: no step, no notice
    EXPECT_EQ(d.Note().undoStack().count(), steps);
    EXPECT_FALSE(d.IsModified());
    EXPECT_FALSE(d.IsChanged());
    // The objects are already lined up, so this adds no undo step either, yet the toolbar's
    // command sets both flags where the menu's did not.
    d.OnCommand(Ids::kAlignLeft);
    EXPECT_EQ(d.Note().undoStack().count(), steps);
    EXPECT_TRUE(d.IsModified());
    EXPECT_TRUE(d.IsChanged());
}

TEST_F(TemplateDlgTools, DrawingThenSavingWritesTheWorkingCopy)
{
    CPrintTemplateDlg& d = Open(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"));
    // The dialog gets a size and is shown because the drawing goes through real mouse events on
    // the page view.
    d.resize(960, 680);
    d.show();
    const qsizetype before = d.Note().document().objects.size();
    d.Toolbar().Button(Ids::kDrawRect)->click();
    QWidget* view = d.Note().pageView();
    // The drag from (40,40) to (140,90) spans 100 by 50 pixels. Press, move and release must all
    // reach the page view, with the rectangle tool chosen before.
    QTest::mousePress(view, Qt::LeftButton, {}, {40, 40});
    QTest::mouseMove(view, {140, 90});
    QTest::mouseRelease(view, Qt::LeftButton, {}, {140, 90});
    // The new object goes to the end of the list, which is why last() finds it on the next line.
    ASSERT_EQ(d.Note().document().objects.size(), before + 1);
    EXPECT_EQ(d.Note().document().objects.last().type, Ndf::ObjectType::Rectangle);
    d.OnCommand(Ids::kSave);
    EXPECT_EQ(Texts(), QStringList{PrintNames::kSaved});
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("select FIsEdited from NoteType where FNoteTypeName = '销售单'")), 1);
    // A fresh note reads the file again, so the count comes from what was written and not from the
    // dialog's memory.
    CNote reread;
    ASSERT_EQ(reread.OpenFile(Working(QStringLiteral("SaleBill.ndf"))), Ndf::kOpened);
    EXPECT_EQ(reread.document().objects.size(), before + 1);
}

TEST_F(TemplateDlgTools, APictureFromThePictureDialogIsInserted)
{
    CPrintTemplateDlg& d = Open(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = out.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(image.save(path));
    // Replaces the picture dialog. The lambda holds a reference to path, so it may only be called
    // while this test runs.
    d.choosePicture = [&path] { return path; };
    d.OnCommand(Ids::kDrawPicture);
    EXPECT_EQ(d.Note().document().objects.last().type, Ndf::ObjectType::Picture);
    EXPECT_TRUE(d.IsModified());
    EXPECT_TRUE(d.IsChanged());
}

TEST_F(TemplateDlgTools, EnterRunsAFocusedToolbarButtonOnlyAndEscDoesNothing)
{
    CPrintTemplateDlg& d = Open(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"));
    d.show();
    CSkinBtn* save = d.Toolbar().Button(Ids::kSave);
    save->setFocus();
    // Return on the focused button runs the save, which shows in its notice; the template needs no
    // edit for that.
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(Texts(), QStringList{PrintNames::kSaved});
    boxes.shown.clear();
    CSkinBtn* other = d.Toolbar().Button(Ids::kOtherSettings);  // not one of Enter's buttons
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    // With the focus on the page, Enter and Esc must neither run a command nor close the dialog.
    d.Note().pageView()->setFocus();
    QTest::keyClick(d.Note().pageView(), Qt::Key_Enter);
    QTest::keyClick(d.Note().pageView(), Qt::Key_Escape);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(d.IsEnded());
    EXPECT_TRUE(d.isVisible());
}

}  // namespace

TEST_F(TemplateDlgTools, TheToolbarsWholeRowIsInTheOpenedDialog)
{
    CPrintTemplateDlg& d = Open(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"));
    d.show();
    // Lets the events of showing the dialog be handled before the positions are read.
    QApplication::processEvents();
    int right = 0;
    for (const int id : d.Toolbar().Ids()) {
        const CSkinBtn* b = d.Toolbar().Button(id);
        EXPECT_TRUE(d.rect().contains(b->geometry())) << id;
        // Keeps the right edge furthest out, to be compared below with the last button and with
        // the dialog's width.
        right = std::max(right, b->geometry().right());
    }
    // The template buttons close the row at its right margin.
    EXPECT_EQ(d.Toolbar().Button(Ids::kProdCodeLayout)->geometry().right(), right);
    // QRect's right() is the last column inside, so the dialog's own is width() - 1. In a dialog
    // 1000 wide that is 999, and the row may reach 998 at most.
    EXPECT_LT(right, d.width() - 1);
}

TEST_F(TemplateDlgTools, EveryToolbarButtonNamesItselfInItsTip)
{
    CPrintTemplateDlg& d = Open(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"));
    for (const int id : d.Toolbar().Ids()) {
        // The separators have ids in the same list, three in a row from kSplitFirst on, and carry
        // no tip.
        if (id >= Ids::kSplitFirst && id <= Ids::kSplitFirst + 2)
            continue;  // the separators are no buttons
        const CSkinBtn* b = d.Toolbar().Button(id);
        EXPECT_FALSE(b->toolTip().isEmpty()) << id;
        // A button with words shows the same words as its tip.
        if (!b->text().isEmpty())
            EXPECT_EQ(b->toolTip(), b->text()) << id;
    }
    // Three tips are spelled out, because the loop would accept any text that is not empty.
    EXPECT_EQ(d.Toolbar().Button(Ids::kChooseMenu)->toolTip(), QStringLiteral("选择模板"));
    EXPECT_EQ(d.Toolbar().Button(Ids::kOtherSettings)->toolTip(), QStringLiteral("其他设置"));
    EXPECT_EQ(d.Toolbar().Button(Ids::kMenuFile)->toolTip(), QStringLiteral("文件"));
}
