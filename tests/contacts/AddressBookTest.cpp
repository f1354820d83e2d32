// The address book: the tree, the grid, ticks, group commands, search,
// import and export.
#include "CAddressBookDlg.h"
#include "ContactsFixture.h"

#include "CBalloonTip.h"
#include "CCustomerBLL.h"
#include "CGrapChexBox.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSkinMenu.h"
#include "C_Grid.h"
#include "RecordingExportUi.h"
#include "ShopFixture.h"
#include "WorkbookReader.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

namespace {

using Book = CAddressBookDlg;

// Drives an address book dialog against the fixture's database and checks both ends: what the
// tree, grid and tips show, and what SQL then finds in Companies and Project. SetUp stores three
// contacts before a test opens its book; the tests then choose a group, click cells or buttons, or
// call a handler directly. Ticks are kept in the column IsSelect, so they are counted there and
// not in the grid. Message boxes are answered through boxes.answer and recorded in boxes.shown,
// and main->calls logs the import requests. A contact written after the book has opened stays out
// of the grid until a reload.
class AddressBookTest : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves that function only, so without this check the
        // contacts would be added to a database that may not be ready.
        if (HasFatalFailure())
            return;
        // 甲 and 丙 share the group 同事 and 乙 is alone in 同学, so a group filter can be told from the
        // full list. 丙 has no mobile, which the test of the OK button relies on.
        idA = AddContact(QStringLiteral("同事"), QStringLiteral("甲"), QStringLiteral("13800000001"));
        idB = AddContact(QStringLiteral("同学"), QStringLiteral("乙"), QStringLiteral("13800000002"));
        idC = AddContact(QStringLiteral("同事"), QStringLiteral("丙"), QString());
    }

    static QTreeWidgetItem* GroupItem(Book& book, const QString& name)
    {
        // The groups hang below the root 全部, so the search must be recursive; the root itself is
        // found the same way. A missing group gives nullptr, which the deletion tests use as proof
        // that it left the tree.
        const auto hits = book.Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return hits.isEmpty() ? nullptr : hits.first();
    }
    // Selects a group as a click in the tree would, through the change of the current item. A
    // failed ASSERT returns from this helper but not from the test that called it.
    static void ChooseGroup(Book& book, const QString& name)
    {
        QTreeWidgetItem* item = GroupItem(book, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        book.Tree()->setCurrentItem(item);
        QApplication::processEvents();
    }
    static QStringList MenuTexts(Book& book, const QTreeWidgetItem* item)
    {
        // The menu is filled but never popped up, so no modal loop starts and the entries can be
        // read as plain texts.
        CSkinMenu menu;
        book.BuildGroupMenu(menu, item);
        QStringList texts;
        for (const QAction* a : menu.actions())
            texts.append(a->text());
        return texts;
    }
    void Tick(Book& book, const QString& name)
    {
        const int row = RowOf(book.Grid(), name);
        // Row 0 is the header and RowOf gives -1 for an unknown name, so a real contact has a row
        // above 0.
        ASSERT_GT(row, 0) << name.toStdString();
        ASSERT_TRUE(ClickCell(book.Grid(), row, Book::kColTick));
    }
    // Reads the stored ticks of the whole table, including contacts that the chosen group hides.
    [[nodiscard]] int Ticked() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE IsSelect=1")); }

    int idA = 0;
    int idB = 0;
    int idC = 0;
};

TEST_F(AddressBookTest, TheTreeAndTheGridAsTheyOpen)
{
    const auto book = OpenBook();
    EXPECT_EQ(book->windowTitle(), QStringLiteral("通讯录"));
    QTreeWidgetItem* root = book->Tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("全部"));
    EXPECT_TRUE(root->isExpanded());
    // Each entry joins the group's name with the value stored under Qt::UserRole, such as 客户|1 for
    // a built-in group and 同事|0 for one that may be changed.
    QStringList groups;
    for (int i = 0; i < root->childCount(); ++i)
        groups.append(root->child(i)->text(0) + QLatin1Char('|') + root->child(i)->data(0, Qt::UserRole).toString());
    // By type, then by name; the built-in groups keep IsSystem 1.
    EXPECT_EQ(groups.mid(0, 2), (QStringList{QStringLiteral("客户|1"), QStringLiteral("供应商|1")}));
    // The two built-in groups plus 同事, 同学 and 亲人. The order of these three is left open; only the
    // first two places are checked.
    EXPECT_EQ(groups.size(), 5);
    EXPECT_TRUE(groups.contains(QStringLiteral("同事|0")));

    C_Grid* grid = book->Grid();
    // The last two columns have width 0: they are part of the grid but take no room on the screen.
    const QList<int> widths{48, 39, 80, 80, 160, 50, 50, 0, 0};
    for (int col = 0; col < Book::kColCount; ++col)
        EXPECT_EQ(grid->Column(col).Width(), widths[col]) << col;
    EXPECT_EQ(grid->Cell(0, Book::kColMobile).Text(), QStringLiteral("手机号码"));
    // With three contacts the grid stands at its minimum row count, so GetRows does not tell how
    // many contacts there are; ContactCount does.
    EXPECT_EQ(grid->GetRows(), Book::kMinRows);
    EXPECT_EQ(book->ContactCount(), 3);
    const int row = RowOf(grid, QStringLiteral("甲"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(grid->Cell(row, Book::kColMobile).Text(), QStringLiteral("13800000001"));
    EXPECT_EQ(grid->Cell(row, Book::kColDelete).Text(), QStringLiteral("删除"));
    EXPECT_EQ(grid->Cell(row, Book::kColEdit).Text(), QStringLiteral("修改"));
    EXPECT_EQ(grid->Cell(row, Book::kColID).Text().toInt(), idA);
    EXPECT_EQ(grid->Cell(row, Book::kColTick).Text(), QStringLiteral("0"));
    // The back colour is optional. A row without one yields 0 here and fails the comparison
    // instead of reading an empty value.
    EXPECT_EQ(grid->model().backColor(1, Book::kColName).value_or(0), SkinColor::Rgb(225, 235, 255));

    // A group shows its own contacts only.
    ChooseGroup(*book, QStringLiteral("同事"));
    EXPECT_EQ(book->CurrentGroup(), QStringLiteral("同事"));
    EXPECT_EQ(Names(grid), (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));
}

TEST_F(AddressBookTest, ManyContactsNarrowTheMobileColumnForTheScrollBar)
{
    // Twelve contacts on top of the three from SetUp make 15, and with the header row the grid has
    // 16 rows, enough to need the scroll bar.
    for (int i = 0; i < 12; ++i)
        AddContact(QStringLiteral("亲人"), QStringLiteral("亲%1").arg(i), QStringLiteral("139%1").arg(i));
    const auto book = OpenBook();
    EXPECT_EQ(book->ContactCount(), 15);
    EXPECT_EQ(book->Grid()->GetRows(), 16);
    EXPECT_EQ(book->Grid()->Column(Book::kColMobile).Width(), Book::kMobileWidthScrolled);
}

TEST_F(AddressBookTest, OkHandsBackTheTickedMobilesAndClearsTheTicks)
{
    const auto book = OpenBook();
    Tick(*book, QStringLiteral("甲"));
    Tick(*book, QStringLiteral("乙"));
    // 丙 has no mobile. It is ticked and counted in the database but adds nothing to the result,
    // not even an empty entry between commas.
    Tick(*book, QStringLiteral("丙"));
    // Each tick is stored at once.
    EXPECT_EQ(Ticked(), 3);
    QTest::mouseClick(book->findChild<CSkinBtn*>(QStringLiteral("ctl_1663")), Qt::LeftButton);
    EXPECT_EQ(book->result(), QDialog::Accepted);
    // Each mobile is followed by a comma, the last one too, so a caller that splits this text gets
    // an empty last part.
    EXPECT_EQ(book->ResultText(), QStringLiteral("13800000001,13800000002,"));
    EXPECT_EQ(Ticked(), 0);
}

TEST_F(AddressBookTest, CancelAndCloseHandBackNothingAndClearTheTicks)
{
    for (const char* button : {"ctl_1535", "ctl_1503"}) {
        // Each button gets a book of its own, because the click ends the dialog.
        const auto book = OpenBook();
        Tick(*book, QStringLiteral("甲"));
        ASSERT_EQ(Ticked(), 1);
        QTest::mouseClick(book->findChild<CSkinBtn*>(QString::fromLatin1(button)), Qt::LeftButton);
        EXPECT_EQ(book->result(), QDialog::Rejected) << button;
        EXPECT_TRUE(book->ResultText().isEmpty()) << button;
        EXPECT_EQ(Ticked(), 0) << button;
    }
}

TEST_F(AddressBookTest, SelectAllTicksTheShownContactsAndTogglesBack)
{
    const auto book = OpenBook();
    ChooseGroup(*book, QStringLiteral("同事"));
    QTest::mouseClick(book->SelectAllBox(), Qt::LeftButton);
    EXPECT_EQ(book->SelectAllBox()->GetCheck(), 1);
    EXPECT_EQ(Ticked(), 2);
    // 乙 belongs to 同学 and is not shown, so its tick must stay 0. A select-all that updated the
    // whole table would give 3 above and 1 here.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsSelect FROM Companies WHERE CompanyID=?"), {idB}), 0);
    EXPECT_EQ(book->Grid()->Cell(RowOf(book->Grid(), QStringLiteral("丙")), Book::kColTick).Text(),
              QStringLiteral("1"));
    QTest::mouseClick(book->SelectAllBox(), Qt::LeftButton);
    EXPECT_EQ(Ticked(), 0);
    // Choosing another group clears the box.
    QTest::mouseClick(book->SelectAllBox(), Qt::LeftButton);
    ChooseGroup(*book, QStringLiteral("同学"));
    EXPECT_EQ(book->SelectAllBox()->GetCheck(), 0);
}

TEST_F(AddressBookTest, TheTreeMenuFollowsTheRights)
{
    const auto book = OpenBook();
    QTreeWidgetItem* group = GroupItem(*book, QStringLiteral("同事"));
    EXPECT_EQ(MenuTexts(*book, group),
              (QStringList{QStringLiteral("增加分组"), QStringLiteral("修改组名"), QStringLiteral("删除分组")}));

    // The menu is built anew on each call, so a change of rights takes effect in a book that is
    // already open. As administrator the user got all three entries without any listed right.
    main->m_bIsAdmin = false;
    // These two rights together give adding and renaming; deleting stays out because its right is
    // not in the list.
    main->m_arrRights = {QStringLiteral("1006"), QStringLiteral("1007")};
    EXPECT_EQ(MenuTexts(*book, group), (QStringList{QStringLiteral("增加分组"), QStringLiteral("修改组名")}));
    main->m_arrRights.clear();
    EXPECT_TRUE(MenuTexts(*book, group).isEmpty());
    // The root and empty space always offer a new group.
    EXPECT_EQ(MenuTexts(*book, book->Tree()->topLevelItem(0)), QStringList{QStringLiteral("增加分组")});
    EXPECT_EQ(MenuTexts(*book, nullptr), QStringList{QStringLiteral("增加分组")});
}

TEST_F(AddressBookTest, GroupRefusals)
{
    ShopFixture shop(main->m_db);
    const int customer = shop.AddCustomer(QStringLiteral("老王"));
    // One piece at 8, paid with 8, gives 老王 a sale. This is what makes him a contact with
    // business.
    ASSERT_GT(shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 1, 8}}, 8}), 0)
        << shop.lastError().toStdString();
    // Moves 老王 from the customers into 同学, where 乙 already is. The group now holds one contact
    // that may go and one that may not, and the refusal has to cover both. A return of 0 means
    // success.
    ASSERT_EQ(CCustomerBLL().UpdateContactByID(main->m_db, QStringLiteral("同学"), QStringLiteral("老王"), QString(),
                                               customer),
              0);
    // Counted after the shop data and the move, so that any later difference comes from the group
    // commands.
    const int before = Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies"));

    struct Case {
        const char16_t* group;
        int command;
        const char16_t* tip;
    };
    const Case cases[] = {
        {u"客户", Book::kCmdDeleteGroup, u"系统自置分组，不允许被删除！"},
        {u"全部", Book::kCmdDeleteGroup, u"系统自置分组，不允许被删除！"},
        {u"供应商", Book::kCmdRenameGroup, u"系统自置分组，不允许被修改！"},
        {u"客户", Book::kCmdRenameGroup, u"系统自置分组，不允许被修改！"},
        {u"同学", Book::kCmdDeleteGroup, u"该分组下存在已经发生业务的联系人，不可以删除！"},
    };
    const auto book = OpenBook();
    for (const Case& c : cases) {
        const QString group = QString::fromUtf16(c.group);
        ChooseGroup(*book, group);
        // The command goes straight to the handler, past the menu, so the refusal is shown to come
        // from the handler and not from a missing entry.
        book->OnGroupCommand(c.command);
        EXPECT_TRUE(book->Tip().IsShown()) << group.toStdString();
        EXPECT_EQ(book->Tip().Text(), QString::fromUtf16(c.tip)) << group.toStdString();
    }
    // The one question was that of the group with contacts; nothing went.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您需要删除的分组下存在联系人,是否要删除该组及该组下的联系人？"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies")), before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Project WHERE ProjectName='同学'")), 1);
    EXPECT_NE(GroupItem(*book, QStringLiteral("同学")), nullptr);
}

TEST_F(AddressBookTest, DeletingAGroupAsksFirstAndTakesItsContacts)
{
    const auto book = OpenBook();
    // Cancel keeps everything.
    boxes.answer = MsgBox::ResultCancel;
    ChooseGroup(*book, QStringLiteral("同事"));
    // Cancel leaves the group selected, so the second call below works on 同事 again without
    // choosing it anew.
    book->OnDeleteGroup();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE ContactGroup='同事'")), 2);

    boxes.answer = MsgBox::ResultOk;
    book->OnDeleteGroup();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE ContactGroup='同事'")), 0);
    EXPECT_EQ(GroupItem(*book, QStringLiteral("同事")), nullptr);
    // The deleted group can no longer be the filter. The grid falls back to what is left: of the
    // three contacts, 甲 and 丙 went with their group.
    EXPECT_EQ(Names(book->Grid()), QStringList{QStringLiteral("乙")});

    // An empty group has its own question.
    ChooseGroup(*book, QStringLiteral("亲人"));
    book->OnDeleteGroup();
    // The earlier questions about 同事 are in the list too, so the newest one is read.
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("您确认删除当前选中的分组吗？"));
    EXPECT_EQ(GroupItem(*book, QStringLiteral("亲人")), nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Project WHERE ProjectName='亲人'")), 0);
}

TEST_F(AddressBookTest, TheSearchPromptCountsAsEmpty)
{
    const auto book = OpenBook();
    ChooseGroup(*book, QStringLiteral("同学"));
    ASSERT_EQ(Names(book->Grid()).size(), 1);
    EXPECT_EQ(book->SearchEdit()->GetPromptText(), QStringLiteral("联系人或拼音首字母或电话号码"));
    // The search runs over all groups.
    QTest::mouseClick(book->findChild<CSkinBtn*>(QStringLiteral("ctl_1587")), Qt::LeftButton);
    // 同学 has one contact; three after the click show that the search left the chosen group and
    // that an empty key matches everyone.
    EXPECT_EQ(book->ContactCount(), 3);
    // The prompt typed as text is no key either.
    book->SearchEdit()->SetText(QStringLiteral("联系人或拼音首字母或电话号码"));
    book->OnSearch();
    EXPECT_EQ(book->ContactCount(), 3);
    // Enter in the search edit searches.
    book->SearchEdit()->setFocus();
    // These digits are the end of 13800000002, so part of a number is enough for a match.
    // 13800000001 ends differently and stays out.
    book->SearchEdit()->SetText(QStringLiteral("0000002"));
    QTest::keyClick(book->SearchEdit(), Qt::Key_Return);
    EXPECT_EQ(Names(book->Grid()), QStringList{QStringLiteral("乙")});
}

TEST_F(AddressBookTest, DeletingAContactAsksAndRefusesOneWithBusiness)
{
    ShopFixture shop(main->m_db);
    const int customer = shop.AddCustomer(QStringLiteral("老王"));
    ASSERT_GT(shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 1, 8}}, 8}), 0);
    // Opened after the sale, so that the book already lists 老王 among the customers.
    const auto book = OpenBook();
    ChooseGroup(*book, QStringLiteral("客户"));
    const int busy = RowOf(book->Grid(), QStringLiteral("老王"));
    ASSERT_GT(busy, 0);
    ASSERT_TRUE(ClickCell(book->Grid(), busy, Book::kColDelete));
    // The sale blocks the deletion: a tip appears and the row stays in the table.
    EXPECT_TRUE(book->Tip().IsShown());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE CompanyID=?"), {customer}), 1);
    // The link's text stays: no cell is edited in place.
    EXPECT_EQ(book->Grid()->Cell(busy, Book::kColDelete).Text(), QStringLiteral("删除"));

    ChooseGroup(*book, QStringLiteral("同事"));
    ASSERT_TRUE(ClickCell(book->Grid(), RowOf(book->Grid(), QStringLiteral("丙")), Book::kColDelete));
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("您确定要删除此联系人吗？"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE CompanyID=?"), {idC}), 0);
    EXPECT_EQ(Names(book->Grid()), QStringList{QStringLiteral("甲")});
}

TEST_F(AddressBookTest, ImportRunsTheContactsKindAndReloads)
{
    const auto book = OpenBook();
    // What the import would bring.
    AddContact(QStringLiteral("亲人"), QStringLiteral("表哥"), QStringLiteral("13900000000"));
    // The contact is already stored, so the count alone tells whether the book reloaded: 3 after a
    // failed import, 4 after a successful one.
    main->importResult = false;
    QTest::mouseClick(book->findChild<CSkinBtn*>(QStringLiteral("ctl_2465")), Qt::LeftButton);
    EXPECT_EQ(main->calls.last(), QStringLiteral("RunExcelImport(5)"));
    EXPECT_EQ(book->ContactCount(), 3);
    main->importResult = true;
    QTest::mouseClick(book->findChild<CSkinBtn*>(QStringLiteral("ctl_2465")), Qt::LeftButton);
    EXPECT_EQ(main->calls.count(QStringLiteral("RunExcelImport(5)")), 2);
    EXPECT_EQ(book->ContactCount(), 4);
}

TEST_F(AddressBookTest, ExportWritesTheGroupNameAndMobileColumns)
{
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("/通讯录.xlsx");
    // The book keeps using the export interface it is given below, so ui is declared first and
    // outlives it.
    const auto book = OpenBook();
    book->SetExportUi(&ui);
    QTest::mouseClick(book->findChild<CSkinBtn*>(QStringLiteral("ctl_1909")), Qt::LeftButton);
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    // 0 stands for not found. The header is searched for because other rows may come before it,
    // and the loop stops at the first match.
    int header = 0;
    for (int row = sheet.firstRow(); row <= sheet.lastRow() && header == 0; ++row)
        if (sheet.cell(row, sheet.firstColumn()).text == QStringLiteral("分组名称"))
            header = row;
    ASSERT_GT(header, 0);
    const int col = sheet.firstColumn();
    EXPECT_EQ(sheet.cell(header, col + 1).text, QStringLiteral("联系人"));
    EXPECT_EQ(sheet.cell(header, col + 2).text, QStringLiteral("手机号码"));
    QStringList names;
    // Names are read one column right of the group name. Just their presence is checked, so the
    // order and any further rows do not matter.
    for (int row = header + 1; row <= sheet.lastRow(); ++row)
        names.append(sheet.cell(row, col + 1).text);
    EXPECT_TRUE(names.contains(QStringLiteral("甲")));
    EXPECT_TRUE(names.contains(QStringLiteral("乙")));
}

}  // namespace
