// The waybill form's save: the fields read, made safe and checked in
// order, then the bill written through the store.
#include "CDBAdapter.h"
#include "CWaybillEditDlg.h"
#include "WaybillFields.h"
#include "WaybillMsgBox.h"

#include <CBalloonTip.h>
#include <CSkinEdit.h>
#include <CUtil.h>

#include <QComboBox>

namespace {

constexpr int kInformation = 96;
constexpr int kWarning = 64;
// The one city that passes without a district. The comparison is exact, so the city text has to
// carry the suffix 市 just as it stands here.
const QString kNoDistrictCity = QStringLiteral("东莞市");

}  // namespace

// Walks the field table and fills m_record through member pointers, so a field added to the table
// is read without a change here. A field marked Shown takes its text from its control; any other
// keeps what the record already held.
void CWaybillEditDlg::ReadControls()
{
    for (const WaybillFields::Field& f : WaybillFields::kFields) {
        QString& text = m_record.*(f.member);
        if (f.form == WaybillFields::OnForm::Shown) {
            const int id = FieldControl(f.member);
            // Edit(id) is tried first and a null result means the control is a combo box, so every
            // Shown field needs one of the two.
            text = Edit(id) ? Edit(id)->text() : Box(id)->currentText();
        }
        // A field that is neither Shown nor Kept is not read from a control but still goes through
        // GetSafeString.
        if (f.form != WaybillFields::OnForm::Kept)
            CUtil::GetSafeString(text);
    }
}

// Judges m_record, not the controls, so ReadControls has to run first. Only the first failing row
// is reported: with both the sender's name and address empty, the user is told of the name.
bool CWaybillEditDlg::Validate()
{
    const WaybillRecord& r = m_record;
    const struct {
        bool failed;
        const char* text;
        int id;
    } checks[] = {
        {r.SellerName.isEmpty(), "请填写发货人名称！", SellerName},
        {r.SellerPhone.isEmpty() && r.SellerMobile.isEmpty(), "请填写发货人手机号码！", SellerMobile},
        {r.SellerPostCode.isEmpty(), "请填写发货人邮政编码！", SellerPostCode},
        {r.FromState.isEmpty(), "请选择您所在的省！", FromState},
        {r.FromCity.isEmpty(), "请选择您所在的市！", FromCity},
        {r.FromDistrict.isEmpty() && r.FromCity != kNoDistrictCity, "请选择您所在的区！", FromDistrict},
        {r.SellerAddr.isEmpty(), "请填写您的详细地址！", SellerAddr},
        {r.BuyerName.isEmpty(), "请填写收货人名称！", BuyerName},
        {r.BuyerPhone.isEmpty() && r.BuyerMobile.isEmpty(), "请填写收货人手机号码！", BuyerMobile},
        {r.BuyerPostCode.isEmpty(), "请填写收货人邮政编码！", BuyerPostCode},
        {r.ToState.isEmpty(), "请选择收货人所在的省！", ToState},
        {r.ToCity.isEmpty(), "请选择收货人所在的市！", ToCity},
        {r.ToDistrict.isEmpty() && r.ToCity != kNoDistrictCity, "请选择收货人所在的区！", ToDistrict},
        {r.BuyerAddr.isEmpty(), "请填写收货人的详细地址！", BuyerAddr},
        {r.GdsCompany.isEmpty(), "请选择物流公司名称！", Courier},
    };
    for (const auto& c : checks) {
        if (c.failed) {
            Refuse(c.id, QString::fromUtf8(c.text));
            return false;
        }
    }
    return true;
}

// Puts the tip near the field's lower left corner: a field 22 high gets it at (10, 12), turned
// into screen coordinates.
void CWaybillEditDlg::Refuse(int id, const QString& text)
{
    QWidget* field = Control(id);
    m_tip->ShowHelpTooltip(field->mapToGlobal(QPoint(10, field->height() - 10)), text, id);
    field->setFocus();
}

// An m_id of "0" marks a new bill, which is inserted and leaves the form open for the next; any
// other id updates that bill and closes the form.
void CWaybillEditDlg::OnButtonSave()
{
    HidePicker();
    ReadControls();
    if (!Validate())
        return;
    CDBAdapter& store = CDBAdapter::GetInstance();
    if (m_id != QLatin1String("0")) {
        // A failed write keeps the form, so the changes are not lost.
        if (store.UpdateExpressBill(m_record, m_id) != 0) {
            ShowMsgBox(QStringLiteral("保存失败！"), kWarning, 0);
            return;
        }
        // Back to the new-bill mark before closing, so the form no longer points at the bill just
        // updated.
        m_id = QStringLiteral("0");
        accept();
        return;
    }
    if (store.InsertExpressBill(m_record) != 0) {
        ShowMsgBox(QStringLiteral("保存失败！"), kWarning, 0);
        return;
    }
    // The next bill most often goes from the same sender by the same courier.
    for (const int id : {SellerName, SellerMobile, SellerAddr, BuyerName, BuyerMobile, BuyerAddr, ExpressId})
        Edit(id)->clear();
    ShowMsgBox(QStringLiteral("保存成功！"), kInformation, 0);
}

void CWaybillEditDlg::OnButtonUpdateArea()
{
    // A result of zero or less ends quietly, and the form's choices stay as they are.
    if (CDBAdapter::GetInstance().UpdateAreaInfo() <= 0)
        return;
    ShowMsgBox(QStringLiteral("成功更新地址数据，如需更改地址，请重新选择下拉框选项!"), kInformation, 0);
    Initialise();
}
