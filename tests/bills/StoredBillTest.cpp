// A bill already stored, opened again to be changed, on the ordinary and on
// the clothing entry page: it keeps its partner unless the operator names
// another one and says so, and a corrected line keeps the bill's discount.
#include "BillFixture.h"
#include "CBalloonTip.h"
#include "CBillContainerDlg.h"
#include "CClthBillDlg.h"
#include "CNumEdit.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "CSysBLL.h"
#include "C_Grid.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using C = CBillDlg;
using CC = CClthBillDlg;

// Of the ordinary entry page (false) or of the clothing one (true).
class StoredBillTest : public BillFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        if (HasFatalFailure())
            return;
        ShopFixture shop(main->m_db);
        ASSERT_GT(shop.AddProduct(QStringLiteral("方便面"), QStringLiteral("M1"), 50, 10), 0);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("李记小卖部")), 0);
    }
    void TearDown() override
    {
        box.reset();
        window.reset();
        BillFixture::TearDown();
    }

    // The bill tab of the mode in a window of its own, beside a home page,
    // the entry page on view.
    void OpenTab(const QString& mode)
    {
        box.reset();
        window = std::make_unique<QWidget>();
        home = new QLineEdit(window.get());
        box = std::make_unique<CBillContainerDlg>(*main, mode, Clothing(), window.get());
        box->setGeometry(0, 0, 1000, 640);
        window->resize(1000, 640);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    [[nodiscard]] bool Clothing() const { return GetParam(); }
    // 首页, then the bill tab's tile: the tab strip shows the tab and gives
    // it the focus.
    void HomeThenTile()
    {
        box->hide();
        home->setFocus();
        box->show();
        box->setFocus();
    }
    [[nodiscard]] QWidget* Entry() const { return box->EntryPage(); }
    template <typename T>
    T* Field(int id) const
    {
        return Entry()->findChild<T*>(QStringLiteral("ctl_%1").arg(id));
    }
    [[nodiscard]] CSkinEdit* Partner() const { return Field<CSkinEdit>(C::kIdPartner); }
    [[nodiscard]] QString Number(int id) const { return Field<CNumEdit>(id)->text(); }
    [[nodiscard]] QString BillId() const
    {
        return Clothing() ? box->ClothEntry()->BillID() : box->Entry()->BillID();
    }
    [[nodiscard]] CBalloonTip* Balloon() const { return Clothing() ? box->ClothEntry()->Tip() : box->Entry()->Tip(); }
    bool Save() { return Clothing() ? box->ClothEntry()->SaveBill() : box->Entry()->SaveBill(); }

    // A line of a catalogue product, as the lookups leave it.
    void PutLine(int line, const QString& name, double qty, double price)
    {
        if (!Clothing()) {
            CSpreadGrid* g = box->Entry()->Grid();
            SSSetText(g, C::kColName, line, name);
            SSSetText(g, C::kColCode, line,
                      main->m_db.execScalarStr(QStringLiteral("SELECT ProductCode FROM Products WHERE ProductName=?;"),
                                               {name}));
            SSSetText(g, C::kColUnit, line, QStringLiteral("个"));
            SSSetText(g, C::kColQty, line, QString::number(qty, 'f', 2));
            SSSetText(g, C::kColPrice, line, QString::number(price, 'f', 2));
            SSSetText(g, C::kColAmount, line, QString::number(qty * price, 'f', 2));
            SSSetText(g, C::kColId, line,
                      main->m_db.execScalarStr(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName=?;"),
                                               {name}));
            box->Entry()->RecalcTotals();
            return;
        }
        C_Grid* g = box->ClothEntry()->Grid();
        const int row = CC::kHeaderRows + line - 1;
        g->Cell(row, CC::kColName).SetFocus();
        g->Cell(row, CC::kColName).SetText(name);
        bool cancel = false;
        box->ClothEntry()->OnGridLeaveCell(row, CC::kColName, row, CC::kColUnit, &cancel);
        g->Cell(row, CC::kColPrice).SetText(QString::number(price, 'f', 2));
        g->Cell(row, CC::kColQty).SetText(QString::number(qty, 'f', 2));
        // The cell's editor comes back, as it does long before the next key.
        if (box->ClothEntry()->ResumeEditPending())
            box->ClothEntry()->ResumeEdit();
    }
    // A price the operator corrects in a line.
    void CorrectPrice(int line, const QString& price)
    {
        if (!Clothing()) {
            CSpreadGrid* grid = box->Entry()->Grid();
            TypeInCell(grid, C::kColPrice, line, price);
            SSSetEditMode(grid, false);
            box->Entry()->OnGridLeaveCell(C::kColPrice, line, C::kColAmount, line);
            return;
        }
        C_Grid* g = box->ClothEntry()->Grid();
        const int row = CC::kHeaderRows + line - 1;
        g->Cell(row, CC::kColPrice).SetFocus();
        g->Cell(row, CC::kColPrice).SetText(price);
        box->ClothEntry()->OnGridKey(0, 0);
    }
    // The key of "保存并新增(&S)", which clicks it as a button's key does:
    // pressed, then let go.
    void AltS()
    {
        auto* button = Field<QAbstractButton>(C::kIdSaveNew);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(button->isDown());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !button->isDown(); }));
    }
    // The bill of the issue: 方便面 4 × 12.50 and 可乐 30 × 3.00, 140.00 at
    // 95 % = 133.00, paid 100.00, stored through the entry page; its id.
    QString StoreDiscountedBill(const QString& partner)
    {
        box->ShowContent(CBillContainerDlg::kEntry, 0);
        Partner()->SetText(partner);
        PutLine(1, QStringLiteral("方便面"), 4, 12.5);
        PutLine(2, QStringLiteral("可乐"), 30, 3);
        Field<CNumEdit>(C::kIdDue)->setText(QStringLiteral("133.00"));
        Field<CNumEdit>(C::kIdRate)->setText(QStringLiteral("95"));
        Field<CNumEdit>(C::kIdPaid)->setText(partner == QStringLiteral("零售客户") ? QStringLiteral("133.00")
                                                                                  : QStringLiteral("100.00"));
        EXPECT_TRUE(Save()) << Balloon()->Text().toStdString();
        return BillId();
    }
    // Opened again as the list's 修改 does.
    void Modify(const QString& id)
    {
        box->ShowContent(CBillContainerDlg::kList, -1);
        box->ShowContent(CBillContainerDlg::kEntry, id.toInt());
        QApplication::processEvents();
    }
    [[nodiscard]] double Debt(const QString& partner)
    {
        return main->m_db
            .execScalarStr(QStringLiteral("SELECT printf('%.2f', CurAmount) FROM Companies WHERE CompanyName=?;"),
                           {partner})
            .toDouble();
    }
    [[nodiscard]] int Companies(const QString& name)
    {
        return main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyName=?;"), {name});
    }
    [[nodiscard]] QString Stored(const QString& mode, const QString& id, const QString& fields)
    {
        const bool sale = mode == QStringLiteral("销售");
        CppSQLite3Query q = main->m_db.execQuery(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3=?;")
                .arg(fields, sale ? QStringLiteral("SaleBills") : QStringLiteral("PurBills"),
                     sale ? QStringLiteral("SaleID") : QStringLiteral("PurID")),
            {id});
        return q.eof() ? QString() : q.getStringField(0);
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* home = nullptr;
    std::unique_ptr<CBillContainerDlg> box;
};

// However the focus comes into the partner field, its text is selected: the
// name typed next replaces it.
TEST_P(StoredBillTest, TheFocusComingInSelectsThePartner)
{
    OpenTab(QStringLiteral("销售"));
    const QString id = StoreDiscountedBill(QStringLiteral("李记小卖部"));
    const struct {
        const char* way;
        std::function<void()> enter;
    } ways[] = {
        {"page start", [&] { Modify(id); }},
        {"tile", [&] { HomeThenTile(); }},
        {"click",
         [&] {
             home->setFocus();
             QTest::mouseClick(Partner(), Qt::LeftButton, {}, QPoint(Partner()->width() - 4, 8));
         }},
        {"tab",
         [&] {
             home->setFocus();
             QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
             QApplication::sendEvent(box.get(), &tab);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        w.enter();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), Partner());
        EXPECT_EQ(Partner()->selectedText(), QStringLiteral("李记小卖部"));
        TypeText(Partner(), QStringLiteral("王师傅"));
        EXPECT_EQ(Partner()->text(), QStringLiteral("王师傅"));
        Partner()->SetText(QStringLiteral("李记小卖部"));
    }
}

// 修改 of a stored bill, 首页 and the tile, a new name typed, Enter, Alt+S:
// the question comes first; No stores nothing, Yes moves the bill and its
// debt to the new customer made from the name, and the balloon says so.
TEST_P(StoredBillTest, AnotherPartnerOnAStoredBillIsAskedFor)
{
    const QString li = QStringLiteral("李记小卖部");
    const QString wang = QStringLiteral("王师傅");
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.Sale({li, CSysBLL::GetTimeNowShort(), {{QStringLiteral("可乐"), 10, 5, QStringLiteral("C1")}}, 0}), 0);
    OpenTab(QStringLiteral("销售"));
    const QString id = StoreDiscountedBill(li);
    ASSERT_DOUBLE_EQ(Debt(li), 83);
    Modify(id);
    HomeThenTile();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Partner());
    TypeText(Partner(), wang);
    QTest::keyClick(Partner(), Qt::Key_Return);

    boxes.shown.clear();
    boxes.answers = {MsgBox::ResultCancel};
    AltS();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("本单的客户将由\"李记小卖部\"改为\"王师傅\"，确定吗？"));
    EXPECT_EQ(BillId(), id) << "the stored bill stays on the page";
    EXPECT_EQ(Partner()->text(), wang);
    EXPECT_EQ(QApplication::focusWidget(), Partner());
    EXPECT_EQ(Stored(QStringLiteral("销售"), id, QStringLiteral("CompanyName")), li);
    EXPECT_DOUBLE_EQ(Debt(li), 83);
    EXPECT_EQ(Companies(wang), 0);

    boxes.answers = {MsgBox::ResultOk};
    AltS();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(BillId().isEmpty()) << "saved, a new bill is on the page";
    EXPECT_TRUE(Balloon()->Text().contains(QStringLiteral("已新建客户\"王师傅\""))) << Balloon()->Text().toStdString();
    EXPECT_DOUBLE_EQ(Debt(li), 50);
    EXPECT_DOUBLE_EQ(Debt(wang), 33);

    // Saved again with the partner it is stored with: no question, and no
    // word of a new partner.
    Modify(QString::number(main->m_db.execScalar(
        QStringLiteral("SELECT SaleID FROM SaleBills WHERE CompanyName=? AND IsSystem=0;"), {wang})));
    EXPECT_EQ(Partner()->text(), wang);
    Balloon()->HideTooltip();
    ASSERT_TRUE(Save());
    EXPECT_EQ(boxes.shown.size(), 2);
    EXPECT_FALSE(Balloon()->IsShown()) << Balloon()->Text().toStdString();
}

// A line corrected on a stored bill keeps the rate the bill was given, as
// it keeps what was paid; a new bill starts over at 100 %.
TEST_P(StoredBillTest, ACorrectedLineKeepsTheStoredDiscount)
{
    struct Case {
        const char* mode;
        const char* partner;
        bool stored;
        const char* due;
        const char* rate;
        const char* paid;
    };
    const Case cases[] = {
        {"销售", "李记小卖部", true, "134.90", "95.00", "100.00"},
        {"进货", "供货商甲", true, "134.90", "95.00", "100.00"},
        // A walk-in customer pays what is due.
        {"销售", "零售客户", true, "134.90", "95.00", "134.90"},
        {"销售", "李记小卖部", false, "142.00", "100", "0.00"},
        {"进货", "供货商甲", false, "142.00", "100", "0.00"},
    };
    for (const Case& c : cases) {
        const QString mode = QString::fromUtf8(c.mode);
        const QString partner = QString::fromUtf8(c.partner);
        SCOPED_TRACE(std::string(c.mode) + c.partner + (c.stored ? " stored" : " new"));
        OpenTab(mode);
        const double debtBefore = Debt(partner);
        if (c.stored) {
            Modify(StoreDiscountedBill(partner));
            ASSERT_EQ(Number(C::kIdRate), QStringLiteral("95.00"));
        } else {
            Partner()->SetText(partner);
            PutLine(1, QStringLiteral("方便面"), 4, 12.5);
            PutLine(2, QStringLiteral("可乐"), 30, 3);
            Field<CNumEdit>(C::kIdDue)->setText(QStringLiteral("133.00"));
            Field<CNumEdit>(C::kIdRate)->setText(QStringLiteral("95"));
        }
        CorrectPrice(1, QStringLiteral("13"));
        EXPECT_EQ(Number(C::kIdDue), QString::fromUtf8(c.due));
        EXPECT_EQ(Number(C::kIdRate), QString::fromUtf8(c.rate));
        EXPECT_EQ(Number(C::kIdPaid), QString::fromUtf8(c.paid));
        if (!c.stored)
            continue;
        ASSERT_TRUE(Save()) << Balloon()->Text().toStdString();
        const double paid = QString::fromUtf8(c.paid).toDouble();
        EXPECT_EQ(Stored(mode, BillId(),
                         QStringLiteral("printf('%.2f %.2f %.4f %.2f %.2f', BillAmount, DiscountAmount, DiscountRate, "
                                        "GetAmount, OweAmount)")),
                  QStringLiteral("142.00 134.90 0.9500 %1 %2").arg(paid, 0, 'f', 2).arg(134.90 - paid, 0, 'f', 2));
        if (partner != QStringLiteral("零售客户"))
            EXPECT_DOUBLE_EQ(Debt(partner), debtBefore + 34.90);
    }
}

INSTANTIATE_TEST_SUITE_P(EntryPages, StoredBillTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Clothing" : "Ordinary";
                         });

}  // namespace
