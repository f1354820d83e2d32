/*
 * Lets the operator type a style name and stores it as a new style type or as the new name of an
 * existing one. The caller fills m_nID, m_strName and m_strOldName between construction and
 * exec(). OnOK cleans the text, refuses an empty one and passes it to Store, whose result decides
 * between closing the dialog and keeping it open with the text selected. A rename runs inside a
 * transaction, while an addition is a single call.
 */
#include "CStyleNameDlg.h"

#include "StyleSizeNames.h"
#include "StyleSizeSkin.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

#include <QKeyEvent>

CStyleNameDlg::CStyleNameDlg(QWidget* parent, CQVMainServices* main)
    : CSkinDlg(parent), m_main(main ? main : g_pMainDlg)
{
    setFixedSize(kWidth, kHeight);
    m_lblName = new CSkinLabel(QStringLiteral("款型名称(必填)："), this);
    m_lblName->setObjectName(QStringLiteral("ctl_2415"));
    m_edName = new CSkinEdit(this);
    m_edName->setObjectName(QStringLiteral("ctl_2416"));
    m_edName->SetMaxChars(kMaxNameChars);
    m_btnOK = MakeSkinButton(QStringLiteral("保存关闭(&O)"), "ctl_2413", QStringLiteral("dialog"), QStringLiteral("btn_h"), this);
    m_btnCancel = MakeSkinButton(QStringLiteral("取  消(&C)"), "ctl_2414", QStringLiteral("dialog"), QStringLiteral("btn_l"), this);
    m_btnClose = MakeCloseButton("ctl_1194", this);
    if (m_main)
        m_edName->setFont(m_main->PageFont());
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(2000);
    setTabOrder(m_edName, m_btnOK);
    setTabOrder(m_btnOK, m_btnCancel);
    connect(m_btnOK, &QPushButton::clicked, this, &CStyleNameDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CStyleNameDlg::OnCancel);
    connect(m_btnClose, &QPushButton::clicked, this, &CStyleNameDlg::OnCancel);
}

CStyleNameDlg::~CStyleNameDlg() = default;

void CStyleNameDlg::showEvent(QShowEvent* event)
{
    CSkinDlg::showEvent(event);
    // Filling the field waits for the first show because the caller sets m_strName only after the
    // constructor has run; m_initDone keeps a later show from overwriting typed text.
    if (!m_initDone)
        OnInitDialog();
}

void CStyleNameDlg::OnInitDialog()
{
    m_initDone = true;
    setWindowTitle(QStringLiteral("款型维护"));
    m_edName->SetText(m_strName);
    m_edName->setFocus();
}

bool CStyleNameDlg::OnOK()
{
    if (!m_main)
        return false;
    QString name = m_edName->text();
    // Cleaned before the empty test, so the text that is tested is also the text that gets stored.
    CSysBLL::GetSafeString(name);
    if (name.isEmpty()) {
        ShowTip(QStringLiteral("款型名称不能为空！"));
        m_edName->setFocus();
        return false;
    }
    switch (Store(name)) {
    case 0:
        m_strName = name;
        FreeSkin();
        accept();
        return true;
    case 2:
        ShowTip(QStringLiteral("款型名称已经存在，请重新输入！"));
        break;
    default:
        break;
    }
    // Reached for a taken name and for a failure alike; the text is selected so that typing
    // replaces it.
    m_edName->setFocus();
    m_edName->selectAll();
    return false;
}

int CStyleNameDlg::Store(const QString& name)
{
    CppSQLite3DB& db = m_main->m_db;
    CClothingBLL clothing;
    m_errText.clear();
    // An ID of 0 or less means a new style type: -1 is reset to 0 and goes to AddStyleType, while
    // 7 falls through to the rename below.
    if (m_nID <= 0) {
        m_nID = 0;
        try {
            return clothing.AddStyleType(db, name, 0, m_errText);
        } catch (const CppSQLite3Exception& e) {
            CSuperLog::WriteLog(StyleSizeNames::FailureLine(QStringLiteral("新增款码资料执行失败!"), e.errorMessage()),
                                LOG_LEVEL_INFO, true);
            m_errText.clear();
            return -1;
        }
    }
    // The new name reaches the bill lines, SKUs, sizes and products
    // together, or none of them.
    ScopedTransaction tx(db);
    try {
        const int result = clothing.UpdateStyleType(db, name, m_nID, 0, m_strOldName, m_errText);
        if (result != 0)
            return result;  // the transaction rolls back
        tx.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        // Rolled back before the message box opens, so that no transaction stays open while the
        // box waits for the operator.
        tx.rollback();
        SkinMsgBox(StyleSizeNames::kCodeCaption, e.errorMessage(), MsgBox::IconInfo, MsgBox::ButtonsOk);
        return -1;
    }
}

void CStyleNameDlg::OnCancel()
{
    FreeSkin();
    reject();
}

void CStyleNameDlg::ShowTip(const QString& text)
{
    m_tip->ShowHelpTooltip(m_edName->mapToGlobal(QPoint(20, m_edName->height() - 10)), text);
}

void CStyleNameDlg::keyPressEvent(QKeyEvent* event)
{
    // The helper is told whether Cancel has the focus and is given both actions; a key it does not
    // handle goes on to the base dialog.
    if (!RunNameDialogKey(event, focusWidget() == m_btnCancel, [this] { OnOK(); }, [this] { OnCancel(); }))
        CSkinDlg::keyPressEvent(event);
}

void CStyleNameDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    m_lblName->setGeometry(FromLTRB(28, 68, 128, 92));
    m_edName->setGeometry(FromLTRB(131, 68, 331, 92));
    PlaceDialogButtons(this, m_btnClose, m_btnOK, m_btnCancel);
}
