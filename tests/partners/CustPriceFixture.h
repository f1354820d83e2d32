#pragma once
#include "PartnersFixture.h"

#include <QPoint>
#include <QString>
#include <memory>

class CCustPriceDlg;
class CCustPriceListDlg;
class CCustProdPriceDlg;
class CSpreadGrid;

// The special-price page over the partners' shop with four teas and five
// special prices, one day apart (listed newest first as below):
//
//   老王五金  花茶  24     (newest)
//   李记茶行  花茶  22
//   李记茶行  绿茶   9
//   老王五金  红茶  15
//   老王五金  绿茶   8.5   (oldest)
//
//   product  code  retail  wholesale
//   绿茶     T1    12      10
//   红茶     T2    20      16
//   花茶     T3    30      25
//   白茶     T4    40      35
class CustPriceFixture : public PartnersFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page shown and active, 900 x 600; settings and rights as the test
    // set them before.
    void Open();
    // The per-customer entry by 按客户新增.
    void OpenEntry();
    // A special price stored through the library, then given that date.
    void AddPrice(const QString& customer, const QString& product, const QString& price, const QString& date);
    [[nodiscard]] int Prices(const QString& customer, const QString& product);
    [[nodiscard]] QString ListCell(int col, int row) const;
    [[nodiscard]] QString EntryCell(int col, int row) const;
    // Types the text into the entry's cell over what it held and leaves
    // the cell with Tab.
    void EnterText(int col, int row, const QString& text);
    void ClickEntryCell(int col, int row);
    // The screen point of an entry cell's right edge and top plus offsets.
    [[nodiscard]] QPoint AtEntryCell(int col, int row, int dx, int dy) const;
    // Operator rights instead of the administrator's.
    void SetRights(const QStringList& rights);

    std::unique_ptr<CCustPriceDlg> dlg;
    CCustPriceListDlg* list = nullptr;
    CSpreadGrid* listGrid = nullptr;
    CCustProdPriceDlg* entry = nullptr;
    CSpreadGrid* entryGrid = nullptr;
};
