// The delivery dialog's commands: confirming (checks, the two requests, the
// local updates and the sale bill) and the logistics companies.
#include "CTBDataSyncDlg.h"
#include "CTBDeliveryDlg.h"
#include "CTBDeliverySender.h"
#include "CTBSaleBillStep.h"

#include <CNetDataBLL.h>
#include <CQVMainServices.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSuperLog.h>
#include <SkinMsgBox.h>

namespace {

const QString kLoginAgain = QStringLiteral("很抱歉，由于您很长时间没有操作，需要重新登录!");
const QString kNoValidData = QStringLiteral("钧衡簿无法读取到有效的淘宝数据，请检查网络是否畅通");

// The control each check's tip points at.
int ControlOf(CTBDeliveryForm::Field field)
{
    using F = CTBDeliveryForm;
    using D = CTBDeliveryDlg;
    // Turns the field a failed check names into the control id whose widget gets the tip. There is
    // no case for the sender's district because CTBDeliveryForm::Field has no such member.
    switch (field) {
    case F::kSenderName: return D::kSenderName;
    case F::kSenderMobile: return D::kSenderMobile;
    case F::kSenderZip: return D::kSenderZip;
    case F::kSenderState: return D::kSenderState;
    case F::kSenderCity: return D::kSenderCity;
    case F::kSenderAddress: return D::kSenderAddress;
    case F::kReceiverName: return D::kReceiverName;
    case F::kReceiverMobile: return D::kReceiverMobile;
    case F::kReceiverZip: return D::kReceiverZip;
    case F::kReceiverState: return D::kReceiverState;
    case F::kReceiverCity: return D::kReceiverCity;
    case F::kReceiverDistrict: return D::kReceiverDistrict;
    case F::kReceiverAddress: return D::kReceiverAddress;
    case F::kCompany: return D::kCompany;
    case F::kWaybill: return D::kWaybill;
    case F::kNoField: break;
    }
    // Reached only for kNoField, which OnButtonOK() has already ruled out with none().
    return 0;
}

void ShowAnswer(const CTBDeliverySender::Answer& answer)
{
    // An answer can fail without a box. An unusable reply to the address update comes back as
    // {false, false}, so the dialog stays open and only the log tells of it.
    if (answer.box)
        SkinMsgBox(answer.title, answer.text, MsgBox::IconError, MsgBox::ButtonsOk);
}

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace

// Fills a fresh form and assigns it at the end, so nothing of an earlier attempt survives: a
// company or area that is not found this time leaves its code or id empty.
void CTBDeliveryDlg::ReadForm()
{
    CTBDeliveryForm f;
    f.tid = m_tid;
    f.receiverState = List(kReceiverState)->currentText();
    f.receiverCity = List(kReceiverCity)->currentText();
    f.receiverDistrict = List(kReceiverDistrict)->currentText();
    f.receiverAddress = Edit(kReceiverAddress)->text();
    f.receiverName = Edit(kReceiverName)->text();
    f.receiverMobile = Edit(kReceiverMobile)->text();
    f.receiverZip = Edit(kReceiverZip)->text();
    f.receiverPhone = m_receiverPhone;
    f.senderState = List(kSenderState)->currentText();
    f.senderCity = List(kSenderCity)->currentText();
    f.senderDistrict = List(kSenderDistrict)->currentText();
    f.senderAddress = Edit(kSenderAddress)->text();
    f.senderName = Edit(kSenderName)->text();
    f.senderMobile = Edit(kSenderMobile)->text();
    f.senderZip = Edit(kSenderZip)->text();
    f.senderPhone = m_senderPhone;
    if (List(kDeliveryForm)->currentText() == QString::fromUtf8(kVirtual))
        f.orderType = QString::fromLatin1(CTBDeliveryForm::kVirtualGoods);
    f.outerId = Edit(kWaybill)->text();
    f.companyName = List(kCompany)->currentText();

    // The company code and the area id have no control of their own; they are looked up from the
    // chosen names. MakeSafe() has to come after both lookups so that it converts these two texts
    // as well.
    CNetDataBLL net;
    QString err;
    CppSQLite3Query company = net.GetDeliveryComInfo(m_main.m_db, f.companyName, err);
    if (!company.isNull() && !company.eof())
        f.companyCode = company.getStringField(QStringLiteral("code"));
    company.finalize();
    CppSQLite3Query area = net.GetCityInfoByName(m_main.m_db, f.senderState, f.senderCity, f.senderDistrict, err);
    if (!area.isNull() && !area.eof())
        f.senderAreaId = area.getStringField(QStringLiteral("id"));
    area.finalize();
    f.MakeSafe();
    m_form = f;
}

void CTBDeliveryDlg::OnButtonOK()
{
    // Shipped already: only the bill is still to be made.
    if (m_shipped) {
        CreateSaleBill();
        return;
    }
    ReadForm();
    // Check() also changes m_form: for a virtual delivery it clears the company code and the
    // waybill number. It must therefore run before SendDelivery() reads the form.
    const CTBDeliveryForm::Fault fault = m_form.Check();
    if (!fault.none()) {
        QWidget* control = Control(ControlOf(fault.field));
        if (fault.field == CTBDeliveryForm::kWaybill && control)
            control->setFocus();
        ShowFieldTip(control, fault.tip);
        return;
    }
    if (!m_hub)
        return;
    if (!m_hub->CheckTBLogin()) {
        if (SkinMsgBox(StoreTexts::kTitle, StoreTexts::kLoginAgain, MsgBox::IconPass, MsgBox::ButtonsYesNo) ==
            MsgBox::ResultOk) {
            m_hub->ShowTBLogin(CTBDataSyncDlg::kShop);
            OnCancel();
        }
        return;
    }
    if (!SendDelivery())
        return;
    // The operation is recorded whether or not the bill was saved, since the shipment itself went
    // through. If the bill fails, the dialog stays open and the next press takes the m_shipped
    // branch above, which records nothing again.
    CreateSaleBill();
    m_main.AddOperateInfo(QString::fromLatin1(kOperation));
}

// Sends the address first and the delivery only when the address was taken. On entry m_shipped is
// false, because OnButtonOK() turns away an order already shipped.
bool CTBDeliveryDlg::SendDelivery()
{
    const CTBDeliverySender sender(CStoreProxy(), m_hub->Account());
    try {
        CTBDeliverySender::Answer answer;
        bool addressTaken = false;
        {
            // The inner block ends the wait cursor before ShowAnswer() can open a box.
            StoreWaitCursor wait;
            answer = sender.UpdateReceiverAddr(m_form);
            addressTaken = answer.ok;
            if (addressTaken)
                answer = sender.DeliveryGoods(m_form);
        }
        if (!answer.ok) {
            // A refusal of the address was logged by the sender already, so only a refused
            // delivery adds a line here.
            if (addressTaken)
                Log(QStringLiteral("Save 02:") + kNoValidData);
            ShowAnswer(answer);
            return false;
        }
        // Only a confirmed delivery marks the order shipped; a refused one
        // stays waiting and can be sent again.
        CNetDataBLL().UpdateTBBillState(m_main.m_db, m_tid);
        // Set before StoreDelivery(), so that an exception while storing cannot make the order
        // look unsent.
        m_shipped = true;
        StoreDelivery();
        return true;
    } catch (const std::exception&) {
        SkinMsgBox(StoreTexts::kTitle, StoreTexts::kUnreadable, MsgBox::IconError, MsgBox::ButtonsOk);
        Log(QStringLiteral("Save 01:") + kNoValidData);
        // False when a request threw, true when the exception came from StoreDelivery(); in that
        // case the caller still goes on to the sale bill.
        return m_shipped;
    }
}

// Stores the texts of m_form, the same ones that were sent, not what the controls hold by now. For
// a virtual delivery the company code and waybill number are therefore empty.
void CTBDeliveryDlg::StoreDelivery()
{
    // Failures here are logged by the library and do not stop the bill.
    CNetDataBLL net;
    const CTBDeliveryForm& f = m_form;
    net.UpdateSenderAddr(m_main.m_db, f.senderName, f.senderMobile, f.senderZip, f.senderState, f.senderCity,
                         f.senderDistrict, f.senderAddress);
    QString err;
    net.UpdateReceiverAddr(m_main.m_db, f.receiverName, f.receiverMobile, f.receiverZip, f.receiverState,
                           f.receiverCity, f.receiverDistrict, f.receiverAddress, f.companyCode, f.companyName,
                           f.outerId, f.tid, err);
}

// On failure the dialog stays open, so pressing OK again retries the bill alone.
bool CTBDeliveryDlg::CreateSaleBill()
{
    if (!CTBSaleBillStep::Run(m_main, m_tid))
        return false;
    accept();
    return true;
}

void CTBDeliveryDlg::OnRefreshCompanies()
{
    // A lapsed login ends this call in OnCancel(), hence the test of m_closed before the list is
    // touched. A fetch that brought nothing does not prevent the refill.
    UpdateLogisticsCompanies(true);
    if (!m_closed)
        FillCompanyList();
}

void CTBDeliveryDlg::UpdateLogisticsCompanies(bool replace)
{
    if (!m_hub)
        return;
    if (!m_hub->CheckTBLogin()) {
        if (SkinMsgBox(StoreTexts::kTitle, kLoginAgain, MsgBox::IconPass, MsgBox::ButtonsOk) == MsgBox::ResultOk)
            m_hub->ShowTBLogin(CTBDataSyncDlg::kShop);
        // Unlike OnButtonOK(), this closes the dialog whatever the box returned.
        OnCancel();
        return;
    }
    StoreWaitCursor wait;
    RefreshLogisticsCompanies(replace);
}

void CTBDeliveryDlg::RefreshLogisticsCompanies(bool replace)
{
    if (!m_hub)
        return;
    CNetDataBLL::Rows rows;
    // The fetch comes before any write: when it fails, the stored companies stay as they are, even
    // with replace set.
    if (!CTBDeliverySender(CStoreProxy(), m_hub->Account()).FetchCompanies(rows))
        return;
    CNetDataBLL net;
    QString err;
    const int stored = replace ? net.UpdateCompany(m_main.m_db, rows, int(rows.size()), err)
                               : net.InsertCompany(m_main.m_db, rows, int(rows.size()), err);
    // A negative result means failure, and err then serves as both title and text.
    if (stored < 0)
        SkinMsgBox(err, err, MsgBox::IconNotice, MsgBox::ButtonsOk);
}
