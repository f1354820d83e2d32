/*
 * Runs one small prompt in two modes: sending new temporary passwords by mail, or handing back a
 * short typed text. m_nMode has to be set before the dialog initialises, since titles, texts and
 * the length limit are chosen then. In mail mode a matching contact leads to a database
 * transaction around the mail request, and the outcome appears in a balloon at the input.
 */
#include "CFindPswDlg.h"

#include "CServiceMail.h"
#include "PasswordMail.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <ProgramFolder.h>
#include <ScopedTransaction.h>
#include <SkinDraw.h>
#include <SkinPictures.h>

#include <QPainter>

CFindPswDlg::CFindPswDlg(CQVMainServices* main, QWidget* parent)
    : CUsersPopupDlg(main, parent, QStringLiteral("找回密码"), QStringLiteral("取消")),
      m_endpoint(UsersSettings::MailApi())
{
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent finds
    // the children that are created below.
    setFixedSize(kWidth, kHeight);
    m_bEscapeCloses = true;
    // A button serves as a label: no pictures, no focus, and mouse events pass through it.
    m_lblPrompt = new CSkinBtn(QStringLiteral("请输入您的电子邮箱或QQ号："), this);
    m_lblPrompt->setObjectName(QStringLiteral("prompt"));
    m_lblPrompt->SetBitmaps({}, {}, {}, {});
    m_lblPrompt->SetAlignLeft(true);
    m_lblPrompt->setFocusPolicy(Qt::NoFocus);
    m_lblPrompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_edInput = new CSkinEdit(this);
    m_edInput->setObjectName(QStringLiteral("input"));
    m_info = SkinPictures::Picture(ProgramFolder::path() + QStringLiteral("\\Skin2\\info.bmp"));
    m_closeTimer.setSingleShot(true);
    // Five seconds the user reads: a coarse timer may end them early.
    m_closeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_closeTimer, &QTimer::timeout, this, &QDialog::reject);
    setTabOrder(m_edInput, m_btnConfirm);
    setTabOrder(m_btnConfirm, m_btnCancel);
}

void CFindPswDlg::OnInitDialog()
{
    if (m_nMode == 1) {
        setWindowTitle(QStringLiteral("钧衡簿-条码收银"));
        m_lblPrompt->setText(QStringLiteral("请输入手机号后4位数字："));
        m_btnConfirm->setText(QStringLiteral("确定"));
        m_edInput->SetMaxChars(4);
    } else {
        setWindowTitle(QStringLiteral("钧衡簿-找回登录密码"));
    }
    m_edInput->setFocus();
    update();
}

// Enter on the cancel button must not send anything, so it is left out.
bool CFindPswDlg::ConfirmsOnEnter(const QWidget* focus) const
{
    return focus == m_btnConfirm || focus == m_edInput;
}

void CFindPswDlg::OnButtonFind()
{
    if (m_nMode == 1) {
        // Handed back as typed, without trimming or a check; an empty text is accepted too.
        m_strResult = m_edInput->text();
        accept();
        return;
    }
    // Enter in the input gets here without the button, so the disabled state is tested too; it is
    // what blocks a second request.
    if (!Main() || !m_btnConfirm->isEnabled())
        return;
    const QString input = m_edInput->text().trimmed();
    CSysBLL bll;
    // No match leaves the button enabled, so another entry can be tried.
    if (bll.ValidateSafeEmail(Main()->m_db, input) == 0) {
        Refuse(m_edInput, QStringLiteral("您输入的邮箱或QQ号不正确！"), BalloonPoint());
        m_edInput->selectAll();
        return;
    }
    const QString address = PasswordMail::MailAddress(input, UsersSettings::QQMailDomain());
    // Not enabled again after either outcome: a further attempt needs a newly opened dialog.
    m_btnConfirm->setEnabled(false);
    if (SendReminder(address)) {
        Refuse(m_edInput, QStringLiteral("密码已经发送到您的邮箱%1，请及时查收！").arg(address), BalloonPoint());
        m_closeTimer.start(kCloseAfterMs);
    } else {
        Refuse(m_edInput, PasswordMail::FailureText(UsersSettings::SupportQQ()), BalloonPoint());
    }
}

// With the input's height of 24 this is (5, 14).
QPoint CFindPswDlg::BalloonPoint() const { return QPoint(5, m_edInput->height() - 10); }

// Needs a non-null Main(), which OnButtonFind has checked.
bool CFindPswDlg::SendReminder(const QString& address)
{
    CppSQLite3DB& db = Main()->m_db;
    try {
        // The temporary passwords replace the stored ones only when the mail
        // went out; otherwise nobody would know the new ones.
        ScopedTransaction unit(db);
        const QString reminder = CSysBLL().GetUserPsw(db);
        // Nothing to mail; leaving without commit drops the transaction's changes, as does the
        // return after a failed mail.
        if (reminder.isEmpty())
            return false;
        const CServiceMail mail(m_endpoint);
        if (!mail.SendServiceMail(address, PasswordMail::Subject(),
                                  PasswordMail::Html(reminder, UsersSettings::SupportQQ()), QString()))
            return false;
        // Reached only after the service took the mail. The transaction therefore stays open
        // during the whole request.
        unit.commit();
        return true;
    } catch (const CppSQLite3Exception& e) {
        // A database error becomes an ordinary failure for the caller, which shows the same text
        // as for a refused mail.
        CSuperLog::WriteLog(QStringLiteral("CFindPswDlg::SendReminder() %1").arg(e.errorMessage()), LOG_LEVEL_INFO,
                            true);
        return false;
    }
}

void CFindPswDlg::resizeEvent(QResizeEvent* event)
{
    CUsersPopupDlg::resizeEvent(event);
    // A missing picture has width 0 and is counted as 32 wide, so x = 20 + 32 + 14 = 66 and the
    // input is 360 - 66 - 30 = 264 wide.
    const int x = 20 + qMax(m_info.width(), 32) + 14;
    m_lblPrompt->setGeometry(x, 48, width() - x - 20, 22);
    m_edInput->setGeometry(x, 76, width() - x - 30, 24);
    m_btnConfirm->setGeometry(width() - 170, height() - 32, 75, 22);
    m_btnCancel->setGeometry(width() - 85, height() - 32, 75, 22);
}

void CFindPswDlg::PaintContent(QPainter& p) const
{
    if (m_info.isNull())
        return;
    // Centred in height, then raised by 10 pixels: a 32 pixel high picture in the 168 high dialog
    // starts at 84 - 16 - 10 = 58.
    SkinDraw::DrawTransBitmap(p, m_info,
                              QRect(QPoint(20, height() / 2 - m_info.height() / 2 - 10), m_info.size()),
                              SkinColor::kMagenta, 255);
}
