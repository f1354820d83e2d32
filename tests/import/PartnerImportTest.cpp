// The address book, customer and supplier importers: what each row becomes,
// the summaries and the export of rejected rows, the busy flag held during
// the import, and a unit of work that fails leaving the partners as they
// were.
#include "FaultVfs.h"
#include "ImportFixture.h"

#include <CBusyGuard.h>
#include <CCustomerBLL.h>
#include <ExcelCellText.h>
#include <ImportKinds.h>
#include <WorkbookReader.h>

#include <sqlite3.h>

#include <tuple>

namespace {

// Runs small workbooks through the contact, customer and supplier importers and checks the
// Companies table, the message boxes and the workbook of rejected rows. The helpers build the
// books and seed one partner, with rows chosen so that one book can cover an added, an updated and
// a refused row. Import comes back as 1 when rows were stored and 0 when none were, and the tests
// then read the database directly. The last test swaps the connection for one on a failing file
// layer, so its seeding has to be done before that.
class PartnerImportTest : public ImportFixture {
protected:
    // The first and third rows are new partners, the second has no contact name, and the fourth
    // repeats the group and name of the first with another number. Tests count on that mix of two
    // added, one updated and one refused, so a changed row changes the expected summary too.
    QString ContactsBook()
    {
        return Workbook(QStringLiteral("contacts.xlsx"),
                        {{QStringLiteral("分组名称"), QStringLiteral("联系人"), QStringLiteral("手机号码")},
                         {QStringLiteral("朋友"), QStringLiteral("李四"), QStringLiteral("13900000000")},
                         {QStringLiteral("朋友"), QVariant(), QStringLiteral("13700000000")},
                         {QStringLiteral("客户"), QStringLiteral("张三"), QStringLiteral("13800000000")},
                         {QStringLiteral("朋友"), QStringLiteral("李四"), QStringLiteral("13600000000")}});
    }
    // 王五: opening debt 100, current 200.
    int SeedWangWu()
    {
        CCustomerBLL bll;
        QString err;
        // The insert alone leaves both debts at 100. The AddCurrentAmount call below adds another
        // 100 to the current one so that the two differ and a test can tell which of them an
        // import moved.
        const int id = bll.InsertCompany(main->m_db, QStringLiteral("王五"), QStringLiteral("王五"), QString(),
                                         QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                         QStringLiteral("100"), QString(), 0, CCustomerBLL::kCustomer, err);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // be used in a function that returns int.
        EXPECT_GT(id, 0) << err.toStdString();
        EXPECT_EQ(bll.AddCurrentAmount(main->m_db, id, 100, err), 1);
        return id;
    }
    // 王五 carries the caller's amount in the ninth column, 赵六 a debt of 30, and the third row has
    // no name. An invalid QVariant as the amount leaves that cell empty, which lets a test try a
    // missing amount.
    QString CustomersBook(const QVariant& wangWuAmount)
    {
        QVariantList wang{QStringLiteral("王五"), QStringLiteral("王先生"), QStringLiteral("0571-1"), QVariant(),
                          QVariant(), QVariant(), QStringLiteral("杭州"), QVariant(), wangWuAmount,
                          QStringLiteral("老客户")};
        // The remark is 120 characters long, more than either importer keeps, so its stored length
        // shows where the cut falls.
        QVariantList zhao{QStringLiteral("赵六"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                          QVariant(), QVariant(), 30.0, QStringLiteral("备").repeated(120)};
        QVariantList nameless{QVariant(), QStringLiteral("无名")};
        return Workbook(QStringLiteral("customers.xlsx"),
                        {{QStringLiteral("客户名称(必填)"), QStringLiteral("联系人"), QStringLiteral("电话"),
                          QStringLiteral("传真"), QStringLiteral("电子邮件"), QStringLiteral("QQ"),
                          QStringLiteral("地址"), QStringLiteral("邮编"), QStringLiteral("应收款"),
                          QStringLiteral("备注")},
                         wang, zhao, nameless});
    }
    // Flattens six fields of the partners into one string, so two states of the table can be
    // compared at once. The inner select fixes the order by CompanyID, so that equal tables give
    // equal strings.
    QString Partners()
    {
        CppSQLite3Query q = main->m_db.execQuery(
            QStringLiteral("select group_concat(CompanyName||'|'||CompanyType||'|'||ContactGroup||'|'||Mobile||'|'||"
                           "CurAmount||'|'||InitAmount, ';') from (select * from Companies order by CompanyID)"));
        return q.eof() ? QString() : q.getStringField(0);
    }
};

TEST_F(PartnerImportTest, ContactsAreAddedUpdatedOrRejected)
{
    exportUi.path = folder.file(QStringLiteral("rejected.xlsx"));
    // Accepts the export offered in the summary box; the path above is where the rejected rows are
    // then written.
    boxes.answers = {MsgBox::ResultOk};
    EXPECT_EQ(Import(ImportKind::kContacts, ContactsBook()), 1);

    // A fatal check, because the lines below index the first box.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("导入提示"));
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("您共处理4条记录,其中：2条增加，1条更新,1条无效！\r\n\r\n您需要导出不成功的数据吗？\r\n"));
    EXPECT_EQ(boxes.shown[0].buttonMode, MsgBox::ButtonsYesNo);

    // The fourth row matched the first by group and name, so its number replaced 13900000000
    // instead of making a second 李四.
    EXPECT_EQ(Value(QStringLiteral("select Mobile from Companies where CompanyName='李四' and ContactGroup='朋友'")),
              QStringLiteral("13600000000"));
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("select count(*) from Companies where CompanyName='李四'")), 1);
    // The row in group 客户 is stored with type 1 and its number goes into both Tel and Mobile. The
    // opening debt has to be 0 and not null, since a null would turn the whole concatenation into
    // null.
    EXPECT_EQ(Value(QStringLiteral("select CompanyType||'|'||Tel||'|'||Mobile||'|'||InitAmount from Companies "
                                   "where CompanyName='张三'")),
              QStringLiteral("1|13800000000|13800000000|0"));
    // The workbook has no code column, so the importer has to supply a code for a new partner.
    EXPECT_FALSE(Value(QStringLiteral("select CompanyCode from Companies where CompanyName='张三'")).isEmpty());

    // The rejected row went to the workbook under the header.
    ASSERT_EQ(exportUi.dialogs.size(), 1);
    EXPECT_TRUE(exportUi.dialogs[0].contains(QStringLiteral("|导入失败的通讯录_"))) << exportUi.dialogs[0].toStdString();
    WorkbookSheet sheet;
    ASSERT_TRUE(ReadWorkbook(exportUi.path, &sheet, nullptr));
    // Rows and columns count from 1: row 1 holds the titles and row 2 the first rejected record.
    // The fourth column is the reason, which the export adds after the three of the source.
    QStringList header, row;
    for (int c = 1; c <= 4; ++c) {
        header.append(GetExcelCellText(sheet, 1, c, 0, true));
        row.append(GetExcelCellText(sheet, 2, c, 0, true));
    }
    EXPECT_EQ(header.join(u','), QStringLiteral("分组名称,联系人,手机号码,失败原因"));
    // The two bars in a row are the empty contact cell, kept in place so the number stays under
    // its title.
    EXPECT_EQ(row.join(u'|'), QStringLiteral("朋友||13700000000|联系人为空"));
    EXPECT_EQ(sheet.lastRow(), 2);
}

// Three rows fail on different fields. The first lacks contact, group and number at once, with
// only a cell beyond those columns filled, and is reported for the contact, so that check comes
// ahead of the other two. One reason is given per row, in sheet order.
TEST_F(PartnerImportTest, ContactChecksComeInOrder)
{
    exportUi.path = folder.file(QStringLiteral("rejected.xlsx"));
    const QString path = Workbook(QStringLiteral("checks.xlsx"),
                                  {{QStringLiteral("分组名称"), QStringLiteral("联系人"), QStringLiteral("手机号码")},
                                   {QVariant(), QVariant(), QVariant(), QStringLiteral("x")},
                                   {QVariant(), QStringLiteral("甲"), QStringLiteral("1")},
                                   {QStringLiteral("朋友"), QStringLiteral("乙")}});
    EXPECT_EQ(Import(ImportKind::kContacts, path), 0);
    WorkbookSheet sheet;
    ASSERT_TRUE(ReadWorkbook(exportUi.path, &sheet, nullptr));
    QStringList reasons;
    for (int r = 2; r <= sheet.lastRow(); ++r)
        reasons.append(GetExcelCellText(sheet, r, 4, 0, true));
    EXPECT_EQ(reasons, (QStringList{QStringLiteral("联系人为空"), QStringLiteral("组名为空"),
                                    QStringLiteral("手机号码为空")}));
}

// The imported amount becomes the current debt, and the opening debt shifts by the same
// difference. 王五 stands at 100 opening and 200 current; importing 500 is a change of 300, which
// gives 500 current and 100 + 300 = 400 opening.
TEST_F(PartnerImportTest, CustomersMoveTheDebtToTheImportedAmount)
{
    SeedWangWu();
    EXPECT_EQ(Import(ImportKind::kCustomers, CustomersBook(500.0)), 1);
    // 王五 is the update, 赵六 the addition and the nameless row the refusal.
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("您共处理3条记录,其中：1条增加，1条更新,1条无效")});
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("系统提示"));
    EXPECT_EQ(Value(QStringLiteral("select CurAmount||'|'||InitAmount||'|'||Contact||'|'||Address from Companies "
                                   "where CompanyName='王五'")),
              QStringLiteral("500|400|王先生|杭州"));
    EXPECT_EQ(Value(QStringLiteral("select CurAmount from Companies where CompanyName='赵六'")),
              QStringLiteral("30"));
    // A customer's remark of 120 characters is cut to 100; the row isn't refused for its length.
    EXPECT_EQ(Value(QStringLiteral("select length(Remark) from Companies where CompanyName='赵六'")),
              QStringLiteral("100"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Companies where Contact='无名'")), QStringLiteral("0"));
}

// An empty amount cell and one that isn't a number both count as no amount: 王五 keeps 200 current
// and 100 opening, while the rest of the row is still updated, as the contact shows. Reading
// either as 0 would have wiped the debt.
TEST_F(PartnerImportTest, AnExistingPartnerWithoutAnAmountKeepsItsDebt)
{
    for (const QVariant& amount : {QVariant(), QVariant(QStringLiteral("abc"))}) {
        SCOPED_TRACE(amount.toString().toStdString());
        // The pass before left 王五 and 赵六 in the table; without this the second pass would seed 王五
        // on top of an imported one.
        main->m_db.execDML(QStringLiteral("delete from Companies where CompanyName in ('王五','赵六')"));
        SeedWangWu();
        EXPECT_EQ(Import(ImportKind::kCustomers, CustomersBook(amount)), 1);
        EXPECT_EQ(Value(QStringLiteral("select CurAmount||'|'||InitAmount||'|'||Contact from Companies "
                                       "where CompanyName='王五'")),
                  QStringLiteral("200|100|王先生"));
    }
}

// The supplier importer takes the same ten columns even under the customer titles, stores the
// partner as type 2 and cuts the 120 characters to 30 instead of 100. 王五 isn't seeded here, so
// both named rows count as added.
TEST_F(PartnerImportTest, SupplierRemarksAreCutShorter)
{
    EXPECT_EQ(Import(ImportKind::kSuppliers, CustomersBook(1.0)), 1);
    EXPECT_EQ(Value(QStringLiteral("select CompanyType||'|'||length(Remark) from Companies where CompanyName='赵六'")),
              QStringLiteral("2|30"));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("您共处理3条记录,其中：2条增加，0条更新,1条无效")});
}

// The reader and the template hold together: a row written under the
// template's own header, each value under the title that names it, lands
// in the partner's field of that title, for customers and for suppliers.
TEST_F(PartnerImportTest, EachValueUnderItsTemplateTitleLandsInItsField)
{
    struct Case {
        int kind;
        const char* nameTitle;
        const char* amountTitle;
        int companyType;
    };
    // The two kinds differ in the titles of the name and amount columns and in the stored company
    // type; the other eight titles are shared.
    const Case cases[] = {{ImportKind::kCustomers, "客户名称(必填)", "应收款", CCustomerBLL::kCustomer},
                          {ImportKind::kSuppliers, "供应商名称(必填)", "应付款", CCustomerBLL::kSupplier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameTitle);
        main->m_db.execDML(QStringLiteral("delete from Companies where CompanyName='孙七'"));
        // Title, the field it fills, the value written under it.
        const QList<std::tuple<QString, QString, QVariant>> cells{
            {QString::fromUtf8(c.nameTitle), QStringLiteral("CompanyName"), QStringLiteral("孙七")},
            {QStringLiteral("联系人"), QStringLiteral("Contact"), QStringLiteral("孙先生")},
            {QStringLiteral("电话"), QStringLiteral("Tel"), QStringLiteral("0571-2")},
            {QStringLiteral("传真"), QStringLiteral("Fax"), QStringLiteral("0571-3")},
            {QStringLiteral("电子邮件"), QStringLiteral("Email"), QStringLiteral("sun@shop.cn")},
            {QStringLiteral("QQ"), QStringLiteral("QQ"), QStringLiteral("12345")},
            {QStringLiteral("地址"), QStringLiteral("Address"), QStringLiteral("杭州")},
            {QStringLiteral("邮编"), QStringLiteral("PostCode"), QStringLiteral("310000")},
            {QString::fromUtf8(c.amountTitle), QStringLiteral("CurAmount"), 12.5},
            {QStringLiteral("备注"), QStringLiteral("Remark"), QStringLiteral("新客户")},
        };
        const QStringList header = ImportKind::HeaderTitles(c.kind, false);
        // Equal sizes, together with the lookup of each title below, mean that a column added to
        // the template has to be given a cell here as well.
        ASSERT_EQ(header.size(), cells.size());
        QVariantList titles;
        QVariantList row;
        for (const QString& title : header)
            titles << title;
        // Fills the row with empty cells first, so that each value can be put at the index of its
        // title, whatever order the list above has.
        for (int k = 0; k < header.size(); ++k)
            row << QVariant();
        for (const auto& [title, field, value] : cells) {
            const int k = header.indexOf(title);
            // indexOf gives -1 for a title the template lacks, which must not be used as an index.
            ASSERT_GE(k, 0) << title.toStdString();
            row[k] = value;
        }
        EXPECT_EQ(Import(c.kind, Workbook(QStringLiteral("partners%1.xlsx").arg(c.kind), {titles, row})), 1);
        // Each column is read back by name and compared as text, so 12.5 must come back as 12.5.
        // The type in the condition also checks that the partner was stored under the right kind.
        for (const auto& [title, field, value] : cells)
            EXPECT_EQ(Value(QStringLiteral("select %1 from Companies where CompanyName='孙七' and CompanyType=%2")
                                .arg(field)
                                .arg(c.companyType)),
                      value.toString())
                << title.toStdString();
    }
}

TEST_F(PartnerImportTest, TheBusyFlagIsHeldThroughTheImport)
{
    // The summary is shown inside the import: a job that only runs when
    // the connection is free is skipped then.
    struct Probe : IMsgBoxResponder {
        CQVMainServices* main = nullptr;
        QList<bool> skipped;
        unsigned Answer(const MsgBoxRequest&) override
        {
            // Asks for the flag as such a job would; not holding it means the import still has it.
            // Cancel declines the export that the contact summary offers.
            CBusyGuard job(*main, CBusyGuard::TryTag{});
            skipped.append(!job.held());
            return MsgBox::ResultCancel;
        }
    } probe;
    probe.main = main.get();
    // The previous responder is put back before the first expectation, because probe is a local
    // and must not stay installed once the test returns.
    IMsgBoxResponder* previous = MsgBoxResponder::Install(&probe);
    const int contacts = Import(ImportKind::kContacts, ContactsBook());
    const int customers = Import(ImportKind::kCustomers, CustomersBook(2.0));
    MsgBoxResponder::Install(previous);
    EXPECT_EQ(contacts, 1);
    EXPECT_EQ(customers, 1);
    // One box per import, and the flag was taken at both.
    EXPECT_EQ(probe.skipped, (QList<bool>{true, true}));
    EXPECT_FALSE(main->IsBusy());
}

// Every write of the import failing in turn, from the first row to the
// commit: the partners stay as they were, only the failure is shown.
TEST_F(PartnerImportTest, AFailedUnitLeavesThePartnersAsTheyWere)
{
    SeedWangWu();
    // Both books are written before the loop, so the runs read the same files and only the import
    // itself runs with faults armed.
    const QString contacts = ContactsBook();
    const QString customers = CustomersBook(500.0);
    const QString path = main->m_strAppFolder + QStringLiteral("data.db");
    // SQLite picks the file layer when a connection opens, so the database is closed and reopened
    // by the same path on the fault layer.
    main->m_db.close();
    main->m_db.open(path, FaultVfs::name());
    const QString before = Partners();
    for (const auto& [kind, book] : {std::pair{ImportKind::kContacts, contacts}, std::pair{ImportKind::kCustomers, customers}}) {
        int faulted = 0;
        // Run n fails from the nth point on, so the break moves one step further each time: n = 1
        // fails at once, n = 5 after four steps have passed. The loop ends when an import finishes
        // without reaching a fault.
        for (int n = 1;; ++n) {
            ASSERT_LE(n, 600) << "the import never completed";
            SCOPED_TRACE(n);
            // Shown is compared with a list of exactly one message, so those of earlier runs must
            // go.
            boxes.shown.clear();
            FaultVfs::arm(n, SQLITE_IOERR, FaultVfs::Mode::FromThenOn);
            const int result = Import(kind, book);
            // Has to come before Partners reads the table, or the check itself would run with
            // faults armed.
            FaultVfs::disarm();
            // Checked for the completed run as well: a transaction or busy flag that outlived the
            // import would carry over into the next run.
            EXPECT_FALSE(main->m_db.inTransaction());
            EXPECT_FALSE(main->IsBusy());
            if (FaultVfs::failures() == 0)
                break;
            ++faulted;
            EXPECT_EQ(result, 0);
            EXPECT_EQ(Shown(), QStringList{QStringLiteral("导入资料失败，请重试！\r\n本次导入的资料均未保存。")});
            // Fatal, because later runs compare against the same snapshot and would go on failing
            // after the first difference.
            ASSERT_EQ(Partners(), before);
        }
        // Shows that the faults landed at several points and that the loop didn't end early on an
        // import that hardly touched the database.
        EXPECT_GT(faulted, 3);
        // Undo the completed import for the next kind.
        main->m_db.execDML(QStringLiteral("delete from Companies where CompanyName in ('李四','张三','赵六')"));
    }
}

}  // namespace
