// The quick entry from the keyboard, on the stock-flow page as the operator
// meets it: keys go to whatever holds the focus (a cell, its open editor, a
// button), never to a handler called directly.
#include "CQuickBillDlg.h"
#include "CStockFlowDlg.h"
#include "CStockFlowListDlg.h"
#include "MsgBoxRecorder.h"
#include "QuickBillFixture.h"

#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using G = CQuickBillGrid;

class QuickEntryKeys : public QuickEntryFixture {
protected:
    void TearDown() override
    {
        page.reset();
        QuickEntryFixture::TearDown();
    }
    // The stock-flow page with its sale entry open on the first code cell.
    CQuickBillDlg& OpenSale()
    {
        page = std::make_unique<CStockFlowDlg>(*main);
        page->resize(1000, 600);
        page->show();
        QApplication::setActiveWindow(page.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        page->OnRecordSale();
        auto* sale = qobject_cast<CQuickBillDlg*>(page->CurrentChild());
        EXPECT_NE(sale, nullptr);
        grid = sale->Lines();
        QApplication::processEvents();
        return *sale;
    }
    // Keys as typed: letters and digits, '\r' Enter, '^' '<' '>' 'v' arrows,
    // '_' a pause in which the entered cell's text gets selected.
    void Keys(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << k;
            switch (*k) {
            case '\r': QTest::keyClick(target, Qt::Key_Return); break;
            case '^': QTest::keyClick(target, Qt::Key_Up); break;
            case 'v': QTest::keyClick(target, Qt::Key_Down); break;
            case '<': QTest::keyClick(target, Qt::Key_Left); break;
            case '>': QTest::keyClick(target, Qt::Key_Right); break;
            case '_': QTest::qWait(G::kSelectDelayMs * 3); break;
            default: QTest::keyClick(target, *k); break;
            }
            QApplication::processEvents();
        }
    }
    void Alt(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, Qt::AltModifier);
        QApplication::processEvents();
    }

    std::unique_ptr<CStockFlowDlg> page;
    MsgBoxRecorder boxes;
};

// Alt+S stores the lines wherever the cursor stands: a cell left as it is,
// a cell whose editor is open with a figure typed (which counts), and the
// save leaves no "s" in any cell.
TEST_F(QuickEntryKeys, AltSSavesFromAnyCellWithOrWithoutAnEditorOpen)
{
    const struct {
        const char* keys;
        const char* qty;
        const char* why;
    } cases[] = {
        {"C1\r^>>5\r", "5", "the price cell entered by Enter"},
        {"C1\r^>>5\r_", "5", "the price cell's editor opened by the pause, its text selected"},
        {"C1\r^>>5", "5", "the quantity's editor open with the 5 typed"},
        {"C1\r", "1", "the next line's empty code cell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CQuickBillDlg& sale = OpenSale();
        const int before = Sales();
        Keys(c.keys);
        Alt(Qt::Key_S);
        EXPECT_EQ(Sales(), before + 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBillItems WHERE ItemCount=%1 AND SaleID="
                                       "(SELECT max(SaleID) FROM SaleBills);")
                            .arg(QString::fromLatin1(c.qty))),
                  1);
        EXPECT_EQ(page->CurrentChild(), page->List()) << "back to the list";
        for (int line = 1; line <= 3; ++line)
            for (int col : {G::kColCode, G::kColName})
                EXPECT_TRUE(sale.Lines()->Cell(col, line).isEmpty()) << line << ',' << col;
        page.reset();
    }
}

}  // namespace

namespace {

TEST_F(QuickEntryKeys, AltSSavesFromThePartnerFieldWithoutTypingIntoIt)
{
    CQuickBillDlg& sale = OpenSale();
    const int before = Sales();
    const QString ofWang = QStringLiteral("SELECT count(*) FROM SaleBills WHERE CompanyName='老王';");
    const int wangs = Count(ofWang);
    Keys("C1\r");
    sale.OnDebtCheck();
    sale.PartnerEdit()->SetText(QStringLiteral("老王"));
    sale.PartnerEdit()->setFocus();
    QApplication::processEvents();
    Alt(Qt::Key_S);
    EXPECT_EQ(Sales(), before + 1);
    EXPECT_EQ(Count(ofWang), wangs + 1);
}

// 取消 (and Alt+C) with lines typed asks first; "取消" there keeps them, the
// cursor back in the lines. An empty bill goes at once.
TEST_F(QuickEntryKeys, CancellingTypedLinesAsksFirst)
{
    CQuickBillDlg& sale = OpenSale();
    Keys("C1\r");
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Alt+C" : "取消");
        boxes.shown.clear();
        boxes.answers = {MsgBox::ResultCancel};
        if (byKey)
            Alt(Qt::Key_C);
        else
            QTest::mouseClick(sale.CancelButton(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown.first().text, QStringLiteral("本单录入的货品还没有保存，确定要放弃吗？"));
        EXPECT_EQ(page->CurrentChild(), &sale);
        EXPECT_EQ(sale.Lines()->Cell(G::kColName, 1), QStringLiteral("可乐"));
        EXPECT_TRUE(sale.Lines()->Grid()->isAncestorOf(QApplication::focusWidget()));
    }
    boxes.shown.clear();
    Alt(Qt::Key_C);
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(page->CurrentChild(), page->List());
    EXPECT_EQ(sale.Lines()->CountNamedLines(), 0);

    page->OnRecordSale();
    QApplication::processEvents();
    boxes.shown.clear();
    Alt(Qt::Key_C);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(page->CurrentChild(), page->List());
}

}  // namespace
