// The waybill form's area boxes and the pop-up of saved persons.
#include "CDBAdapter.h"
#include "CWaybillEditDlg.h"

#include <CPickListBase.h>
#include <CProjectPickerDlg.h>
#include <CSkinEdit.h>
#include <CUtil.h>
#include <CppSQLite3Exception.h>

#include <QComboBox>

namespace {

// A province box, its city box and its district box have consecutive ids.
bool isState(int id) { return id == CWaybillEditDlg::FromState || id == CWaybillEditDlg::ToState; }

}  // namespace

// Fills the provinces, then lets the first one fill its cities and districts, so all six boxes
// agree from the start.
void CWaybillEditDlg::InitAreaCombos()
{
    for (const int state : {ToState, FromState}) {
        FillAreaCombo(state, QString());
        OnSelchangeState(state);
    }
}

void CWaybillEditDlg::FillAreaCombo(int boxId, const QString& parentName)
{
    QComboBox* box = Box(boxId);
    box->clear();
    // Without a province (city) there are no cities (districts): the store
    // would answer the provinces for an empty name.
    if (!isState(boxId) && parentName.isEmpty())
        return;
    try {
        CppSQLite3Query q = CDBAdapter::GetInstance().GetCityInfo(parentName);
        for (; !q.eof(); q.nextRow())
            box->addItem(q.getStringField(QStringLiteral("name")));
    } catch (const CppSQLite3Exception&) {
        // Rows added before the failure are dropped, so a box shows a whole list or none.
        box->clear();
    }
    // An empty box gets index -1 and an empty currentText, which in turn empties the box below it.
    // Setting the index does not emit activated, so callers refill the lower boxes themselves.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

// The consecutive ids carry the cascade: FromState 1088 fills FromCity 1089, which fills
// FromDistrict 1090.
void CWaybillEditDlg::OnSelchangeState(int stateId)
{
    FillAreaCombo(stateId + 1, Box(stateId)->currentText());
    OnSelchangeCity(stateId + 1);
}

void CWaybillEditDlg::OnSelchangeCity(int cityId) { FillAreaCombo(cityId + 1, Box(cityId)->currentText()); }

void CWaybillEditDlg::SelectArea(int boxId, const QString& name)
{
    QString safe = name;
    CUtil::GetSafeString(safe);
    QComboBox* box = Box(boxId);
    for (int i = 0; i < box->count(); ++i) {
        // A prefix is enough, so a stored "广东" finds "广东省". An empty name matches every entry and
        // so selects the first.
        if (box->itemText(i).startsWith(safe)) {
            box->setCurrentIndex(i);
            return;
        }
    }
}

// The order matters: a city can be selected only after its province has filled the city box, and a
// district only after its city. A name that is not listed leaves the first entry, and the boxes
// below follow that one.
void CWaybillEditDlg::ShowAreas(int stateId, const QString& state, const QString& city, const QString& district)
{
    SelectArea(stateId, state);
    OnSelchangeState(stateId);
    SelectArea(stateId + 1, city);
    OnSelchangeCity(stateId + 1);
    SelectArea(stateId + 2, district);
}

void CWaybillEditDlg::ShowContactPopup(const QString& text, int type)
{
    CSkinEdit* edit = Edit(type == kSender ? SellerName : BuyerName);
    QList<CPickerItem> items;
    try {
        CppSQLite3Query q = CDBAdapter::GetInstance().GetExpressUserByNameType(text, type);
        for (; !q.eof(); q.nextRow())
            items.append({q.getIntField(QStringLiteral("ID")), q.getStringField(QStringLiteral("Name")), QString()});
    } catch (const CppSQLite3Exception&) {
        // A failed query is treated like no match, which hides the pop-up.
        items.clear();
    }
    // One picker serves both name edits. m_picker is a QPointer, so after the picker is deleted
    // the next call makes a new one.
    if (!m_picker) {
        m_picker = new CProjectPickerDlg(this);
        m_picker->SetAfterEnter(&CAnchoredPopup::FocusNextField);
        connect(m_picker, &CProjectPickerDlg::ItemChosen, this, [this](QWidget* anchor) {
            CPickListBase::FocusAndSelectAll(anchor);
            // The side is taken from the anchor, not from type: the connection is made once, and a
            // captured type would stay that of the first call.
            OnSelectExpressUser(anchor == Control(SellerName) ? SellerName : BuyerName);
        });
    }
    if (items.isEmpty())
        HidePicker();
    else
        m_picker->ShowAt(edit, items, true, true);
    // Focus goes back to the name edit so that typing can go on while the list is shown.
    edit->setFocus();
}

// Looks the person up by the name now in the edit, not by the ID of the picked item. Of several
// rows only the first is used; with no row the form stays unchanged. Any id other than SellerName
// counts as the receiver.
void CWaybillEditDlg::OnSelectExpressUser(int editId)
{
    const bool sender = editId == SellerName;
    const QString name = Edit(editId)->text();
    try {
        CppSQLite3Query q = CDBAdapter::GetInstance().GetExpressUserByName(name, sender ? kSender : kReceiver);
        if (q.eof())
            return;
        // Telephone and company stay as the user has them.
        Edit(sender ? SellerMobile : BuyerMobile)->setText(q.getStringField(QStringLiteral("Mobile")));
        Edit(sender ? SellerPostCode : BuyerPostCode)->setText(q.getStringField(QStringLiteral("PostCode")));
        Edit(sender ? SellerAddr : BuyerAddr)->setText(q.getStringField(QStringLiteral("Address")));
        ShowAreas(sender ? FromState : ToState, q.getStringField(QStringLiteral("State")),
                  q.getStringField(QStringLiteral("City")), q.getStringField(QStringLiteral("District")));
    } catch (const CppSQLite3Exception&) {
        return;
    }
}
