// The waybill list's commands: new, edit, delete, template editing and the
// print run of the checked waybills.
#include "CDBAdapter.h"
#include "CWaybillEditDlg.h"
#include "CWaybillListDlg.h"
#include "CWaybillTemplateDlg.h"
#include "WaybillListModel.h"
#include "WaybillMsgBox.h"

#include <QTableView>

#include <map>

namespace {

constexpr int kInformation = 96;
const QString kFallbackCourier = QStringLiteral("EMS");

void say(const QString& text) { ShowMsgBox(text, kInformation, 0); }

}  // namespace

int CWaybillListDlg::RunEditDialog(const QString& id, const QString& caption)
{
    CWaybillEditDlg dlg(this);
    dlg.Prepare(id, caption);
    return m_runEdit(dlg);
}

void CWaybillListDlg::OnDblclkList(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QString id = m_model->Row(row).id;
    RunEditDialog(id, QStringLiteral("快递单打印－修改"));
    LoadBillList();
    SelectRow(row);
    m_list->setFocus();
    ShowBillDetail(id);
}

void CWaybillListDlg::OnButtonNew()
{
    RunEditDialog(QStringLiteral("0"), QStringLiteral("快递单打印－新增"));
    LoadBillList();
}

void CWaybillListDlg::OnButtonDelete()
{
    CDBAdapter& store = CDBAdapter::GetInstance();
    int deleted = 0;
    for (const int row : m_model->CheckedRows()) {
        if (store.DeleteExpressBill(m_model->Text(row, WaybillListModel::ColId)) > 0)
            ++deleted;
    }
    if (deleted > 0)
        LoadBillList();
    else
        say(QStringLiteral("没有选择单据!"));
}

void CWaybillListDlg::OnButtonPrintEdit()
{
    if (m_currentCourier.isEmpty())
        m_currentCourier = kFallbackCourier;
    CWaybillTemplateDlg editor(CDBAdapter::GetInstance(), this);
    editor.SetCourier(m_currentCourier, CWaybillTemplateDlg::kEdit, 1);
    m_runEditor(editor);
}

void CWaybillListDlg::OnButtonBatchPrint()
{
    const std::vector<int> checked = m_model->CheckedRows();
    // One courier per run, and every bill must have one.
    QString runCourier;
    for (const int row : checked) {
        const QString courier = m_model->Text(row, WaybillListModel::ColCourier);
        if (courier.isEmpty()) {
            say(QStringLiteral("请设置默认的快递公司!"));
            return;
        }
        if (runCourier.isEmpty()) {
            runCourier = courier;
        } else if (courier != runCourier) {
            say(QStringLiteral("每一次批量打印时，不允许连打多个不同快递公司的单据!"));
            return;
        }
    }
    std::map<QString, std::vector<int>> runs;
    for (CppSQLite3Query q = CDBAdapter::GetInstance().GetNoteType(); !q.eof(); q.nextRow())
        runs[q.getStringField(QStringLiteral("FNoteTypeName"))];
    for (const int row : checked) {
        const QString& courier = m_model->Row(row).bill.GdsCompany;
        const auto run = runs.find(courier);
        if (run != runs.end())
            run->second.push_back(row);
        m_currentCourier = courier;
    }
    if (checked.empty()) {
        say(QStringLiteral("请选择需要打印的快递单！"));
        return;
    }
    for (const auto& [courier, rows] : runs) {
        if (!rows.empty())
            PrintCourier(courier, rows);
    }
    LoadBillList();
}

void CWaybillListDlg::PrintCourier(const QString& courier, const std::vector<int>& rows)
{
    CDBAdapter& store = CDBAdapter::GetInstance();
    // What an interrupted run left behind would print with these records.
    store.DeleteSysPrintData();
    int recordNo = 0;
    for (const int row : rows)
        store.InsertPrintData(m_model->Row(row).bill, ++recordNo);
    CWaybillTemplateDlg editor(store, this);
    editor.SetCourier(courier, CWaybillTemplateDlg::kPrint, recordNo);
    m_runEditor(editor);
    // The editor empties it as it closes, but not when it never opened.
    store.DeleteSysPrintData();
    // A bill counts as printed once it went to the printer, or into the
    // PDF that stands for the print without one; not before.
    if (!editor.Printed())
        return;
    for (const int row : rows)
        store.IncreasePrintCount(m_model->Row(row).id);
}
