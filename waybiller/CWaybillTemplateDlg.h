#pragma once
#include "WaybillPrintBinding.h"

#include <CPrintTemplateDlg.h>

#include <QString>
#include <memory>

class CDBAdapter;

// The template editor and printer of one courier's waybills: the program's
// print designer bound to printdata.db. Edit mode shows the courier's
// sample values; print mode prints records 1..n of SysPrintData, one waybill
// each, and closes. Closing always empties SysPrintData.
//
//   CWaybillTemplateDlg dlg(CDBAdapter::GetInstance());
//   dlg.SetCourier("EMS", kPrint, 3);
//   dlg.DoModal();
//   if (dlg.Printed()) ...
class CWaybillTemplateDlg {
public:
    static constexpr int kEdit = 1;
    static constexpr int kPrint = 2;

    explicit CWaybillTemplateDlg(CDBAdapter& store, QWidget* parent = nullptr);
    ~CWaybillTemplateDlg();

    // The courier, its template file from the store, the caption, the mode
    // and the number of records (edit mode always shows one sample record).
    void SetCourier(const QString& courier, int mode, int records = 1);
    int DoModal();
    // The print run ended with at least one waybill on a printer or, where
    // there is none, in the PDF file the user saved. The caller counts
    // bills only then; a cancelled save counts none.
    [[nodiscard]] bool Printed() const { return m_dlg->m_nNotesPrinted > 0; }

    [[nodiscard]] CPrintTemplateDlg& Designer() const { return *m_dlg; }

private:
    CDBAdapter& m_store;
    WaybillPrintBinding m_binding;
    WaybillTemplateHost m_host;
    std::unique_ptr<CPrintTemplateDlg> m_dlg;
};
