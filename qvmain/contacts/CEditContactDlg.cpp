/*
 * Collects group, name and mobile number of a contact and stores them as a new contact or as a
 * change to an existing one. m_nID decides the mode: 0 or less leads OnSave to SaveNew, a positive
 * ID to SaveEdit. The group edit is read-only and gets its text from the creator or from a picker,
 * opened by a click on the edit or by the drop button. Both save paths write inside a transaction
 * and commit on success, while Refuse shows a balloon and puts the focus on the field to correct.
 */
#include "CEditContactDlg.h"

#include "ContactDialogParts.h"
#include "ContactNames.h"

#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CProjectPickerDlg.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CppSQLite3Exception.h>
#include <ProgramFolder.h>
#include <ScopedTransaction.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

using namespace ContactNames;

CEditContactDlg::CEditContactDlg(QWidget* parent, CQVMainServices* main) : CSkinDlg(parent), m_main(main)
{
    setFixedSize(kWidth, kHeight);
    m_lblGroup = new CSkinLabel(QStringLiteral("分组："), this);
    m_lblName = new CSkinLabel(QStringLiteral("姓名："), this);
    m_lblMobile = new CSkinLabel(QStringLiteral("手机："), this);
    m_edGroup = new CSkinEdit(this);
    m_edGroup->setObjectName(QStringLiteral("ctl_2462"));
    m_edGroup->SetMaxChars(kMaxGroupChars);
    m_edGroup->setReadOnly(true);
    // The edit handles its own mouse events, so a filter is needed for a click on it to open the
    // group list.
    m_edGroup->installEventFilter(this);
    m_btnDrop = new CSkinBtn(this);
    m_btnDrop->setObjectName(QStringLiteral("ctl_1905"));
    const QString skin = ProgramFolder::path() + QStringLiteral("\\Skin2\\");
    m_btnDrop->SetBitmaps(skin + QStringLiteral("dropdown.bmp"), skin + QStringLiteral("dropdown_on.bmp"),
                          skin + QStringLiteral("dropdown_on.bmp"), skin + QStringLiteral("dropdown.bmp"));
    // An auto-default button would take Enter for itself; keyPressEvent decides by focus instead.
    m_btnDrop->setAutoDefault(false);
    m_edName = new CSkinEdit(this);
    m_edName->setObjectName(QStringLiteral("ctl_1189"));
    m_edName->SetMaxChars(kMaxNameChars);
    m_edMobile = new CSkinEdit(this);
    m_edMobile->setObjectName(QStringLiteral("ctl_1294"));
    m_edMobile->SetMaxChars(kMaxMobileChars);
    m_btnSave = new CSkinBtn(QStringLiteral("保存(&S)"), this);
    m_btnSave->setObjectName(QStringLiteral("ctl_1663"));
    m_btnCancel = new CSkinBtn(QStringLiteral("取消(&C)"), this);
    m_btnCancel->setObjectName(QStringLiteral("ctl_1535"));
    m_btnClose = new CSkinBtn(this);
    m_btnClose->setObjectName(QStringLiteral("ctl_1503"));
    ContactDialogParts::SkinCloseButton(m_btnClose);
    ContactDialogParts::SkinHeavyButton(m_btnSave);
    ContactDialogParts::SkinLightButton(m_btnCancel);
    if (m_main) {
        for (CSkinEdit* edit : {m_edGroup, m_edName, m_edMobile})
            edit->setFont(m_main->PageFont());
    }
    m_tip = new CBalloonTip(this);
    setTabOrder(m_edGroup, m_edName);
    setTabOrder(m_edName, m_edMobile);
    setTabOrder(m_edMobile, m_btnSave);
    setTabOrder(m_btnSave, m_btnCancel);
    connect(m_btnSave, &QPushButton::clicked, this, &CEditContactDlg::OnSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &CEditContactDlg::CloseCancelled);
    // Both ways out go through CloseCancelled rather than reject(), so the picker is disposed of
    // too.
    connect(m_btnClose, &QPushButton::clicked, this, &CEditContactDlg::CloseCancelled);
    connect(m_btnDrop, &QPushButton::clicked, this, &CEditContactDlg::OnDropGroups);
}

CEditContactDlg::~CEditContactDlg() = default;

void CEditContactDlg::showEvent(QShowEvent* event)
{
    CSkinDlg::showEvent(event);
    // Runs at the first show, when the creator has set the fields; a later show must not overwrite
    // typed texts.
    if (!m_initDone)
        OnInitDialog();
}

void CEditContactDlg::OnInitDialog()
{
    m_initDone = true;
    setWindowTitle(m_nID <= 0 ? QStringLiteral("通讯录－新增联系人") : QStringLiteral("通讯录－修改联系人"));
    m_edGroup->SetText(m_strGroup);
    m_edName->SetText(m_strName);
    m_edMobile->SetText(m_strMobile);
    // A new contact may go into any kind of group, customers and suppliers included; an edit gets
    // the narrower list.
    m_bAllGroups = m_nID <= 0;
    // The company type is looked up to decide whether the group may change. With no row or a
    // failed query the type stays 0.
    if (m_nID > 0 && m_main) {
        int type = 0;
        try {
            QString error;
            CppSQLite3Query q = CCustomerBLL().QueryCompanyByID(m_main->m_db, m_nID, error);
            if (!q.isNull() && !q.eof())
                type = q.getIntField(QStringLiteral("CompanyType"));
        } catch (const CppSQLite3Exception&) {
            type = 0;
        }
        // A customer or supplier stays in its own group.
        const bool partner = type == CCustomerBLL::kCustomer || type == CCustomerBLL::kSupplier;
        // Disabling the edit is enough to lock the group: OnDropGroups and eventFilter both ask
        // isEnabled() before they open the list.
        m_edGroup->setEnabled(!partner);
        m_btnDrop->setEnabled(!partner);
    }
    // After the show has settled, as the fields are filled.
    QTimer::singleShot(0, this, &CEditContactDlg::PlaceFocus);
}

// Puts the focus on the field most likely to be typed next, judged by the values the creator set
// and not by the edits. With a group but no name it is the name, with a name but no group the
// group, with both the mobile number. With neither, the focus stays where it is.
void CEditContactDlg::PlaceFocus()
{
    const bool group = !m_strGroup.isEmpty();
    const bool name = !m_strName.isEmpty();
    if (!group && name)
        m_edGroup->setFocus();
    else if (group && !name)
        m_edName->setFocus();
    else if (group && name)
        m_edMobile->setFocus();
}

void CEditContactDlg::OnDropGroups()
{
    if (!m_main || !m_edGroup->isEnabled())
        return;
    QList<CPickerItem> items;
    try {
        // The groups are read anew at each opening, so one added meanwhile shows up. The last
        // argument is 1 for all kinds and 0 for the narrower list.
        CppSQLite3Query q = CCustomerBLL().GetContactGroup(m_main->m_db, QString(), m_bAllGroups ? 1 : 0);
        for (; !q.isNull() && !q.eof(); q.nextRow())
            items.append({q.getIntField(QStringLiteral("ProjectID")), q.getStringField(QStringLiteral("ProjectName")),
                          q.getStringField(QStringLiteral("SearchCode"))});
    } catch (const CppSQLite3Exception& e) {
        Refuse(m_edGroup, e.errorMessage(), false);
        return;
    }
    // A list shown earlier is taken down rather than left standing with old rows.
    if (items.isEmpty()) {
        HidePicker();
        return;
    }
    // Built at the first use and kept, so ItemChosen is connected once per picker. Choosing a
    // group moves the focus on to the name.
    if (!m_picker) {
        m_picker = new CProjectPickerDlg(this);
        connect(m_picker, &CProjectPickerDlg::ItemChosen, this, [this](QWidget*) { m_edName->setFocus(); });
    }
    m_picker->ShowAt(m_edGroup, items, true, true);
    m_picker->setFocus();
}

// m_picker is a QPointer and turns null once the picker is deleted, so this holds before the first
// opening and after CloseCancelled.
bool CEditContactDlg::PickerShown() const
{
    return m_picker && m_picker->isVisible();
}

void CEditContactDlg::HidePicker()
{
    if (m_picker)
        m_picker->HidePopup();
}

void CEditContactDlg::CloseCancelled()
{
    // deleteLater() waits for the event loop, so the picker is not destroyed in the middle of one
    // of its own events.
    if (m_picker)
        m_picker->deleteLater();
    reject();
}

void CEditContactDlg::OnSave()
{
    if (!m_main)
        return;
    // The list opens at the group edit and could cover the fields and balloons below it.
    HidePicker();
    // Each text is made SQL-safe and then trimmed, so a field holding just blanks counts as empty.
    // The checks go from top to bottom and stop at the first empty field.
    const QString group = Safe(m_edGroup->text()).trimmed();
    const QString name = Safe(m_edName->text()).trimmed();
    const QString mobile = Safe(m_edMobile->text()).trimmed();
    if (group.isEmpty()) {
        Refuse(m_edGroup, QStringLiteral("组名不能为空！"), false);
        return;
    }
    if (name.isEmpty()) {
        Refuse(m_edName, QStringLiteral("姓名不可以为空！"), false);
        return;
    }
    if (mobile.isEmpty()) {
        Refuse(m_edMobile, QStringLiteral("手机号码不可以为空！"), false);
        return;
    }
    if (m_nID <= 0)
        SaveNew(group, name, mobile);
    else
        SaveEdit(group, name, mobile);
}

// Stores a new contact in one of two ways. For the customers' or suppliers' group it becomes a
// company record of that type, after a search for the name; for other groups AddContacts does both
// the check and the insert. Needs a non-null m_main, which OnSave has tested.
void CEditContactDlg::SaveNew(const QString& group, const QString& name, const QString& mobile)
{
    CppSQLite3DB& db = m_main->m_db;
    CCustomerBLL customers;
    try {
        ScopedTransaction tx(db);
        if (group != kCustomers && group != kSuppliers) {
            const int result = customers.AddContacts(db, group, name, mobile);
            // A positive answer means the name is already in use; the transaction ends before the
            // balloon appears.
            if (result > 0) {
                tx.rollback();
                Refuse(m_edName, QStringLiteral("您增加的联系人已经存在，请重新输入姓名！"), true);
                return;
            }
            if (result < 0)
                return;
        } else {
            QString error;
            CppSQLite3Query found = customers.QueryCompanyByName(db, name, error);
            if (!found.isNull() && !found.eof()) {
                // The query is finished before the rollback, so no open read reaches across the
                // end of the transaction.
                found.finalize();
                tx.rollback();
                Refuse(m_edName, QStringLiteral("您增加的联系人已经在客户或者供应商中存在，请重新输入姓名！"), true);
                return;
            }
            // Likewise closed before the insert and the commit that follow.
            found.finalize();
            const int type = group == kCustomers ? CCustomerBLL::kCustomer : CCustomerBLL::kSupplier;
            const int id = customers.InsertCompany(db, name, QString(), QString(), QString(), mobile, QString(),
                                                   QString(), QString(), QString(), QString(), QStringLiteral("0"),
                                                   QString(), 0, type, error);
            // A negative ID is a failed insert, and the balloon shows the reason InsertCompany
            // left in error.
            if (id < 0) {
                tx.rollback();
                Refuse(m_edName, error, false);
                return;
            }
        }
        tx.commit();
    } catch (const CppSQLite3Exception&) {
        // Rolled back by the unit; the typed texts stay for another try.
        return;
    }
    // The group stays filled, so the next contact goes to the same one without choosing again.
    // ContactAdded comes after the commit, so a slot that reads the contacts finds the new one.
    m_edName->clear();
    m_edMobile->clear();
    m_edName->setFocus();
    emit ContactAdded();
}

// Updates the contact m_nID. The result is judged after the try block, when the transaction is
// over, and an exception is turned into -1 to share the path of a failed update.
void CEditContactDlg::SaveEdit(const QString& group, const QString& name, const QString& mobile)
{
    CppSQLite3DB& db = m_main->m_db;
    int result = -1;
    try {
        ScopedTransaction tx(db);
        result = CCustomerBLL().UpdateContactByID(db, group, name, mobile, m_nID);
        // 0 means stored; 1, a name already in use, and other answers leave without a commit.
        if (result == 0)
            tx.commit();
    } catch (const CppSQLite3Exception&) {
        result = -1;
    }
    if (result == 1) {
        Refuse(m_edName, QStringLiteral("您修改的联系人已经存在，请重新输入姓名！"), true);
        return;
    }
    if (result != 0) {
        // Nothing was stored: the dialog stays with the typed texts.
        Refuse(m_edName, QStringLiteral("修改失败！"), false);
        return;
    }
    // The m_str fields still hold the creator's values and are not updated, so this must compare
    // before anything resets them. Changing just the mobile number is enough for true.
    m_bChanged = group != m_strGroup || name != m_strName || mobile != m_strMobile;
    // The ID is gone after a successful edit, so a caller that needs it must keep its own copy.
    m_nID = 0;
    m_edName->clear();
    m_edMobile->clear();
    accept();
}

// selectAll is used for a name already taken, so that typing replaces it; the other refusals leave
// the text unselected.
void CEditContactDlg::Refuse(CSkinEdit* field, const QString& text, bool selectAll)
{
    ContactDialogParts::TipAtField(m_tip, field, text);
    field->setFocus();
    if (selectAll)
        field->selectAll();
}

// Watches the group edit. Both cases return false, so the edit still gets the click or the wheel
// turn; the filter just opens the list or hands it the focus first.
bool CEditContactDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edGroup && event->type() == QEvent::MouseButtonPress && m_edGroup->isEnabled()) {
        OnDropGroups();
        return false;
    }
    if (watched == m_edGroup && event->type() == QEvent::Wheel && PickerShown()) {
        m_picker->setFocus();
        return false;
    }
    return CSkinDlg::eventFilter(watched, event);
}

// Enter acts by focus: it cancels on cancel or close, opens the list on the drop button, takes the
// selected group while the list is open under the group edit, and saves elsewhere.
void CEditContactDlg::keyPressEvent(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focus == m_btnCancel || focus == m_btnClose) {
            CloseCancelled();
        } else if (focus == m_btnDrop) {
            OnDropGroups();
        } else if (focus == m_edGroup && PickerShown()) {
            m_picker->CommitSelectedRows();
        } else {
            OnSave();
        }
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (focus == m_edGroup && PickerShown()) {
            // The focus stays in the group edit while the arrow keys move through the open list.
            QApplication::sendEvent(m_picker->List(), event);
            return;
        }
        break;
    // Escape stops here, before QDialog could close the dialog with it.
    case Qt::Key_Escape:
        return;
    default:
        break;
    }
    CSkinDlg::keyPressEvent(event);
}

// A click on the dialog's bare ground closes the group list, as a popup would.
void CEditContactDlg::mousePressEvent(QMouseEvent* event)
{
    HidePicker();
    CSkinDlg::mousePressEvent(event);
}

// The drop button sits flush against the group edit and ends level with the fields below. At width
// 320 the edit runs from 68 to 278, the button from 278 to 298, and the name edit from 68 to 298.
void CEditContactDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_btnClose->setGeometry(w - 39, 0, 39, 24);
    m_lblGroup->setGeometry(FromLTRB(20, 45, 66, 67));
    m_edGroup->setGeometry(FromLTRB(68, 45, w - 42, 67));
    m_btnDrop->setGeometry(FromLTRB(w - 42, 45, w - 22, 67));
    m_lblName->setGeometry(FromLTRB(20, 77, 66, 99));
    m_edName->setGeometry(FromLTRB(68, 77, w - 22, 99));
    m_lblMobile->setGeometry(FromLTRB(20, 109, 66, 131));
    m_edMobile->setGeometry(FromLTRB(68, 109, w - 22, 131));
    m_btnCancel->setGeometry(FromLTRB(w - 87, h - 35, w - 10, h - 10));
    m_btnSave->setGeometry(FromLTRB(w - 174, h - 35, w - 97, h - 10));
}
