// Saving a bill of the entry page, save and new, print, import and the
// barcode cashier, against a real database and headless main services.
#include "BillFixture.h"
#include "BillKinds.h"
#include "CBalloonTip.h"
#include "CGrapRadioBox.h"
#include "CNumEdit.h"
#include "CPurBLL.h"
#include "CSaleBLL.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CSpreadGrid.h"
#include "FaultVfs.h"
#include "IniFile.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <functional>
#include <sqlite3.h>

namespace {

using C = CBillDlg;

// Drives one entry page at a time through its controls, then checks the result in the database, in
// the balloon tip, in the recorded message boxes and in the calls that reached main. The helpers
// fill the page the way a user's input would leave it: lines first, then the amounts. The shop
// comes with bills of its own, so bills are counted against a baseline taken in SetUp, and Head
// reads just the newest row. Tests that loop over cases open a fresh page for each but share one
// database, so what one case stores is still there for the next.
class BillSaveTest : public BillFixture {
protected:
    void SetNumber(int id, const QString& text) { Ctl<CNumEdit>(id)->setText(text); }
    // A line as the lookups leave it: a catalogue product gets its id.
    void PutLine(int row, const QString& code, const QString& name, double qty, double price)
    {
        // The cells are written straight into the grid, with no typing and no product lookup.
        // Nothing checks that code, name and price belong together, which lets a test build lines
        // that do not match.
        CSpreadGrid* g = page->Grid();
        SSSetText(g, C::kColCode, row, code);
        SSSetText(g, C::kColName, row, name);
        SSSetText(g, C::kColUnit, row, QStringLiteral("瓶"));
        // Two decimals are all this can write: a quantity of 0.004 would come out as "0.00". A
        // test that needs a finer value has to overwrite the cell afterwards.
        SSSetText(g, C::kColQty, row, QString::number(qty, 'f', 2));
        SSSetText(g, C::kColPrice, row, QString::number(price, 'f', 2));
        SSSetText(g, C::kColAmount, row, QString::number(qty * price, 'f', 2));
        // The id is looked up by name alone and the code is ignored. An unknown name gives 0
        // through ifnull, and the id cell is then left empty, which marks the line as not being a
        // catalogue product.
        const int id = main->m_db.execScalar(QStringLiteral("SELECT ifnull(max(ProductID),0) FROM Products "
                                                            "WHERE ProductName=?;"),
                                             {name});
        SSSetText(g, C::kColId, row, id > 0 ? QString::number(id) : QString());
        // The totals are recalculated once all cells of the line are in place, id included, so a
        // test may add lines one after another and set the amounts last.
        page->RecalcTotals();
    }
    // The amounts after the lines: discounted and paid.
    void Amounts(const QString& due, const QString& paid)
    {
        SetNumber(C::kIdDue, due);
        SetNumber(C::kIdPaid, paid);
    }
    // Both radio boxes are set, so the page cannot be left with sale and return checked together.
    // Call it before filling the page; quantities passed to PutLine are not negated here, so a
    // return needs them negative already.
    void SetReturn()
    {
        Ctl<CGrapRadioBox>(C::kIdReturn)->SetCheck(1);
        Ctl<CGrapRadioBox>(C::kIdOut)->SetCheck(0);
    }
    int Count(const QString& sql) { return main->m_db.execScalar(sql); }
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function only, so it has to be asked
        // for here; otherwise the count would run on a database that may not be open.
        BillFixture::SetUp();
        if (!HasFatalFailure())
            m_shopBills = Count(QStringLiteral("SELECT (SELECT count(*) FROM SaleBills) * 1000 + "
                                               "(SELECT count(*) FROM PurBills);"));
    }
    // Bills stored by the test, beyond those of the shop.
    int Bills(const QString& table = QStringLiteral("SaleBills"))
    {
        // Undoes the packing of SetUp: 3 sales and 2 purchases are kept as 3002, where 3002 / 1000
        // gives 3 and 3002 % 1000 gives 2. This holds while the shop has fewer than 1000 purchase
        // bills. Any table name other than SaleBills gets the purchase baseline.
        const int shop = table == QStringLiteral("SaleBills") ? m_shopBills / 1000 : m_shopBills % 1000;
        return Count(QStringLiteral("SELECT count(*) FROM %1;").arg(table)) - shop;
    }
    // Sale bills of the shop times 1000 plus its purchase bills, taken once before the test body
    // runs.
    int m_shopBills = 0;
    // A hidden tip reads as empty even if it still holds its last text, so comparing with an empty
    // string means that no tip is showing.
    QString TipText() const { return page->Tip()->IsShown() ? page->Tip()->Text() : QString(); }
    // Returns one field of the row with the highest rowid, or an empty string if the table has no
    // rows. The shop's bills are not left out: if the test stored nothing, this is a bill of the
    // shop. The field and table names go into the SQL as they are.
    QString Head(const QString& field, const QString& table = QStringLiteral("SaleBills"))
    {
        CppSQLite3Query q =
            main->m_db.execQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1;").arg(field, table));
        return q.eof() ? QString() : q.getStringField(0);
    }
    // Usage counts live in the configuration database, not in the one with the bills. A function
    // never used has no rows, whose sum is NULL, and ifnull turns that into 0.
    int Uses(const QString& code)
    {
        return main->m_dbCfg.execScalar(QStringLiteral("SELECT ifnull(sum(UseTimes),0) FROM OperateInfo WHERE FunNo=?;"),
                                        {code});
    }
    // No separator is added, so the application folder must already end with one.
    QString IniPath() const { return main->m_strAppFolder + QStringLiteral("QVMain.ini"); }
};

// One refused save: the kind of page to open, the steps that fill it, and the exact tip expected.
// The fill functions capture by reference, so they may run only while the test body that made them
// is still active.
struct Refusal {
    const char* name;
    const char* mode;
    std::function<void()> fill;
    const char* text;
    int focusId;  // 0: not checked
};

TEST_F(BillSaveTest, RefusalsWriteNothingAndLeaveNoTransaction)
{
    const QString cola = QStringLiteral("可乐");
    const std::vector<Refusal> cases = {
        {"no named line before the partner", "销售",
         [&] {
             // The partner is wrong as well, a supplier on a sale, so the expected text shows that
             // the lines are checked before the partner. A line with a code but no name does not
             // count as a line.
             SetPartner(QStringLiteral("供货商甲"));
             SSSetText(page->Grid(), C::kColCode, 1, QStringLiteral("C1"));
         },
         "请输入单据货品明细", 0},
        {"supplier on a sale", "销售",
         [&] {
             SetPartner(QStringLiteral("供货商甲"));
             PutLine(1, QStringLiteral("C1"), cola, 1, 3);
             Amounts(QStringLiteral("3"), QStringLiteral("3"));
         },
         "[供货商甲]不是您的客户，无法进行销售操作", C::kIdPartner},
        {"customer on a purchase", "进货",
         [&] {
             SetPartner(QStringLiteral("老王"));
             PutLine(1, QStringLiteral("C1"), cola, 1, 3);
             Amounts(QStringLiteral("3"), QStringLiteral("3"));
         },
         "[老王]不是您的供应商，无法进行进货操作", C::kIdPartner},
        {"negative discounted amount on a sale", "销售",
         [&] {
             SetPartner(QStringLiteral("老王"));
             PutLine(1, QStringLiteral("C1"), cola, 1, 3);
             // Paid is 0 and so passes the sign check itself; only the discounted amount can cause
             // the refusal. The next case turns this round, with a valid 3 and a paid amount of
             // -1.
             Amounts(QStringLiteral("-1"), QStringLiteral("0"));
         },
         "请输入大于或等于0的数", C::kIdDue},
        {"negative paid amount on a sale", "销售",
         [&] {
             SetPartner(QStringLiteral("老王"));
             PutLine(1, QStringLiteral("C1"), cola, 1, 3);
             Amounts(QStringLiteral("3"), QStringLiteral("-1"));
         },
         "请输入大于或等于0的数", C::kIdPaid},
        {"positive discounted amount on a return", "销售",
         [&] {
             SetReturn();
             SetPartner(QStringLiteral("老王"));
             // The line comes to -1 * 3 = -3, so the return itself is valid and only the sign of
             // the discounted amount is wrong.
             PutLine(1, QStringLiteral("C1"), cola, -1, 3);
             Amounts(QStringLiteral("3"), QStringLiteral("0"));
         },
         "请输入小于或等于0的数", C::kIdDue},
        {"positive paid amount on a return", "销售",
         [&] {
             SetReturn();
             SetPartner(QStringLiteral("老王"));
             PutLine(1, QStringLiteral("C1"), cola, -1, 3);
             // The paid 1 is smaller than 3 in absolute value, so the limit on the paid amount
             // would let it through; it is the sign that gets it refused.
             Amounts(QStringLiteral("-3"), QStringLiteral("1"));
         },
         "请输入小于或等于0的数", C::kIdPaid},
        {"paid above the discounted amount", "销售",
         [&] {
             SetPartner(QStringLiteral("老王"));
             PutLine(1, QStringLiteral("C1"), cola, 1, 3);
             Amounts(QStringLiteral("3"), QStringLiteral("5"));
         },
         "请输入绝对值不超过折后金额的数值", C::kIdPaid},
        {"debt without a customer", "销售",
         [&] {
             // No partner is set, and 3 - 1 leaves 2 owed. With the bill paid in full an empty
             // partner is accepted, as the counter test below relies on.
             PutLine(1, QStringLiteral("C1"), cola, 1, 3);
             Amounts(QStringLiteral("3"), QStringLiteral("1"));
         },
         "单据有欠款，请输入客户名称", C::kIdPartner},
        {"debt on the occasional supplier", "进货",
         [&] {
             // The partner is a supplier on a purchase, so the partner check passes and it is the
             // debt of 2 that is refused. The two cases after this one do the same for the
             // built-in customers of a sale.
             SetPartner(QStringLiteral("零散供应商"));
             PutLine(1, QStringLiteral("C1"), cola, 1, 3);
             Amounts(QStringLiteral("3"), QStringLiteral("1"));
         },
         "单据有欠款，不能选择“零散供应商”，请选择其他供应商名称", C::kIdPartner},
        {"debt on the retail customer", "销售",
         [&] {
             SetPartner(QStringLiteral("零售客户"));
             PutLine(1, QStringLiteral("C1"), cola, 1, 3);
             Amounts(QStringLiteral("3"), QStringLiteral("1"));
         },
         "单据有欠款，不能选择“零售客户”，请选择其他客户名称", C::kIdPartner},
        {"debt on the wholesale customer", "销售",
         [&] {
             SetPartner(QStringLiteral("批发客户"));
             PutLine(1, QStringLiteral("C1"), cola, 1, 3);
             Amounts(QStringLiteral("3"), QStringLiteral("1"));
         },
         "单据有欠款，不能选择“批发客户”，请选择其他客户名称", C::kIdPartner},
        {"quantity rounding to zero", "销售",
         [&] {
             SetPartner(QStringLiteral("老王"));
             PutLine(1, QStringLiteral("C1"), cola, 1, 3);
             PutLine(2, QStringLiteral("S1"), QStringLiteral("雪碧"), 1, 4);
             // Written after PutLine, which would have rounded it, and without a new RecalcTotals.
             // The amounts stay at 3 + 4 = 7, so the bill is fully paid and the quantity is the
             // only thing left to refuse: 0.004 is 0.00 at two decimals.
             SSSetText(page->Grid(), C::kColQty, 2, QStringLiteral("0.004"));
             Amounts(QStringLiteral("7"), QStringLiteral("7"));
         },
         "请输入非零数值", 0},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPage(QString::fromUtf8(c.mode));
        c.fill();
        EXPECT_FALSE(page->SaveBill());
        EXPECT_EQ(TipText(), QString::fromUtf8(c.text));
        if (c.focusId != 0) {
            // The expected control is found by its object name, "ctl_" followed by the id, so the
            // focus must sit on the very field that the tip speaks of.
            EXPECT_EQ(QApplication::focusWidget(), page->findChild<QWidget*>(QStringLiteral("ctl_%1").arg(c.focusId)));
        }
        // Both tables are added up because the cases mix sales and purchases. The database is
        // shared by the cases, so a bill stored by one of them would fail the later ones too.
        EXPECT_EQ(Bills(QStringLiteral("SaleBills")) + Bills(QStringLiteral("PurBills")), 0);
        EXPECT_FALSE(main->m_db.inTransaction());
        EXPECT_FALSE(main->IsBusy());
        EXPECT_TRUE(page->BillID().isEmpty());
        // A refusal is told in the balloon only; a message box would mean that the save got as far
        // as the store.
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

TEST_F(BillSaveTest, NewCustomerWithADebtIsCreatedUnderTheOperatorsName)
{
    OpenPage(QStringLiteral("销售"));
    SetPartner(QStringLiteral("新客户"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 2, 3);
    // 6 due and 2 paid leave 4 owed. Debt is allowed here because the bill names a partner that is
    // none of the built-in ones, even though the customer does not exist until the save creates
    // it.
    Amounts(QStringLiteral("6"), QStringLiteral("2"));
    ASSERT_TRUE(page->SaveBill()) << TipText().toStdString();
    EXPECT_FALSE(main->m_db.inTransaction());
    EXPECT_EQ(page->BillID(), Head(QStringLiteral("SaleID")));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyName='新客户' AND CompanyType=1;")), 1);
    EXPECT_DOUBLE_EQ(Head(QStringLiteral("OweAmount")).toDouble(), 4.0);
    EXPECT_EQ(Head(QStringLiteral("UserName")), QStringLiteral("老板"));
    EXPECT_EQ(Head(QStringLiteral("BillType")), QStringLiteral("1"));
}

TEST_F(BillSaveTest, ReturnBillStoresItsTypeAndTheRateAsAFraction)
{
    OpenPage(QStringLiteral("销售"));
    SetReturn();
    SetPartner(QStringLiteral("老王"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), -1, 3);
    // The rate is typed as a percentage and stored as a fraction, 90 becoming 0.9. The discounted
    // amount is -3.00 * 0.9 = -2.70, while BillAmount keeps the total before the discount, -3.
    SetNumber(C::kIdRate, QStringLiteral("90"));
    Amounts(QStringLiteral("-2.70"), QStringLiteral("-2.70"));
    ASSERT_TRUE(page->SaveBill()) << TipText().toStdString();
    EXPECT_EQ(Head(QStringLiteral("BillType")), QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(Head(QStringLiteral("DiscountRate")).toDouble(), 0.9);
    EXPECT_DOUBLE_EQ(Head(QStringLiteral("BillAmount")).toDouble(), -3.0);
}

TEST_F(BillSaveTest, ZeroTotalStoresZeroDiscountedAndPaid)
{
    OpenPage(QStringLiteral("销售"));
    SetPartner(QStringLiteral("老王"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
    PutLine(2, QStringLiteral("S1"), QStringLiteral("雪碧"), -1, 3);
    // The lines cancel out, 1 * 3 and -1 * 3, so the total is 0. The 5 typed as discounted amount
    // must not reach the database, nor may it turn into a debt: both stored amounts are 0.
    Amounts(QStringLiteral("5"), QStringLiteral("0"));
    ASSERT_TRUE(page->SaveBill()) << TipText().toStdString();
    EXPECT_DOUBLE_EQ(Head(QStringLiteral("DiscountAmount")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(Head(QStringLiteral("GetAmount")).toDouble(), 0.0);
}

TEST_F(BillSaveTest, CountersAdvanceForANewBillAndForAMovedOneOnly)
{
    OpenPage(QStringLiteral("销售"));
    // The readings are taken before the save, because the shop's own bills may already have moved
    // the counters. Only differences from here on are compared.
    const int sale = Counter(QStringLiteral("XSD"));
    const int purchase = Counter(QStringLiteral("JHD"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
    Amounts(QStringLiteral("3"), QStringLiteral("3"));
    ASSERT_TRUE(page->SaveBill()) << TipText().toStdString();
    EXPECT_EQ(Counter(QStringLiteral("XSD")), sale + 1);
    // Saved again in its month: no counter moves.
    ASSERT_TRUE(page->SaveBill());
    EXPECT_EQ(Counter(QStringLiteral("XSD")), sale + 1);
    // Moved to the next month: that month's counter takes the new code.
    page->DatePicker()->setDate(QDate::currentDate().addMonths(1));
    ASSERT_TRUE(page->SaveBill());
    EXPECT_EQ(Counter(QStringLiteral("XSD")), sale + 2);
    EXPECT_EQ(Counter(QStringLiteral("JHD")), purchase);
    // Moving the bill gives it another code but stays an update: after three saves there is still
    // one bill.
    EXPECT_EQ(Bills(), 1);
}

TEST_F(BillSaveTest, FailedStoreOfANewBillKeepsThePageAndShowsTheText)
{
    // The trigger makes SQLite abort each insert into SaleBills with this text, which stands for a
    // failure inside the store. The text has to travel up to the message box unchanged.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SaleBills "
                                      "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END;"));
    OpenPage(QStringLiteral("销售"));
    SetPartner(QStringLiteral("老王"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
    Amounts(QStringLiteral("3"), QStringLiteral("3"));
    EXPECT_FALSE(page->SaveBill());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("保存单据"));
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("磁盘已满"))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(Bills(), 0);
    // The items must go with the bill that failed. An item whose SaleID has no row in SaleBills
    // would mean that part of the store was kept.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBillItems WHERE SaleID NOT IN (SELECT SaleID FROM SaleBills);")), 0);
    EXPECT_FALSE(main->m_db.inTransaction());
    EXPECT_TRUE(page->BillID().isEmpty());
    EXPECT_EQ(Cell(C::kColName, 1), QStringLiteral("可乐"));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(main->calls.filter(QStringLiteral("ClosePage")).size(), 0);
}

TEST_F(BillSaveTest, FailedUpdateShowsTheMessageNotTheMismatchTip)
{
    OpenPage(QStringLiteral("销售"));
    SetPartner(QStringLiteral("老王"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
    Amounts(QStringLiteral("3"), QStringLiteral("3"));
    ASSERT_TRUE(page->SaveBill());
    const QString id = page->BillID();
    // Created only after the first save has succeeded. It fires on inserts, so the second save
    // fails because updating a stored bill inserts its row again.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SaleBills "
                                      "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END;"));
    // Clears whatever the first save left showing, so that the tip read below can only come from
    // the failed one.
    page->Tip()->HideTooltip();
    EXPECT_FALSE(page->SaveBill());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("销售单"));
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("操作失败!\r\n"))) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("磁盘已满")));
    EXPECT_EQ(TipText(), QString());
    // The stored bill is untouched.
    EXPECT_EQ(Head(QStringLiteral("SaleID")), id);
    EXPECT_EQ(page->BillID(), id);
    EXPECT_FALSE(main->m_db.inTransaction());
}

TEST_F(BillSaveTest, MismatchedLineOfANewBillIsPointedAt)
{
    // A product whose code another product's name was typed with.
    OpenPage(QStringLiteral("销售"));
    SetPartner(QStringLiteral("老王"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
    // The name is in no catalogue row, so PutLine leaves the id empty, while S1 is a code that
    // already belongs to a product. New products may be entered by name, but not under a code in
    // use.
    PutLine(2, QStringLiteral("S1"), QStringLiteral("新饮料"), 1, 3);
    Amounts(QStringLiteral("6"), QStringLiteral("6"));
    EXPECT_FALSE(page->SaveBill());
    EXPECT_EQ(TipText(),
              QStringLiteral("该货品代码和名称不匹配，请修改货品代码 \r\n 或在品名规格字段直接录入以新增该货品\r\n"));
    EXPECT_EQ(Bills(), 0);
    EXPECT_FALSE(main->m_db.inTransaction());
}

TEST_F(BillSaveTest, SaveAndNewShowsTheHintUntilItsLinkIsClicked)
{
    // An unrelated key, written first so that the test can show below that storing the hint's flag
    // leaves the rest of the file alone.
    IniFile::writeString(IniPath(), QStringLiteral("SYSCONFIG"), QStringLiteral("OTHER"), QStringLiteral("7"));
    OpenPage(QStringLiteral("销售"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
    Amounts(QStringLiteral("3"), QStringLiteral("3"));
    page->OnButtonSaveNew();
    EXPECT_EQ(Bills(), 1);
    EXPECT_TRUE(page->BillID().isEmpty());
    EXPECT_EQ(Cell(C::kColName, 1), QString());
    EXPECT_TRUE(main->calls.contains(QStringLiteral("UpdateProdListCache()")));
    EXPECT_EQ(TipText(), QStringLiteral("您的销售单保存在这里，点击查看历史单据!\r\n\r\n<b>                              "
                                        "                       <a msg=\"我知道了\">我知道了 </a></b>"));
    // The hint points at the history; the keys go to the next bill's partner.
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QWidget>(C::kIdPartner));
    EXPECT_EQ(Uses(QStringLiteral("08")), 1);

    EXPECT_EQ(page->OnTipLink(QStringLiteral("我知道了")), 1);
    EXPECT_EQ(IniFile::readInt(IniPath(), QStringLiteral("SYSCONFIG"), QStringLiteral("SALEBILLTIPS"), 0), 1);
    EXPECT_EQ(IniFile::readString(IniPath(), QStringLiteral("SYSCONFIG"), QStringLiteral("OTHER"), QString()),
              QStringLiteral("7"));
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // FF FE is the byte order mark of UTF-16 little endian; the flag must be written without
    // changing the file to another encoding.
    EXPECT_TRUE(ini.read(2) == QByteArray("\xFF\xFE", 2));
    ini.close();

    // Dismissed: not shown again; a refused save still counts its use.
    page->Tip()->HideTooltip();
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
    Amounts(QStringLiteral("3"), QStringLiteral("3"));
    // The focus is moved away first. It was on the partner after the previous save, so without
    // this the check below would pass even if the page never set it.
    Ctl<QWidget>(C::kIdGrid)->setFocus();
    page->OnButtonSaveNew();
    EXPECT_EQ(Bills(), 2);
    EXPECT_EQ(TipText(), QString());
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QWidget>(C::kIdPartner));
    page->OnButtonSaveNew();  // nothing on the page
    EXPECT_EQ(TipText(), QStringLiteral("请输入单据货品明细"));
    // Three clicks: two that stored a bill and the refused one in between the last hint and this
    // line.
    EXPECT_EQ(Uses(QStringLiteral("08")), 3);

    // The purchase page keeps its own hint.
    OpenPage(QStringLiteral("进货"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 2);
    SetPartner(QStringLiteral("供货商甲"));
    Amounts(QStringLiteral("2"), QStringLiteral("2"));
    page->OnButtonSaveNew();
    EXPECT_TRUE(TipText().startsWith(QStringLiteral("您的进货单保存在这里"))) << TipText().toStdString();
}

// Showing the hint is enough to set its flag. OnTipLink is not called anywhere here, yet the
// second save shows no hint and both flags read 1 at the end.
TEST_F(BillSaveTest, TheSavedHereHintShowsOnceWithoutItsLink)
{
    for (const char* kind : {"销售", "进货"}) {
        SCOPED_TRACE(kind);
        OpenPage(QString::fromUtf8(kind));
        if (page->Tip()->IsShown())
            page->Tip()->HideTooltip();
        const QString hint = QStringLiteral("您的%1单保存在这里").arg(QString::fromUtf8(kind));
        for (int save = 1; save <= 2; ++save) {
            PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
            if (QString::fromUtf8(kind) == QStringLiteral("进货"))
                SetPartner(QStringLiteral("供货商甲"));
            Amounts(QStringLiteral("3"), QStringLiteral("3"));
            page->OnButtonSaveNew();
            // Compares two truth values: the hint must be there after the first save and must be
            // absent after the second. Either way round fails.
            EXPECT_EQ(TipText().startsWith(hint), save == 1) << save << " " << TipText().toStdString();
            page->Tip()->HideTooltip();
        }
    }
    EXPECT_EQ(IniFile::readInt(IniPath(), QStringLiteral("SYSCONFIG"), QStringLiteral("SALEBILLTIPS"), 0), 1);
    EXPECT_EQ(IniFile::readInt(IniPath(), QStringLiteral("SYSCONFIG"), QStringLiteral("PURBILLTIPS"), 0), 1);
}

TEST_F(BillSaveTest, HistoryAsksTheContainerForTheList)
{
    OpenPage(QStringLiteral("销售"));
    QList<QPair<int, int>> asked;
    // The page does not open the list itself but emits a signal for its container. Exactly one
    // request is expected, with kind 1 and id -1.
    QObject::connect(page.get(), &CBillDlg::ContentRequested, [&](int kind, int id) { asked.append({kind, id}); });
    page->OnButtonHistory();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], qMakePair(1, -1));
}

TEST_F(BillSaveTest, PrintAndPreviewSaveFirstAndHandTheTemplateOver)
{
    struct Case {
        const char* mode;
        int kind;
        const char* type;
        const char* file;
        const char* caption;
        const char* code;
    };
    // Both sale rows share the usage code 117, and the count adds up over the cases. The preview,
    // kind 4, therefore has to come before the print, kind 2: it expects 0 uses and the print then
    // expects 1.
    const Case cases[] = {
        {"销售", 4, "销售单", "SaleBill.ndf", "销售单打印", "117"},
        {"销售", 2, "销售单", "SaleBill.ndf", "销售单打印", "117"},
        {"进货", 2, "进货单", "PurBill.ndf", "进货单打印", "118"},
    };
    int printed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + std::to_string(c.kind));
        // Emptied for each case, so that values left by the previous print cannot satisfy the
        // checks.
        main->lastPrint = PrintTemplateRequest();
        OpenPage(QString::fromUtf8(c.mode));
        SetPartner(QString::fromUtf8(c.mode) == QStringLiteral("销售") ? QStringLiteral("老王")
                                                                       : QStringLiteral("供货商甲"));
        PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
        PutLine(2, QStringLiteral("S1"), QStringLiteral("雪碧"), 2, 4);
        Amounts(QStringLiteral("11"), QStringLiteral("11"));
        page->PreparePrint(c.kind);
        EXPECT_FALSE(page->BillID().isEmpty());  // saved, and still on the page
        EXPECT_EQ(Cell(C::kColName, 1), QStringLiteral("可乐"));
        EXPECT_EQ(main->lastPrint.type, QString::fromUtf8(c.type));
        EXPECT_EQ(main->lastPrint.templateFile, QString::fromUtf8(c.file));
        EXPECT_EQ(main->lastPrint.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(main->lastPrint.entries, 2);
        EXPECT_EQ(main->lastPrint.mode, c.kind);
        if (c.kind == 2)
            ++printed;
        EXPECT_EQ(Uses(QString::fromUtf8(c.code)), c.kind == 2 ? 1 : 0);
    }
    EXPECT_EQ(Bills(QStringLiteral("SaleBills")), 2);
    EXPECT_EQ(Bills(QStringLiteral("PurBills")), 1);

    // A refused save prints nothing.
    const int runs = int(main->calls.filter(QStringLiteral("RunPrintTemplate")).size());
    OpenPage(QStringLiteral("销售"));
    page->PreparePrint(2);
    EXPECT_EQ(main->calls.filter(QStringLiteral("RunPrintTemplate")).size(), runs);
    EXPECT_EQ(printed, 2);
}

// The code a page drew is taken by another bill before the save (another
// page, the quick entry, the shop's sync): the page shows, prints and saves
// again the bill it stored, never the other one.
TEST_F(BillSaveTest, ACodeTakenMeanwhileIsShownAndPrintedAsTheBillsOwn)
{
    struct Case {
        const char* mode;
        int kind;  // 2 print, 4 preview, 0 save and new
        const char* partner;
        const char* other;  // the partner of the bill that took the code
    };
    const Case cases[] = {
        {"销售", 2, "老王", "老李"},
        {"进货", 4, "供货商乙", "供货商甲"},
        {"销售", 0, "老王", "老李"},
    };
    for (const Case& c : cases) {
        const QString mode = QString::fromUtf8(c.mode);
        SCOPED_TRACE(std::string(c.mode) + std::to_string(c.kind));
        OpenPage(mode);
        // The page has a code as soon as it opens, before anything is stored, which leaves room
        // for another bill to take it.
        const QString drawn = page->BillCode();
        const auto codeOf = [&](const QString& id) {
            return mode == QStringLiteral("销售") ? CSaleBLL().QueryBillCodeByID(main->m_db, id.toInt())
                                                  : CPurBLL().QueryBillCodeByID(main->m_db, id.toInt());
        };
        // Stores a complete bill of another partner under the drawn code, behind the page's back.
        // The page is not told and finds out during its own save.
        ShopFixture shop(main->m_db);
        const ShopFixture::Bill taker{QString::fromUtf8(c.other), CSysBLL::GetTimeNowShort(),
                                      {{QStringLiteral("芬达"), 1, 5, QStringLiteral("F1")}}, 0, 100, drawn};
        const int other = mode == QStringLiteral("销售") ? shop.Sale(taker) : shop.Purchase(taker);
        ASSERT_GT(other, 0) << shop.lastError().toStdString();

        SetPartner(QString::fromUtf8(c.partner));
        PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 2, 3);
        Amounts(QStringLiteral("6"), QStringLiteral("6"));
        // Removes the print data of earlier cases, so the rows read further down come from this
        // print alone.
        main->m_db.execDML(QStringLiteral("DELETE FROM SysPrintData;"));
        if (c.kind == 0)
            page->OnButtonSaveNew();
        else
            page->PreparePrint(c.kind);
        const QString stored = Head(QStringLiteral("BillCode"), mode == QStringLiteral("销售")
                                                                    ? QStringLiteral("SaleBills")
                                                                    : QStringLiteral("PurBills"));
        // Guards the rest of the case: with equal codes the later checks could not tell the two
        // bills apart.
        ASSERT_NE(stored, drawn);
        EXPECT_EQ(codeOf(QString::number(other)), drawn) << "the other bill keeps its code";
        EXPECT_TRUE(TipText().startsWith(QStringLiteral("单据编号已被占用，本单已保存为 ") + stored))
            << TipText().toStdString();
        // Save and new leaves an empty page, so there is no bill on it to compare, and the loop
        // goes on after the tip is checked. The tip must carry both messages. The hint is still
        // due because the earlier cases print or preview and never use save and new.
        if (c.kind == 0) {
            // A new bill is on the page; the first-use hint shares the balloon.
            EXPECT_NE(page->BillCode(), stored);
            EXPECT_TRUE(TipText().contains(QStringLiteral("您的销售单保存在这里"))) << TipText().toStdString();
            continue;
        }
        EXPECT_EQ(Ctl<CSkinLabel>(C::kIdCode)->text(), stored);
        EXPECT_EQ(page->BillCode(), stored);
        EXPECT_EQ(codeOf(page->BillID()), stored);
        // Folds the print data into one string, sorted by keyword within each entry. The bill has
        // a single line of 2 * 3 = 6, so each of the four keywords appears once, with the page's
        // own partner and code and not those of the other bill.
        CppSQLite3Query q = main->m_db.execQuery(QStringLiteral(
            "SELECT group_concat(KeyWordName || '=' || KeyWordValue, ',') FROM (SELECT KeyWordName, KeyWordValue "
            "FROM SysPrintData WHERE KeyWordName IN ('CompanyName','BillCode','ProductName','BillAmount') "
            "ORDER BY EntryNo, KeyWordName);"));
        EXPECT_EQ(q.getStringField(0), QStringLiteral("BillAmount=6.00000000,BillCode=%1,CompanyName=%2,ProductName=可乐")
                                           .arg(stored, QString::fromUtf8(c.partner)));
        // Ends the query before the next save writes through the same database connection.
        q.finalize();
        // Saved again, it stays the bill it is, under its code.
        ASSERT_TRUE(page->SaveBill());
        EXPECT_EQ(codeOf(page->BillID()), stored);
        EXPECT_EQ(codeOf(QString::number(other)), drawn);
    }
}

// A price corrected on a stored bill keeps the payment booked with it; the
// walk-in customer's bill is paid in full, whatever its total.
TEST_F(BillSaveTest, APriceCorrectedOnAStoredBillKeepsItsPayment)
{
    struct Case {
        const char* mode;
        const char* partner;
        const char* paid;       // stored with the bill of 30.00
        const char* paidAfter;  // once a price made it 40.00
        const char* overpaid;   // the refusal when a price made it 10.00; empty: none
    };
    const Case cases[] = {
        {"进货", "供货商甲", "20", "20.00", "本单付款金额20.00超过折后应付金额10.00，请修改付款金额"},
        {"销售", "老王", "20", "20.00", "本单收款金额20.00超过折后应收金额10.00，请修改收款金额"},
        {"销售", "零售客户", "30", "40.00", ""},
    };
    for (const Case& c : cases) {
        const QString mode = QString::fromUtf8(c.mode);
        const bool sale = mode == QStringLiteral("销售");
        const QString table = sale ? QStringLiteral("SaleBills") : QStringLiteral("PurBills");
        SCOPED_TRACE(std::string(c.mode) + c.partner);
        // The balance is rounded to two decimals in SQL before it becomes a double, so that
        // leftovers from adding up amounts do not upset the comparisons.
        const auto debt = [&] {
            return main->m_db.execScalarStr(QStringLiteral("SELECT printf('%.2f', CurAmount) FROM Companies "
                                                           "WHERE CompanyName=?;"),
                                            {QString::fromUtf8(c.partner)})
                .toDouble();
        };
        // Adds both amount columns, so the same query serves money received for sales and money
        // spent on purchases.
        const auto booked = [&] {
            return main->m_db
                .execScalarStr(QStringLiteral("SELECT printf('%.2f', ifnull(sum(InAmount + OutAmount), 0)) FROM "
                                              "Account WHERE ProjectName=?;"),
                               {sale ? QStringLiteral("销售收入") : QStringLiteral("进货支出")})
                .toDouble();
        };
        const double debtBefore = debt();
        const double bookedBefore = booked();
        OpenPage(mode);
        SetPartner(QString::fromUtf8(c.partner));
        PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 10, 3);
        Amounts(QStringLiteral("30"), QString::fromUtf8(c.paid));
        ASSERT_TRUE(page->SaveBill()) << TipText().toStdString();
        const auto reopenWithPrice = [&](const QString& price) {
            // The id must be read before OpenPage, which replaces the page with one that has no
            // bill. The stored bill is then loaded by SetBillID and PrepareBill, and the price is
            // typed and the cell left as a user would do it, unlike PutLine.
            const QString id = page->BillID();
            OpenPage(mode);
            page->SetBillID(id);
            page->PrepareBill();
            TypeInCell(C::kColPrice, 1, price);
            Leave(C::kColPrice, 1, C::kColAmount, 1);
        };
        // 10 pieces at 4 make 40. A named partner keeps the 20 paid and now owes 20, while the
        // retail customer's payment follows the total from 30 to 40.
        reopenWithPrice(QStringLiteral("4"));
        EXPECT_EQ(Edit(C::kIdDue), QStringLiteral("40.00"));
        EXPECT_EQ(Edit(C::kIdPaid), QString::fromUtf8(c.paidAfter));
        ASSERT_TRUE(page->SaveBill()) << TipText().toStdString();
        const double paid = QString::fromUtf8(c.paidAfter).toDouble();
        EXPECT_DOUBLE_EQ(Head(QStringLiteral("GetAmount"), table).toDouble(), paid);
        EXPECT_DOUBLE_EQ(Head(QStringLiteral("OweAmount"), table).toDouble(), 40 - paid);
        // Built-in partners may not carry a debt, so the balance is compared for the named ones
        // only.
        if (!BillKinds::IsDefaultPartner(QString::fromUtf8(c.partner), QString()))
            EXPECT_DOUBLE_EQ(debt(), debtBefore + 40 - paid);
        // The booking is replaced, not added to: after two saves with 20 paid the account has
        // grown by 20, not by 40.
        EXPECT_DOUBLE_EQ(booked(), bookedBefore + paid);

        if (!*c.overpaid)
            continue;
        // Paid more than the new total: refused at the paid amount, the
        // stored bill untouched.
        const QString stored = page->BillID();
        // 10 pieces at 1 make 10, less than the 20 already paid. The payment is not cut down
        // silently; the save is refused and the user has to change it.
        reopenWithPrice(QStringLiteral("1"));
        EXPECT_FALSE(page->SaveBill());
        EXPECT_EQ(TipText(), QString::fromUtf8(c.overpaid));
        EXPECT_EQ(QApplication::focusWidget(), Ctl<QWidget>(C::kIdPaid));
        // The stored row must still hold the 40 of the earlier correction, which shows that the
        // refusal came before anything was written.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=%3 AND BillAmount=40;")
                            .arg(table, sale ? QStringLiteral("SaleID") : QStringLiteral("PurID"), stored)),
                  1);
        EXPECT_DOUBLE_EQ(booked(), bookedBefore + paid);
    }
}

TEST_F(BillSaveTest, ImportInReturnModeNegatesQuantitiesAndKeepsPricesPositive)
{
    // The rows are put into the temporary import table by hand, since no real import dialog runs.
    // importResult makes main answer as if the dialog had been confirmed.
    CSysBLL sys;
    ASSERT_GE(sys.InsertBillDataTemp(main->m_db, QStringLiteral("C1"), QStringLiteral("可乐"), QStringLiteral("2"),
                                     QStringLiteral("3")),
              0);
    ASSERT_GE(sys.InsertBillDataTemp(main->m_db, QString(), QStringLiteral("新饮料"), QStringLiteral("1"),
                                     QStringLiteral("-4.5")),
              0);
    main->importResult = true;
    OpenPage(QStringLiteral("销售"));
    SetReturn();
    page->OnButtonImport();
    EXPECT_TRUE(main->calls.contains(QStringLiteral("RunExcelImport(6)")));
    EXPECT_TRUE(page->IsReturn());
    // In return mode the quantity 2 becomes -2, and -2 * 3 = -6. The second row has a price of
    // -4.5, which turns positive, so that -1 * 4.50 = -4.50 and the total is -10.50. Keeping the
    // minus on both factors would have made that amount positive.
    EXPECT_EQ(Cell(C::kColQty, 1), QStringLiteral("-2.00"));
    EXPECT_EQ(Cell(C::kColPrice, 1), QStringLiteral("3.00"));
    EXPECT_EQ(Cell(C::kColAmount, 1), QStringLiteral("-6.00"));
    EXPECT_EQ(Cell(C::kColName, 2), QStringLiteral("新饮料"));
    EXPECT_EQ(Cell(C::kColQty, 2), QStringLiteral("-1.00"));
    EXPECT_EQ(Cell(C::kColPrice, 2), QStringLiteral("4.50"));
    EXPECT_EQ(Cell(C::kColAmount, 2), QStringLiteral("-4.50"));
    EXPECT_EQ(Total(C::kColAmount), QStringLiteral("-10.50"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("钧衡簿"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("本次共成功导入2条销售单货品"));
}

TEST_F(BillSaveTest, ImportWithoutRowsLeavesTheGrid)
{
    main->importResult = true;
    OpenPage(QStringLiteral("进货"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
    page->OnButtonImport();
    EXPECT_TRUE(main->calls.contains(QStringLiteral("RunExcelImport(7)")));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("销售单"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("没有单据数据"));
    EXPECT_EQ(Cell(C::kColName, 1), QStringLiteral("可乐"));
    // A cancelled dialog does nothing at all.
    main->importResult = false;
    page->OnButtonImport();
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(BillSaveTest, CashierGetsThePaidAmountAndSavesNothing)
{
    OpenPage(QStringLiteral("销售"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 1, 3);
    // An empty paid field is passed on as 0.00 rather than refused.
    SetNumber(C::kIdPaid, QString());
    page->OnButtonAlipay();
    EXPECT_EQ(main->calls.last(), QStringLiteral("OpenAlipayCashier(0.00)"));
    EXPECT_TRUE(boxes.shown.isEmpty());  // not completed: nothing shown
    main->cashierResult = 1;
    // Eight digits, because a default number format with six significant ones would hand over
    // 167890 and lose the cents.
    SetNumber(C::kIdPaid, QStringLiteral("167890.13"));
    page->OnButtonAlipay();
    EXPECT_EQ(main->calls.last(), QStringLiteral("OpenAlipayCashier(167890.13)"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("钧衡簿"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("通过支付宝收款完成，请点保存按钮即可!"));
    // A completed payment only asks the user to press save; the bill is not stored on its own.
    EXPECT_EQ(Bills(), 0);
}

}  // namespace

namespace {

// A write failing at any point of the store (an I/O error costs the whole
// transaction) is reported in a box and never as a save; the page keeps its
// lines, so the next try stores the bill once.
TEST_F(BillSaveTest, WriteFailureAtAnyPointIsReportedNeverSaved)
{
    const QString path = main->m_strAppFolder + QStringLiteral("data.db");
    // The database is opened again through the fault-injecting file layer, and before the page is
    // opened, so that everything the page does afterwards goes through it.
    main->m_db.close();
    main->m_db.open(path, FaultVfs::name());
    OpenPage(QStringLiteral("销售"));
    SetPartner(QStringLiteral("老王"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("可乐"), 2, 3);
    // A new product without a code and a debt of 10 - 4 = 6 make the save touch more than the bill
    // tables, which gives more places to fail.
    PutLine(2, QString(), QStringLiteral("新饮料"), 1, 4);
    Amounts(QStringLiteral("10"), QStringLiteral("4"));
    int faulted = 0;
    // Each round lets the failure start one step later, at step n and for everything after it. If
    // a save took 12 steps, rounds 1 to 12 would fail and round 13 would run through and end the
    // loop. The limit of 400 stops a save that never gets there.
    for (int n = 1;; ++n) {
        ASSERT_LE(n, 400) << "the save never completed";
        SCOPED_TRACE(n);
        // Boxes pile up over the rounds, so each round compares with the number before it: exactly
        // one more per failed save.
        const qsizetype shown = boxes.shown.size();
        FaultVfs::arm(n, SQLITE_IOERR, FaultVfs::Mode::FromThenOn);
        const bool saved = page->SaveBill();
        // Switched off before the checks, because those read the database through the same layer
        // and would fail as well.
        FaultVfs::disarm();
        EXPECT_FALSE(main->m_db.inTransaction());
        EXPECT_FALSE(main->IsBusy());
        // No failure happened, so n lies beyond the last step of the save. This is the one round
        // that must succeed.
        if (FaultVfs::failures() == 0) {
            EXPECT_TRUE(saved);
            break;
        }
        ++faulted;
        ASSERT_FALSE(saved);
        ASSERT_EQ(boxes.shown.size(), shown + 1);
        EXPECT_FALSE(boxes.shown.last().text.isEmpty());
        EXPECT_EQ(Bills(), 0);
        EXPECT_TRUE(page->BillID().isEmpty());
        EXPECT_EQ(Cell(C::kColName, 2), QStringLiteral("新饮料"));
    }
    // Keeps the test from passing emptily: if the faults never reached the database, the first
    // round would already succeed and nothing would have been tried.
    EXPECT_GT(faulted, 5);  // the store writes a good many times
    // All the failed rounds together left nothing behind, and the page still held both lines, so
    // the last round stored the bill exactly once with its 6 owed.
    EXPECT_EQ(Bills(), 1);
    EXPECT_DOUBLE_EQ(Head(QStringLiteral("OweAmount")).toDouble(), 6.0);
}

}  // namespace
