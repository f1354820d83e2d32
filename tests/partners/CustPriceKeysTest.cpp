// The per-customer special-price entry from the keyboard: every key goes
// to whatever holds the focus, as the operator types.
#include "CustPriceFixture.h"

#include "CBalloonTip.h"
#include "CCompanyPickerDlg.h"
#include "CCustPriceDlg.h"
#include "CCustProdPriceDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

using E = CCustProdPriceDlg;

class CustPriceKeys : public CustPriceFixture {
protected:
    // Keys where the focus is: Latin letters and digits, '\r' Enter, '\t'
    // Tab, '~' Escape; other text as an input method commits it.
    void Keys(const QString& keys)
    {
        for (const QChar c : keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            switch (c.unicode()) {
            case '\r': Key(target, Qt::Key_Return); break;
            case '\t': Key(target, Qt::Key_Tab); break;
            case '~': Key(target, Qt::Key_Escape); break;
            default: Type(target, QString(c)); break;
            }
            QApplication::processEvents();
        }
    }
    [[nodiscard]] QPoint Active() const
    {
        int col = 0;
        int row = 0;
        SSGetActiveCell(entryGrid, &col, &row);
        return {col, row};
    }
    [[nodiscard]] bool InGrid() const { return entryGrid->isAncestorOf(QApplication::focusWidget()); }
};

// Enter on the customer in the list takes it and goes on into the grid, as
// Tab after a customer clicked in the list does.
TEST_F(CustPriceKeys, TheCustomerTakenFromTheListByEnterOrTabLeadsIntoTheGrid)
{
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "click, Tab");
        main->m_bIsProdCode = 1;
        OpenEntry();
        entry->CustomerEdit()->setFocus();
        QApplication::processEvents();
        Keys(QStringLiteral("李记"));
        ASSERT_NE(entry->CustomerList(), nullptr);
        ASSERT_TRUE(entry->CustomerList()->isVisible());
        if (byEnter) {
            Keys(QStringLiteral("\r"));
        } else {
            ASSERT_TRUE(entry->CustomerList()->CommitSelection());
            EXPECT_EQ(QApplication::focusWidget(), entry->CustomerEdit());
            Keys(QStringLiteral("\t"));
        }
        EXPECT_EQ(entry->CustomerEdit()->text(), QStringLiteral("李记茶行"));
        EXPECT_FALSE(entry->CustomerList()->isVisible());
        EXPECT_TRUE(InGrid());
        EXPECT_EQ(Active(), QPoint(E::kColCode, 1));
    }
    // The whole row by the keys: code, Enter, the price typed over.
    Keys(QStringLiteral("T2\r"));
    EXPECT_EQ(Active(), QPoint(E::kColPrice, 1));
    Keys(QStringLiteral("28\r"));
    EXPECT_EQ(EntryCell(E::kColName, 1), QStringLiteral("红茶"));
    EXPECT_EQ(EntryCell(E::kColPrice, 1), QStringLiteral("28.00"));
    EXPECT_EQ(Active(), QPoint(E::kColCode, 2));
}

TEST_F(CustPriceKeys, EnterOnATakenCodeMovesToThePriceAndOnAnUnknownOneStaysForTheName)
{
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "known" : "unknown");
        main->m_bIsProdCode = 1;
        OpenEntry();
        entry->CustomerEdit()->SetText(QStringLiteral("李记茶行"));
        SSSetActiveCell(entryGrid, E::kColCode, 1);
        entryGrid->setFocus();
        QApplication::processEvents();
        Keys(known ? QStringLiteral("T3\r") : QStringLiteral("X9\r"));
        EXPECT_EQ(Active(), known ? QPoint(E::kColPrice, 1) : QPoint(E::kColName, 1));
        EXPECT_EQ(EntryCell(E::kColPrice, 1), known ? QStringLiteral("22.00") : QStringLiteral("0.00"));
        EXPECT_FALSE(entryGrid->view().isEditing()) << "the next key replaces, it does not add";
    }
}

// Escape puts back what the cell held before its editor opened; the name
// of a row is never lost to a figure typed over it.
TEST_F(CustPriceKeys, EscapeUndoesTheEditOfACell)
{
    OpenEntry();
    entry->CustomerEdit()->SetText(QStringLiteral("李记茶行"));
    EnterText(E::kColName, 1, QStringLiteral("绿茶"));
    ASSERT_EQ(EntryCell(E::kColPrice, 1), QStringLiteral("9.00"));
    for (const int col : {int(E::kColName), int(E::kColPrice)}) {
        SCOPED_TRACE(col);
        const QString before = EntryCell(col, 1);
        SSSetActiveCell(entryGrid, col, 1);
        entryGrid->setFocus();
        QApplication::processEvents();
        Keys(QStringLiteral("28"));
        ASSERT_TRUE(entryGrid->view().isEditing());
        Keys(QStringLiteral("~"));
        EXPECT_FALSE(entryGrid->view().isEditing());
        EXPECT_EQ(EntryCell(col, 1), before);
        EXPECT_TRUE(InGrid());
        EXPECT_EQ(Active(), QPoint(col, 1));
    }
    EXPECT_EQ(EntryCell(E::kColProductID, 1).isEmpty(), false);
}

TEST_F(CustPriceKeys, ASaveSaysThatItSaved)
{
    OpenEntry();
    entry->CustomerEdit()->SetText(QStringLiteral("李记茶行"));
    EnterText(E::kColName, 1, QStringLiteral("红茶"));
    EnterText(E::kColName, 2, QStringLiteral("白茶"));
    QTest::mouseClick(entry->SaveButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Prices(QStringLiteral("李记茶行"), QStringLiteral("白茶")), 1);
    ASSERT_TRUE(entry->Tip().IsShown());
    EXPECT_EQ(entry->Tip().Text(), QStringLiteral("已保存李记茶行的2个大客户批发价"));
    EXPECT_TRUE(EntryCell(E::kColName, 1).isEmpty());
}

}  // namespace
