/*
 * Passes a courier and a mode to the print designer through its public fields, then runs it.
 * SetCourier has to come before DoModal, which looks for the template under the file name stored
 * there.
 */
#include "CWaybillTemplateDlg.h"

#include "CDBAdapter.h"

#include <PrintNames.h>

#include <QFileInfo>

// The designer is built from m_binding and m_host, so both must stay declared before m_dlg.
CWaybillTemplateDlg::CWaybillTemplateDlg(CDBAdapter& store, QWidget* parent)
    : m_store(store), m_binding(store), m_dlg(std::make_unique<CPrintTemplateDlg>(m_binding, m_host, parent))
{
}

CWaybillTemplateDlg::~CWaybillTemplateDlg() = default;

void CWaybillTemplateDlg::SetCourier(const QString& courier, int mode, int records)
{
    m_dlg->m_strNoteTypeName = courier;
    m_dlg->m_strNoteFileName = m_store.GetNoteFileName(courier);
    m_dlg->m_nOpenMode = mode;
    const bool print = mode == kPrint;
    m_dlg->m_strCaption = courier + (print ? QStringLiteral("单打印") : QStringLiteral("单打印模板编辑"));
    m_dlg->m_nCopies = print ? records : 1;
    m_dlg->m_nEntryCount = 1;  // a waybill has no line items
    m_dlg->m_bSampleData = print ? 0 : 1;
}

int CWaybillTemplateDlg::DoModal()
{
    const QString folder = m_host.ProgramFolder();
    const QString file = m_dlg->m_strNoteFileName;
    const QString working = folder + PrintNames::kWorkingFolder + QLatin1Char('/') + file;
    const QString shipped = folder + PrintNames::kShippedFolder + QLatin1Char('/') + file;
    // A missing template is only logged; the designer is run all the same.
    if (file.isEmpty() || (!QFileInfo::exists(working) && !QFileInfo::exists(shipped)))
        m_host.Log(QStringLiteral("快递打印模板不存在!") + working);
    return m_dlg->DoModal();
}
