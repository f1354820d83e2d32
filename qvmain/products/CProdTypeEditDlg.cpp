/*
 * Adds a category to the product category tree, or renames and moves one, through the CBaseBLL
 * calls on the main window's database. The first show runs OnInitDialog, which fills the parent
 * list, selects the parent and has OnSelChangeParent turn the choice into m_nParentID. OnOK then
 * inserts or updates with that ID and accepts once the write has succeeded. Whether m_strTypeName
 * is empty decides between adding and changing, both for the title and for the save, so it must be
 * set before the first show.
 */
#include "CProdTypeEditDlg.h"

#include "ProductNames.h"
#include "StyleSizeSkin.h"

#include <CBalloonTip.h>
#include <CBaseBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>
#include <ProgramFolder.h>
#include <SkinMsgBox.h>
#include <SplitString.h>

#include <QKeyEvent>

namespace {

// Takes its text by value because GetSafeString changes its argument in place; the caller's string
// stays as it was.
QString Safe(QString text)
{
    CSysBLL::GetSafeString(text);
    return text;
}

// Takes four separate file names, so that one button can mix faces from different sets, as the
// cancel button does.
void SkinButton(CSkinBtn* button, const QString& normal, const QString& hover, const QString& pressed,
                const QString& disabled)
{
    const QString dir = ProgramFolder::path() + QStringLiteral("\\Skin2\\dialog\\");
    button->SetBitmaps(dir + normal, dir + hover, dir + pressed, dir + disabled);
    // Enter is the dialog's to decide (keyPressEvent).
    button->setAutoDefault(false);
    button->setDefault(false);
}

}  // namespace

// Reads nothing from the database yet, because the creator fills the public members after
// construction. m_main can still be null when g_pMainDlg is null too; the methods that reach the
// database directly test for that or, like SaveParentID, rely on their caller's test.
CProdTypeEditDlg::CProdTypeEditDlg(QWidget* parent, CQVMainServices* main)
    : CSkinDlg(parent), m_main(main ? main : g_pMainDlg)
{
    setFixedSize(kWidth, kHeight);
    m_lblParent = new CSkinLabel(QStringLiteral("上级类别："), this);
    m_lblParent->setObjectName(QStringLiteral("ctl_1532"));
    m_cbParent = new CSkinComboBox(this);
    m_cbParent->setObjectName(QStringLiteral("ctl_1268"));
    m_lblName = new CSkinLabel(QStringLiteral("货品类别："), this);
    m_lblName->setObjectName(QStringLiteral("ctl_1379"));
    m_edName = new CSkinEdit(this);
    m_edName->setObjectName(QStringLiteral("ctl_1292"));
    m_edName->SetMaxChars(kMaxNameChars);
    m_btnOK = new CSkinBtn(QStringLiteral("保存关闭(&O)"), this);
    m_btnOK->setObjectName(QStringLiteral("ctl_IDOK"));
    m_btnCancel = new CSkinBtn(QStringLiteral("取  消(&C)"), this);
    m_btnCancel->setObjectName(QStringLiteral("ctl_IDCANCEL"));
    m_btnClose = new CSkinBtn(this);
    m_btnClose->setObjectName(QStringLiteral("ctl_1194"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    SetSkinButtonImages(m_btnClose, QStringLiteral("dialog"), QStringLiteral("btn_close"));
    SetSkinButtonImages(m_btnOK, QStringLiteral("dialog"), QStringLiteral("btn_l"));
    // Disabled, the cancel button shows the OK button's face.
    SkinButton(m_btnCancel, QStringLiteral("btn_h_normal.bmp"), QStringLiteral("btn_h_on.bmp"),
               QStringLiteral("btn_h_press.bmp"), QStringLiteral("btn_l_normal.bmp"));
    const QString skin = ProgramFolder::path() + QStringLiteral("\\Skin2\\");
    m_cbParent->SetArrowBitmaps(skin + QStringLiteral("dropdown.bmp"), skin + QStringLiteral("dropdown_on.bmp"),
                                0xB2B2B2);
    if (m_main) {
        m_edName->setFont(m_main->PageFont());
        m_cbParent->setFont(m_main->PageFont());
    }
    m_tip = new CBalloonTip(this);
    // The order runs parent, name, save, cancel. The close button takes no focus, so it stays out
    // of the chain.
    setTabOrder(m_cbParent, m_edName);
    setTabOrder(m_edName, m_btnOK);
    setTabOrder(m_btnOK, m_btnCancel);
    connect(m_btnOK, &QPushButton::clicked, this, &CProdTypeEditDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CProdTypeEditDlg::OnCancel);
    // The close button leaves the members as they are.
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cbParent, &QComboBox::currentIndexChanged, this, &CProdTypeEditDlg::OnSelChangeParent);
}

CProdTypeEditDlg::~CProdTypeEditDlg() = default;

void CProdTypeEditDlg::showEvent(QShowEvent* event)
{
    CSkinDlg::showEvent(event);
    // A later show of the same object keeps the typed input and does not look at the public
    // members again.
    if (!m_initDone)
        OnInitDialog();
}

void CProdTypeEditDlg::OnInitDialog()
{
    // Set before the work, so that a further show event during the set-up, for instance while
    // FillParents has its message box open, does not start it again.
    m_initDone = true;
    if (m_strTypeName.isEmpty()) {
        setWindowTitle(QStringLiteral("货品类别 - 新增"));
    } else {
        setWindowTitle(QStringLiteral("货品类别 - 修改"));
        m_edName->SetText(m_strTypeName);
    }
    m_edName->setFocus();
    FillParents();
    SelectParent();
    // Called by hand because FillParents and SelectParent block the combo box's signals; without
    // it m_nParentID would stay 0 until the operator changed the parent.
    OnSelChangeParent();
}

void CProdTypeEditDlg::FillParents()
{
    // Clearing and refilling move the current index, and each move would otherwise run a database
    // lookup in OnSelChangeParent on a half-built list.
    const QSignalBlocker quiet(m_cbParent);
    m_cbParent->clear();
    // The root comes first and so gets index 0, which SelectParent falls back to. With the
    // categories A and B below it, the text becomes "全部类别,A,B" and is split into three entries.
    QString list = ProductNames::kAllTypes;
    if (m_main) {
        try {
            CBaseBLL base;
            QString error;
            const int root = base.GetADBaseDataID(m_main->m_db, ProductNames::kAllTypes, CBaseBLL::kProductTree, error);
            QString names;
            // The returned IDs only tell whether the root has categories below it; the names for
            // the list come back through the last argument.
            const QString ids =
                base.GetBaseChildIDsByID(m_main->m_db, QString::number(root), CBaseBLL::kProductTree, names);
            if (!ids.isEmpty())
                list += QLatin1Char(',') + names;
        } catch (const CppSQLite3Exception& e) {
            // The root alone stays offered: a new category can still go there.
            SkinMsgBox(ProductNames::kMsgCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
            list = ProductNames::kAllTypes;
        }
    }
    QStringList parts;
    SplitString(list, QLatin1Char(','), parts);
    for (const QString& part : parts)
        m_cbParent->AddString(part, 0);
}

void CProdTypeEditDlg::SelectParent()
{
    const QSignalBlocker quiet(m_cbParent);
    int chosen = 0;
    if (!m_strParentName.isEmpty()) {
        for (int i = 0; i < m_cbParent->count(); ++i) {
            // The item is cleaned before the comparison but m_strParentName is not, so the creator
            // has to pass the name in its cleaned form. With equal names the first entry wins.
            if (Safe(m_cbParent->itemText(i)) == m_strParentName) {
                chosen = i;
                break;
            }
        }
    }
    // A parent that is no longer in the list falls back to the root, so a
    // save never puts the category outside the tree.
    m_cbParent->setCurrentIndex(chosen);
}

void CProdTypeEditDlg::OnSelChangeParent()
{
    m_strChosenParent = Safe(m_cbParent->currentText()).trimmed();
    // Reset before the lookup, so a failed one cannot leave the ID of the previous choice behind.
    // With 0, SaveParentID goes to the root.
    m_nParentID = 0;
    if (!m_main)
        return;
    try {
        QString error;
        m_nParentID = CBaseBLL().GetADBaseDataID(m_main->m_db, m_strChosenParent, CBaseBLL::kProductTree, error);
    } catch (const CppSQLite3Exception& e) {
        ShowTip(e.errorMessage());
    }
}

// Needs m_main and lets a database exception through; OnOK tests the one and catches the other. An
// m_nParentID of 12 is returned as it is, while 0 leads to a lookup of the root's ID.
int CProdTypeEditDlg::SaveParentID()
{
    if (m_nParentID > 0)
        return m_nParentID;
    QString error;
    return CBaseBLL().GetADBaseDataID(m_main->m_db, ProductNames::kAllTypes, CBaseBLL::kProductTree, error);
}

// A refusal returns before the public members are touched and before accept(), so the operator can
// correct the input and save again.
void CProdTypeEditDlg::OnOK()
{
    if (!m_main)
        return;
    const QString name = Safe(m_edName->text());
    // Tested after the cleaning, so a text of which nothing remains counts as empty too.
    if (name.isEmpty()) {
        ShowTip(QStringLiteral("请输入货品类别！"));
        m_edName->setFocus();
        return;
    }
    CppSQLite3DB& db = m_main->m_db;
    CBaseBLL base;
    QString error;
    try {
        if (m_strTypeName.isEmpty()) {
            const int result = base.InsertADBaseData(db, name, CBaseBLL::kProductTree, SaveParentID(), error);
            // An insert counts as done only when the result is 0 and no error text was left;
            // either sign alone keeps the dialog open.
            if (result != 0 || !error.isEmpty()) {
                ShowTip(error);
                return;
            }
        } else {
            // The creator passes a name and no ID, so the category is found by its old name, not
            // by the one now in the field.
            const int id = base.GetADBaseDataID(db, m_strTypeName, CBaseBLL::kProductTree, error);
            if (id == m_nParentID) {
                ShowTip(QStringLiteral("父类别不能和类别相同！"));
                return;
            }
            // Drops what the lookup may have left, so that the default case shows the text of the
            // update alone.
            error.clear();
            switch (base.UpdateADBaseData(db, CBaseBLL::kProductTree, id, SaveParentID(), name, error)) {
            case 0:
                break;
            case -2:
                RefuseName(QStringLiteral("货品类别已存在，请重新修改！"));
                return;
            // The chosen parent already lies below this category, so the move would close a loop:
            // if B is a child of A, A cannot be placed under B.
            case -3:
                RefuseName(QStringLiteral("[") + m_strChosenParent + QStringLiteral("]已经是") +
                           QStringLiteral("[") + name + QStringLiteral("]下的类别!不能修改！"));
                return;
            default:
                ShowTip(error);
                return;
            }
        }
    } catch (const CppSQLite3Exception& e) {
        ShowTip(e.errorMessage());
        return;
    }
    m_strParentName = name;
    // After an add the name is no longer empty, so another OnOK on the same object would take the
    // update branch.
    m_strTypeName = name;
    FreeSkin();
    accept();
}

// Ends with the same rejected result as the close button, but that one leaves m_strParentName set.
// The result of exec(), not the name, tells a save from a dismissal.
void CProdTypeEditDlg::OnCancel()
{
    m_strParentName.clear();
    FreeSkin();
    reject();
}

void CProdTypeEditDlg::ShowTip(const QString& text)
{
    // Points into the lower part of the name field: with a field 22 pixels high, at 20, 12 from
    // its top-left corner.
    m_tip->ShowHelpTooltip(m_edName->mapToGlobal(QPoint(20, m_edName->height() - 10)), text);
}

void CProdTypeEditDlg::RefuseName(const QString& text)
{
    ShowTip(text);
    // With the whole name selected, the next typing replaces it.
    m_edName->selectAll();
    m_edName->setFocus();
}

void CProdTypeEditDlg::keyPressEvent(QKeyEvent* event)
{
    // The helper gets both commands and whether the cancel button has the focus; a key it does not
    // take goes on to the base class.
    if (!RunNameDialogKey(event, focusWidget() == m_btnCancel, [this] { OnOK(); }, [this] { OnCancel(); }))
        CSkinDlg::keyPressEvent(event);
}

void CProdTypeEditDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_btnClose->setGeometry(w - 39, 0, 39, 24);
    m_lblParent->setGeometry(FromLTRB(20, 45, 81, 69));
    m_cbParent->setGeometry(FromLTRB(84, 45, 304, 67));
    m_lblName->setGeometry(FromLTRB(20, 75, 81, 97));
    m_edName->setGeometry(FromLTRB(84, 75, 304, 97));
    // The two buttons hang on the right and bottom edges, while the fields above have fixed
    // places. At 324 by 160, cancel spans 237 to 314 and save 150 to 227, both from 125 down to
    // 150, which leaves 10 pixels between them.
    m_btnCancel->setGeometry(FromLTRB(w - 87, h - 35, w - 10, h - 10));
    m_btnOK->setGeometry(FromLTRB(w - 174, h - 35, w - 97, h - 10));
}
