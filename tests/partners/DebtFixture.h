#pragma once
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "RecordingExportUi.h"
#include "SchemaFixture.h"

#include <QDateTime>
#include <memory>

class CRecContainerDlg;
class CRecDetailDlg;
class CRecReportDlg;
struct PartnerDebtSide;

// A shop worked by hand for the receivables pages, the clock on
// 2026-12-15, so the report opens on 2026-12-01 .. 2026-12-15:
//
//   甲商行  owes 100 from November, a December bill of 250, 80 received
//   乙商店  only a receipt of 60 in December
//   丙超市  a November bill of 40 paid off in November: nothing to list
//   丁百货  owes 50 from October, 20 received in December
//
// The container is made (and shown) by Open(), after a test has set the
// operator's rights or the money decimals.
class DebtFixture : public SchemaFixture {
protected:
    static inline const QDateTime kNow{QDate(2026, 12, 15), QTime(10, 30)};

    void SetUp() override;
    void TearDown() override;

    // The operator without administrator rights, holding these codes.
    void GrantOnly(const QStringList& rights);
    void Open();

    [[nodiscard]] CRecReportDlg* Report() const;
    [[nodiscard]] CRecDetailDlg* Ledger() const;
    // The report row of a partner name; 0 when not listed.
    [[nodiscard]] int RowOf(const QString& name) const;
    // The texts of grid columns from..to of one row, joined by "|".
    [[nodiscard]] static QString RowText(const class CSpreadGrid* grid, int row, int from, int to);
    // The ledger of the report row, as its 明细 button opens it.
    void OpenLedgerAt(int row);

    // The side Open() builds the container on; null: receivables.
    const PartnerDebtSide* side = nullptr;
    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CRecContainerDlg> container;
    MsgBoxRecorder boxes;
    RecordingExportUi exportUi;
};
