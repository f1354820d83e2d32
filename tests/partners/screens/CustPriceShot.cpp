// Screenshots of the special-price page: its list, and the entry of one
// customer's prices with three products chosen. The folder is the
// program's first argument.
#include "CustPriceFixture.h"

#include "CCustPriceDlg.h"
#include "CCustProdPriceDlg.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

class CustPriceScreens : public CustPriceFixture {
protected:
    void Save(const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(300);
        const QString folder = QCoreApplication::arguments().value(1, QDir::currentPath());
        ASSERT_TRUE(dlg->grab().save(QDir(folder).filePath(name)));
    }
};

TEST_F(CustPriceScreens, ListAndCustomerEntry)
{
    Open();
    SSSetActiveCell(listGrid, 0, 2);
    emit listGrid->Click(0, 2);
    Save(QStringLiteral("partners-custprice-list.png"));
    OpenEntry();
    entry->CustomerEdit()->SetText(QStringLiteral("老王五金"));
    SSSetActiveCell(entryGrid, CCustProdPriceDlg::kColName, 1);
    entry->OnProductsChosen(QStringLiteral("绿茶,绿茶,,0~红茶,红茶,,0~白茶,白茶,,0~"));
    Save(QStringLiteral("partners-custprice-entry.png"));
}

}  // namespace
