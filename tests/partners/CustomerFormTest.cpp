// The customers page's form and row actions, and the suppliers page made of
// the same class on the suppliers' side.
#include "CCustomerDlg.h"
#include "CRecPayDlg.h"
#include "CustomerPageFixture.h"
#include "FocusKeys.h"
#include "PartnerPageSide.h"
#include "ShopFixture.h"

#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CNumEdit.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>

using C = CCustomerDlg;

namespace {
// Takes the name as its one bound value; Id() and the checks by customer rest on names being
// unique.
const QString kCompanyId = QStringLiteral("SELECT CompanyID FROM Companies WHERE CompanyName=?;");
// Counts customers and suppliers alike, so an unchanged count shows that a save inserted nothing
// on either side.
const QString kCompanies = QStringLiteral("SELECT count(*) FROM Companies;");
}  // namespace

// Runs each test on a freshly opened customers page. The tests work the page through its widgets
// and cell clicks, then read the grid, the tip, the recorded boxes and the database to see what
// came of it.
class CustomerFormTest : public CustomerPageFixture {
protected:
    void SetUp() override
    {
        CustomerPageFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here; otherwise Open() would run on a fixture that is only half set up.
        if (HasFatalFailure())
            return;
        Open();
    }
    // Fills the form as a user would, without saving. With no amount given the debt field keeps
    // what it holds, so an amount can't be cleared through this helper.
    void Type(const QString& name, const QString& current = {})
    {
        page->Form().name->setText(name);
        if (!current.isEmpty())
            page->Form().curAmount->setText(current);
    }
    // True only when all five tools are enabled. A false result therefore says that at least one
    // is off, not that all of them are.
    [[nodiscard]] bool ToolsEnabled() const
    {
        for (int id : {C::kIdExport, C::kIdImport, C::kIdPrint, C::kIdPreview, C::kIdHideZero})
            if (!page->Button(id)->isEnabled())
                return false;
        return true;
    }
    [[nodiscard]] int Id(const QString& name) { return Field(kCompanyId, {name}); }
};

// Follows one new customer from the click on the new button through the save to the cancel. Only
// the current debt is typed; the opening debt must follow it, so 100 is expected in both columns.
TEST_F(CustomerFormTest, ANewCustomerWithADebtGetsItAsOpeningDebtAndTheFormStaysOpenForTheNext)
{
    page->Button(C::kIdNew)->click();
    ASSERT_TRUE(page->FormVisible());
    EXPECT_TRUE(page->NewMode());
    EXPECT_EQ(page->Form().curAmount->text(), QStringLiteral("0.00"));
    EXPECT_EQ(page->Form().initAmount->text(), QStringLiteral("0.00"));
    // The form takes the space above the list, so the grid has to move down while it is open and
    // back up after the cancel.
    EXPECT_EQ(page->Grid()->y(), C::kGridTopWithForm);
    EXPECT_FALSE(ToolsEnabled());
    Type(QStringLiteral("新来的客户"), QStringLiteral("100"));
    page->Form().tel->setText(QStringLiteral("0571-1234"));
    page->Form().save->click();

    const int id = Id(QStringLiteral("新来的客户"));
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(Amount(QStringLiteral("SELECT InitAmount FROM Companies WHERE CompanyID=?;"), {id}), 100);
    EXPECT_DOUBLE_EQ(Amount(QStringLiteral("SELECT CurAmount FROM Companies WHERE CompanyID=?;"), {id}), 100);
    // The opening debt is also kept as a bill: with 100 typed, exactly one SaleBills row belongs
    // to the new customer though nothing was sold.
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM SaleBills WHERE CompanyID=?;"), {id}), 1);
    EXPECT_EQ(main->m_db.execScalarStr(QStringLiteral("SELECT Tel FROM Companies WHERE CompanyID=?;"), {id}),
              QStringLiteral("0571-1234"));
    // RowOf gives 0 for a name that isn't listed, and row 0 holds the column headings, so a listed
    // customer has a row above 0.
    EXPECT_GT(RowOf(QStringLiteral("新来的客户")), 0);
    // Open and empty for the next one, the tools still off.
    EXPECT_TRUE(page->FormVisible());
    EXPECT_TRUE(page->NewMode());
    EXPECT_TRUE(page->Form().name->text().isEmpty());
    // After a save the amount is blank, unlike the 0.00 that a click on the new button puts there.
    EXPECT_TRUE(page->Form().initAmount->text().isEmpty());
    EXPECT_FALSE(ToolsEnabled());
    page->Form().cancel->click();
    EXPECT_FALSE(page->FormVisible());
    EXPECT_TRUE(ToolsEnabled());
    EXPECT_EQ(page->Grid()->y(), C::kGridTopPlain);
}

// The opening debt is what remains when the business done is taken from the current debt. Here the
// opening debt is 300 and an unpaid sale adds 50, so the list shows 350. Typing 300 as the current
// debt lowers it by 50, and the opening debt must go from 300 to 250.
TEST_F(CustomerFormTest, EditingTheCurrentDebtMovesTheOpeningDebtByTheSameAmountAndTheSaveClosesTheForm)
{
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.Sale({QStringLiteral("老王五金"), QStringLiteral("2026-12-10"), {{QStringLiteral("绿茶"), 1, 50}}, 0}),
              0)
        << shop.lastError().toStdString();
    // The sale went straight into the database, so the list shows the new debt only after another
    // search.
    page->OnButtonSearch();
    const int row = RowOf(QStringLiteral("老王五金"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(SSGetText(Grid(), C::kColAmount, row), QStringLiteral("350.00"));
    ClickCell(C::kColEdit, row);
    ASSERT_TRUE(page->FormVisible());
    EXPECT_FALSE(page->NewMode());
    EXPECT_EQ(page->Form().name->text(), QStringLiteral("老王五金"));
    EXPECT_EQ(page->Form().initAmount->text(), QStringLiteral("300.00"));
    page->Form().curAmount->setText(QStringLiteral("300"));
    // The opening debt follows as soon as the current one changes, before anything is saved.
    EXPECT_EQ(page->Form().initAmount->text(), QStringLiteral("250.00"));
    page->Form().save->click();
    const int id = Id(QStringLiteral("老王五金"));
    EXPECT_DOUBLE_EQ(Amount(QStringLiteral("SELECT InitAmount FROM Companies WHERE CompanyID=?;"), {id}), 250);
    // The stored figures still agree: 250 opening debt plus the 50 of the sale gives 300.
    EXPECT_DOUBLE_EQ(Amount(QStringLiteral("SELECT CurAmount FROM Companies WHERE CompanyID=?;"), {id}), 300);
    EXPECT_FALSE(page->FormVisible());
    EXPECT_TRUE(ToolsEnabled());
    // A resize after the close must neither bring the form's fields back nor push the grid down
    // again. The pending events are handled first so that the checks see the settled layout.
    page->resize(1000, 620);
    QApplication::processEvents();
    EXPECT_FALSE(page->FormVisible());
    EXPECT_FALSE(page->Form().name->isVisible());
    EXPECT_EQ(page->Grid()->y(), C::kGridTopPlain);
}

// Tries an empty name, a customer's name, a supplier's name and a disabled supplier's name, the
// last one with both answers. No case may add a company, and only the accepted question may change
// the disabled one.
TEST_F(CustomerFormTest, NamesInUseAreRefusedAndADisabledOneIsEnabledOnYesWithoutAnInsert)
{
    ShopFixture shop(main->m_db);
    const int stopped = shop.AddSupplier(QStringLiteral("停业批发"));
    ASSERT_GT(stopped, 0);
    QString err;
    // Despite the method's name, a 1 stops the company: IsDisable is 1 afterwards. A result below
    // 0 means failure.
    ASSERT_GE(CCustomerBLL().SetEnableByID(main->m_db, stopped, 1, err), 0);
    // One attempt to save a name. An empty tip means that none may show, and asked tells whether
    // the question box must appear. All cases share one database, so the one that enables the
    // supplier has to stay last: those before it expect it to be disabled still.
    struct Case {
        const char* name;
        unsigned answer;
        QString tip;
        bool asked;
        int disabledAfter;  // of 停业批发
    };
    const Case cases[] = {
        {"", MsgBox::ResultOk, QStringLiteral("客户名称不能为空！"), false, 1},
        {"李记茶行", MsgBox::ResultOk, QStringLiteral("请输入与客户或供应商不重复的名称！"), false, 1},
        {"王氏批发", MsgBox::ResultOk, QStringLiteral("请输入与客户或供应商不重复的名称！"), false, 1},
        {"停业批发", MsgBox::ResultCancel, QString(), true, 1},
        {"停业批发", MsgBox::ResultOk, QString(), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int companies = Field(kCompanies);
        // Starts each case in new mode, whatever the refused save before it left in the form.
        page->OnButtonNew();
        boxes.shown.clear();
        // The answer is set for each case, but it has an effect only where a box comes up.
        boxes.answer = c.answer;
        Type(QString::fromUtf8(c.name), QStringLiteral("20"));
        page->OnButtonSave();
        EXPECT_EQ(TipText(), c.tip);
        // Has to be an assert: the checks below read shown[0], which doesn't exist when no box
        // came up.
        ASSERT_EQ(boxes.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("名称在客户或供应商资料中已经存在，但已经停用，是否立即启用？"));
            EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("客户"));
        }
        // Holds for the accepted question too: the existing company is enabled in place and no
        // second one of that name is made.
        EXPECT_EQ(Field(kCompanies), companies);
        EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Companies WHERE CompanyID=?;"), {stopped}),
                  c.disabledAfter);
        // The supplier stays a supplier with its debt.
        EXPECT_EQ(Field(QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyID=?;"), {stopped}), 2);
        // Takes the tip away so that the next case can't read this one's text.
        page->Tip()->HideTooltip();
    }
}

// Covers two saves that must fail without a new row: an edit whose customer has gone, told by a
// tip, and a new customer that the library rejects, told by a box.
TEST_F(CustomerFormTest, ACustomerDeletedMeanwhileIsNotSavedAndALibraryRefusalIsSaid)
{
    const int row = RowOf(QStringLiteral("李记茶行"));
    ClickCell(C::kColEdit, row);
    ASSERT_TRUE(page->FormVisible());
    QString err;
    // Deletes behind the page's back while the form is open, so the page still takes the customer
    // for an existing one.
    ASSERT_GE(CCustomerBLL().DeleteCompany(main->m_db, Id(QStringLiteral("李记茶行")), err), 0);
    // Counted after the deletion, so an unchanged count shows that the save didn't bring the
    // customer back as a new row.
    const int companies = Field(kCompanies);
    page->OnButtonSave();
    EXPECT_EQ(TipText(), QStringLiteral("该客户可能已被删除，不能保存请取消！"));
    EXPECT_TRUE(page->FormVisible());
    EXPECT_EQ(Field(kCompanies), companies);

    // A new customer the library refuses (an opening debt that is no
    // number) is said in a box; the form keeps what was typed.
    page->OnButtonCancel();
    page->OnButtonNew();
    boxes.shown.clear();
    Type(QStringLiteral("不是数字"));
    page->Form().curAmount->setText(QStringLiteral("-"));
    page->OnButtonSave();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("客户"));
    // The wording comes from the library, so the test asks only that there is some.
    EXPECT_FALSE(boxes.shown[0].text.isEmpty());
    EXPECT_EQ(Field(kCompanies), companies);
    EXPECT_EQ(page->Form().name->text(), QStringLiteral("不是数字"));
}

// The debt counts only on the way to disabled. The customer who owes 300 can't be stopped by a
// click, but once disabled can be enabled by one.
TEST_F(CustomerFormTest, StoppingACustomerWhoOwesIsRefusedAndADisabledOneWhoOwesCanBeEnabled)
{
    const int row = RowOf(QStringLiteral("老王五金"));
    const int id = Id(QStringLiteral("老王五金"));
    ClickCell(C::kColDisable, row);
    // The refused click must leave the box at 0, in step with the database, and not ticked beside
    // an unchanged customer.
    EXPECT_EQ(SSGetText(Grid(), C::kColDisable, row), QStringLiteral("0"));
    EXPECT_EQ(TipText(), QStringLiteral("该客户当前欠款金额不为零，不允许停用"));
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Companies WHERE CompanyID=?;"), {id}), 0);

    QString err;
    // The library stops this customer in spite of the debt, so the refusal above is made by the
    // page and not by this call.
    ASSERT_GE(CCustomerBLL().SetEnableByID(main->m_db, id, 1, err), 0);
    page->OnButtonSearch();
    // The row found before the refill is used again; the assert ends the test if a disabled
    // customer isn't standing there.
    ASSERT_EQ(SSGetText(Grid(), C::kColDisable, row), QStringLiteral("1"));
    ClickCell(C::kColDisable, row);
    EXPECT_EQ(SSGetText(Grid(), C::kColDisable, row), QStringLiteral("0"));
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Companies WHERE CompanyID=?;"), {id}), 0);

    // One who owes nothing is stopped by one click, and the box keeps it.
    const int free = RowOf(QStringLiteral("李记茶行"));
    ClickCell(C::kColDisable, free);
    EXPECT_EQ(SSGetText(Grid(), C::kColDisable, free), QStringLiteral("1"));
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Companies WHERE CompanyID=?;"),
                    {Id(QStringLiteral("李记茶行"))}),
              1);
}

// Deleting ends in one of three ways: a partner with business but no debt is only disabled, one
// with nothing beyond its opening debt is removed, and one with both a debt and a bill is refused.
TEST_F(CustomerFormTest, DeleteFollowsTheThreeAnswersOfTheLibrary)
{
    ShopFixture shop(main->m_db);
    // 李记茶行: a paid sale, no debt: may only be stopped.
    ASSERT_GT(shop.Sale({QStringLiteral("李记茶行"), QStringLiteral("2026-12-10"), {{QStringLiteral("绿茶"), 1, 10}}}), 0);
    // 张家小店 owes -50 from its opening debt alone: no business, it may go.
    // 老王五金 owes 300 and has a bill: refused.
    ASSERT_GT(shop.Sale({QStringLiteral("老王五金"), QStringLiteral("2026-12-10"), {{QStringLiteral("绿茶"), 1, 10}}, 0}),
              0);
    const int shopId = Id(QStringLiteral("张家小店"));
    // Gives the customer a special price by hand; without this row the later check that none is
    // left would pass even if the deletion forgot them.
    main->m_db.execDML(QStringLiteral("INSERT INTO CompPrice (CompanyID, ProductID, Price) VALUES (?, 1, 9);"),
                       {shopId});
    page->OnButtonSearch();

    // Stop.
    int row = RowOf(QStringLiteral("李记茶行"));
    boxes.shown.clear();
    // No answer is set in this test, so it counts on the fixture's starting answer accepting the
    // question.
    ClickCell(C::kColDelete, row);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("客户"));
    // The grid shows the stop without another search by the test.
    EXPECT_EQ(SSGetText(Grid(), C::kColDisable, row), QStringLiteral("1"));
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Companies WHERE CompanyID=?;"),
                    {Id(QStringLiteral("李记茶行"))}),
              1);

    // Delete: the partner, its opening bill and its special prices go.
    row = RowOf(QStringLiteral("张家小店"));
    boxes.shown.clear();
    ClickCell(C::kColDelete, row);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("确认删除当前选中的客户吗？"));
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyID=?;"), {shopId}), 0);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM SaleBills WHERE CompanyID=?;"), {shopId}), 0);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM CompPrice WHERE CompanyID=?;"), {shopId}), 0);
    EXPECT_EQ(RowOf(QStringLiteral("张家小店")), 0);

    // Refused: a tip at the name, nothing asked, nothing changed.
    row = RowOf(QStringLiteral("老王五金"));
    boxes.shown.clear();
    const int companies = Field(kCompanies);
    ClickCell(C::kColDelete, row);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(TipText().isEmpty());
    EXPECT_EQ(Field(kCompanies), companies);
}

// Clicks the pay cell twice, first with a dialog that is given up and then with one that is
// stored. The list must change only after the second.
TEST_F(CustomerFormTest, TheReceiptButtonOpensAPresetReceiptAndRefillsOnlyWhenItWasStored)
{
    const int row = RowOf(QStringLiteral("老王五金"));
    int runs = 0;
    bool store = false;
    // The runner is called with the dialog the page has already preset, and its return value tells
    // the page how the dialog ended. It holds runs and store by reference, so the test can switch
    // its behaviour between the clicks.
    page->SetRecPayRunner([&](CRecPayDlg& dlg) {
        ++runs;
        EXPECT_TRUE(dlg.m_bReceipt);
        EXPECT_EQ(dlg.m_strCaption, QStringLiteral("收款业务-新增"));
        EXPECT_EQ(dlg.m_strAmountLabel, QStringLiteral("收款金额："));
        EXPECT_EQ(dlg.m_strCompanyLabel, QStringLiteral("客户名称："));
        EXPECT_EQ(dlg.m_strSummary, QStringLiteral("收订金/欠款"));
        EXPECT_EQ(dlg.m_strAmount, QStringLiteral("0.00"));
        EXPECT_EQ(dlg.m_strCompanyName, QStringLiteral("老王五金"));
        EXPECT_TRUE(dlg.m_strBillCode.startsWith(QStringLiteral("SKD202612"))) << dlg.m_strBillCode.toStdString();
        // Both returns must have the same type for the lambda's result to be deduced, hence the
        // cast to int.
        if (!store)
            return int(QDialog::Rejected);
        // The amount joins the preset values before OnInitDialog runs, then OnOK stores the
        // receipt and result() passes the outcome back to the page.
        dlg.m_strAmount = QStringLiteral("120");
        dlg.OnInitDialog();
        dlg.OnOK();
        return dlg.result();
    });
    ClickCell(C::kColPay, row);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(SSGetText(Grid(), C::kColAmount, row), QStringLiteral("300.00"));
    // The stored receipt shows only after the refill.
    store = true;
    ClickCell(C::kColPay, row);
    EXPECT_EQ(runs, 2);
    // The receipt of 120 comes off the 300 owed, which leaves 180.
    EXPECT_EQ(SSGetText(Grid(), C::kColAmount, row), QStringLiteral("180.00"));
    EXPECT_EQ(ActiveCol(Grid()), 0);
}

// The two rights act apart. On a filled row a double click needs 1102 and opens that customer; on
// the empty row it needs 1101 and opens a blank form. With only the other right, the click opens
// nothing.
TEST_F(CustomerFormTest, ADoubleClickOpensARowWithTheEditRightAndStartsANewOneWithTheNewRight)
{
    struct Case {
        QStringList rights;
        bool filledRow;
        bool formAfter;
        bool newMode;
    };
    const Case cases[] = {
        {{QStringLiteral("1101"), QStringLiteral("1102")}, true, true, false},
        {{QStringLiteral("1101")}, true, false, false},
        {{QStringLiteral("1101")}, false, true, true},
        {{QStringLiteral("1102")}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights.join(u',').toStdString() + (c.filledRow ? " filled" : " empty"));
        GrantOnly(c.rights);
        // The page is opened again after the rights are changed, so that it starts out with them.
        Open();
        // The last row of the grid is the empty one below the customers.
        const int row = c.filledRow ? RowOf(QStringLiteral("老王五金")) : SSGetMaxRows(Grid());
        ClickCell(C::kColName, row, true);
        EXPECT_EQ(page->FormVisible(), c.formAfter);
        // Mode and name mean something only when the form is open, so they are left out for the
        // refused clicks.
        if (c.formAfter) {
            EXPECT_EQ(page->NewMode(), c.newMode);
            EXPECT_EQ(page->Form().name->text(), c.newMode ? QString() : QStringLiteral("老王五金"));
        }
    }
}

// Row 0 holds the headings and the active cell stands in the empty last row, so neither gives a
// customer to edit. The page must say so and keep the form closed.
TEST_F(CustomerFormTest, AnEmptyRowAsksForARow)
{
    SSSetActiveCell(Grid(), C::kColName, SSGetMaxRows(Grid()));
    page->EditRow(0);
    EXPECT_EQ(TipText(), QStringLiteral("请先选择一行数据"));
    EXPECT_FALSE(page->FormVisible());
}

// Walks the focus forward through the whole form and then back again, on both sides, since the
// same form class serves customers and suppliers.
TEST_F(CustomerFormTest, TabWalksTheFormsFieldsAsTheyStandOnBothSides)
{
    for (const PartnerPageSide* side : {&PartnerPageSide::Customers(), &PartnerPageSide::Suppliers()}) {
        SCOPED_TRACE(side->newButton.toStdString());
        Open(side);
        // Key focus goes to the active window only, so the page must be active before the walk;
        // the assert stops the test where the platform doesn't grant it.
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        page->Button(C::kIdNew)->click();
        FocusKeys::Settle();
        const PartnerForm& f = page->Form();
        ASSERT_EQ(FocusKeys::Focus(), f.name);
        // Row by row, left to right, then 保存 and 取消.
        const QList<QWidget*> order = {f.curAmount, f.contact, f.tel,    f.fax,  f.qq,    f.email,
                                       f.address,   f.postCode, f.remark, f.save, f.cancel};
        // The walk starts from the name, which is therefore not in the list. The opening debt is
        // missing on purpose too: Tab passes over it.
        EXPECT_EQ(FocusKeys::TabWalk(int(order.size())), order);
        // The focus now stands on cancel, so the way back skips that first entry of the reversed
        // list, begins with save and ends on the name, which is added by hand. That makes eleven
        // steps again.
        QList<QWidget*> back(order.rbegin() + 1, order.rend());
        back << f.name;
        EXPECT_EQ(FocusKeys::TabWalk(int(back.size()), true), back);
    }
}

// ---- The suppliers page: the same class on the suppliers' side ----------

class SupplierPageTest : public CustomerPageFixture {
protected:
    void SetUp() override
    {
        CustomerPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The side handed over is all that makes this the suppliers page.
        Open(&PartnerPageSide::Suppliers());
    }
};

// Checks that the list, the labels, the calls to the main window and the stored setting all belong
// to the suppliers' side and that no customer is listed.
TEST_F(SupplierPageTest, ListsTheSuppliersWithTheirTexts)
{
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("王氏批发")});
    EXPECT_EQ(page->TotalLabel()->text(), QStringLiteral("总应付款：200.00"));
    EXPECT_EQ(page->Button(C::kIdNew)->text(), QStringLiteral("新增供应商(&N)"));
    EXPECT_EQ(SSGetText(Grid(), C::kColAmount, 0), QStringLiteral("应付款"));
    EXPECT_EQ(SSGetText(Grid(), C::kColPay, 1), QStringLiteral("付款"));
    // Drops whatever was recorded earlier, so that the three actions below are the only calls
    // counted.
    main->calls.clear();
    page->Button(C::kIdImport)->click();
    page->Button(C::kIdReportLink)->click();
    page->PrintList(PrintTemplateRequest::kModePreview);
    ASSERT_EQ(main->calls.size(), 3);
    EXPECT_EQ(main->calls[0], QStringLiteral("RunExcelImport(2)"));
    EXPECT_EQ(main->calls[1], QStringLiteral("OpenFunction(4,应付欠款报告,1)"));
    EXPECT_EQ(main->lastPrint.templateFile, QStringLiteral("SupListBill.ndf"));
    EXPECT_EQ(main->lastPrint.caption, QStringLiteral("供应商欠款打印"));
    page->OnButtonHideZero();
    // The 9 handed in differs from the expected 1, so it can't pass for the stored choice.
    EXPECT_EQ(CSysBLL().GetSysSettingForint(main->m_db, QStringLiteral("HideSuppZeroMoney"), 9), 1);
}

// The second name belongs to a customer: names are shared by both sides, so a supplier may not
// take it either. The refusal is worded differently here than on the customers page.
TEST_F(SupplierPageTest, TheFormAndTheBoxSpeakOfSuppliers)
{
    struct Case {
        const char* name;
        QString tip;
    };
    const Case cases[] = {
        {"", QStringLiteral("供应商名称不能为空！")},
        {"老王五金", QStringLiteral("名称在客户或供应商资料中已经存在，请确认！")},
    };
    for (const Case& c : cases) {
        page->OnButtonNew();
        page->Form().name->setText(QString::fromUtf8(c.name));
        page->OnButtonSave();
        EXPECT_EQ(TipText(), c.tip) << c.name;
        page->Tip()->HideTooltip();
    }
    page->OnButtonCancel();
    const int row = RowOf(QStringLiteral("王氏批发"));
    ClickCell(C::kColDisable, row);
    EXPECT_EQ(TipText(), QStringLiteral("该供应商当前欠款金额不为零，不允许停用"));
    EXPECT_EQ(SSGetText(Grid(), C::kColDisable, row), QStringLiteral("0"));
}

// The mirror of the receipt test: paying 80 of the 200 owed to the supplier leaves 120, and the
// grid shows it without a search by the test.
TEST_F(SupplierPageTest, APaymentFromTheRowLowersThePayableUnderAnFkdCode)
{
    const int row = RowOf(QStringLiteral("王氏批发"));
    page->SetRecPayRunner([&](CRecPayDlg& dlg) {
        EXPECT_FALSE(dlg.m_bReceipt);
        EXPECT_EQ(dlg.m_strCaption, QStringLiteral("付款业务-新增"));
        EXPECT_EQ(dlg.m_strCompanyLabel, QStringLiteral("供应商名称："));
        EXPECT_EQ(dlg.m_strSummary, QStringLiteral("付订金/欠款"));
        dlg.m_strAmount = QStringLiteral("80");
        dlg.OnInitDialog();
        dlg.OnOK();
        return dlg.result();
    });
    ClickCell(C::kColPay, row);
    EXPECT_EQ(SSGetText(Grid(), C::kColAmount, row), QStringLiteral("120.00"));
    // The highest AccountID is the entry just stored. Its code starts with FKD, where a receipt's
    // starts with SKD.
    EXPECT_TRUE(main->m_db
                    .execScalarStr(QStringLiteral("SELECT AccountCode FROM Account WHERE CompanyName=? ORDER BY "
                                                  "AccountID DESC LIMIT 1;"),
                                   {QStringLiteral("王氏批发")})
                    .startsWith(QStringLiteral("FKD")));
}

TEST_F(SupplierPageTest, ButtonsKeepTheirPlacesAndAClickLeavesTheCellInTheRowNumber)
{
    // Taken before the rights are cut, as Open() below sets up the page anew.
    const int hideZeroLeft = page->Button(C::kIdHideZero)->x();
    EXPECT_EQ(page->Button(C::kIdNew)->geometry(), QRect(10, 44, 90, 25));
    // These two rights don't cover printing, so both print buttons go. Their neighbour must keep
    // its place and not close the gap.
    GrantOnly({QStringLiteral("1301"), QStringLiteral("1302")});
    Open(&PartnerPageSide::Suppliers());
    EXPECT_FALSE(page->Button(C::kIdPrint)->isVisible());
    EXPECT_FALSE(page->Button(C::kIdPreview)->isVisible());
    EXPECT_EQ(page->Button(C::kIdHideZero)->x(), hideZeroLeft);

    const int row = RowOf(QStringLiteral("王氏批发"));
    for (int col : {int(C::kColName), int(C::kColAmount)}) {
        ClickCell(col, row);
        // A click on a plain cell keeps the row but sends the active column back to 0, the row
        // number.
        EXPECT_EQ(ActiveCol(Grid()), 0) << col;
        EXPECT_EQ(ActiveRow(Grid()), row);
    }
    EXPECT_EQ(page->HighlightRow(), row);
    EXPECT_EQ(SSGetText(Grid(), C::kColAmount, row), QStringLiteral("200.00"));
    EXPECT_FALSE(page->FormVisible());

    // A refill leaves one row highlighted, the last, not the clicked one too.
    page->OnButtonSearch();
    // The supplier is the only one listed, so the last row is the empty one below it and the two
    // colours checked here come from different rows.
    const int last = SSGetMaxRows(Grid());
    COLORREF back = 0, fore = 0;
    SSGetColor(Grid(), C::kColName, row, &back, &fore);
    EXPECT_EQ(back, ListRowLook::kBack);
    SSGetColor(Grid(), C::kColName, last, &back, &fore);
    EXPECT_EQ(back, ListRowLook::kActiveBack);
}

// Uses the remark, the last edit before the buttons, to show that Enter saves from there. The form
// stays open because this was a new customer.
TEST_F(CustomerFormTest, EnterInAFormEditSaves)
{
    page->OnButtonNew();
    Type(QStringLiteral("回车保存"));
    QTest::keyClick(page->Form().remark, Qt::Key_Return);
    EXPECT_GT(Id(QStringLiteral("回车保存")), 0);
    EXPECT_TRUE(page->FormVisible());
}

// Needs no database and no page: the form is built on a bare widget and only its geometry is read.
TEST(PartnerFormPlaces, EachSideHasItsColumns)
{
    struct Case {
        const PartnerPageSide* side;
        QRect name, tel, opening, remark, save, cancel;
    };
    // The suppliers' left column starts 11 pixels further right, at 120 instead of 109, and its
    // name field is 12 narrower, so it ends at 543 instead of 544. The opening debt and the
    // buttons each move one pixel to the left.
    const Case cases[] = {
        {&PartnerPageSide::Customers(), QRect(109, 89, 435, 25), QRect(365, 124, 179, 25), QRect(629, 129, 178, 25),
         QRect(109, 229, 698, 25), QRect(677, 264, 60, 25), QRect(747, 264, 60, 25)},
        {&PartnerPageSide::Suppliers(), QRect(120, 89, 423, 25), QRect(376, 124, 167, 25), QRect(628, 129, 178, 25),
         QRect(120, 229, 686, 25), QRect(676, 264, 60, 25), QRect(746, 264, 60, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side->title.toStdString());
        // Declared before the form so that it outlives it, as the form is built on this widget.
        QWidget host;
        PartnerForm form(&host, *c.side, host.font(), 2);
        form.Place();
        EXPECT_EQ(form.name->geometry(), c.name);
        EXPECT_EQ(form.tel->geometry(), c.tel);
        EXPECT_EQ(form.initAmount->geometry(), c.opening);
        EXPECT_EQ(form.remark->geometry(), c.remark);
        EXPECT_EQ(form.save->geometry(), c.save);
        EXPECT_EQ(form.cancel->geometry(), c.cancel);
    }
}
