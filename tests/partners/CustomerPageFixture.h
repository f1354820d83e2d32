#pragma once
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "RecordingExportUi.h"
#include "SchemaFixture.h"

#include <QStringList>
#include <memory>

class CCustomerDlg;
class CSpreadGrid;
struct PartnerPageSide;

// A seeded shop (its built-in partners "零售客户", "批发客户" and
// "零散供应商") with three customers and one supplier, for the customers and
// suppliers pages; the page is made by Open() after a test has set rights
// or settings:
//
//   老王五金  customer, owes 300, telephone "0571-8888"
//   李记茶行  customer, owes nothing
//   张家小店  customer, owes -50 (paid in advance)
//   王氏批发  supplier, is owed 200
class CustomerPageFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The operator without administrator rights, holding these codes.
    void GrantOnly(const QStringList& rights);
    // The page on the side (null: customers), 900 x 560, shown.
    void Open(const PartnerPageSide* side = nullptr);
    // The partner names of the listed rows, top down.
    [[nodiscard]] QStringList ListedNames() const;
    [[nodiscard]] CSpreadGrid* Grid() const;
    [[nodiscard]] static int ActiveRow(const CSpreadGrid* grid);
    [[nodiscard]] static int ActiveCol(const CSpreadGrid* grid);
    // A customer with a telephone and an opening debt, stored by the business class.
    int AddCustomer(const QString& name, double opening, const QString& tel = {});
    // The grid row of a partner name; 0 when not listed.
    [[nodiscard]] int RowOf(const QString& name) const;
    // A real mouse click (or double click) on a grid cell.
    void ClickCell(int col, int row, bool twice = false);
    // The page's balloon tip while shown, else empty.
    [[nodiscard]] QString TipText() const;
    [[nodiscard]] int Field(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] double Amount(const QString& sql, const SqlParams& params = {});

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CCustomerDlg> page;
    MsgBoxRecorder boxes;
    RecordingExportUi exportUi;
};
