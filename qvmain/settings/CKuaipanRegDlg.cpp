/*
 * Builds the login form of the cloud backup dialog, checks what was typed and logs in to the
 * WebDAV disk on the window thread. A good login is stored through the main services when there
 * are any, then announced by signal with its ticket, and last the work folder is created on the
 * disk. The form and the loading text are one set of widgets that ShowMode switches between.
 * Refused input and failed logins end in Refuse, which puts a balloon and the focus on the field
 * concerned.
 */
#include "CKuaipanRegDlg.h"

#include "CloudBackupRules.h"
#include "SettingsSkin.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <CloudAccountRecord.h>
#include <ICloudDisk.h>
#include <SkinMsgBox.h>
#include <WebDavAddress.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>

namespace {

// A COLORREF keeps blue in the high byte and red in the low one: FE is blue 254, 9E green 158 and
// 30 red 48.
constexpr COLORREF kLink = 0xFE9E30;  // the link blue, RGB(48, 158, 254)

CSkinLabel* label(const QString& text, QWidget* parent, const QString& name, const QRect& at)
{
    auto* l = new CSkinLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

CSkinEdit* edit(QWidget* parent, const QString& name, const QRect& at, bool password)
{
    auto* e = new CSkinEdit(parent);
    e->setObjectName(name);
    e->setGeometry(at);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// A button that serves as a line of text: its four state pictures are emptied and the text starts
// at the left edge.
CSkinBtn* textButton(const QString& text, QWidget* parent, const QString& name, const QRect& at)
{
    CSkinBtn* b = SettingsSkin::Button(text, parent, name, QString());
    b->SetBitmaps({}, {}, {}, {});
    b->SetAlignLeft(true);
    b->setGeometry(at);
    return b;
}

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace

CKuaipanRegDlg::CKuaipanRegDlg(CQVMainServices* main, ICloudDisk& disk, QWidget* parent)
    : QWidget(parent), m_main(main), m_disk(disk)
{
    setObjectName(QStringLiteral("accountPanel"));
    resize(kSize);
    // The three rows lie 42 pixels apart, with the fields at 40, 82 and 124. Each label starts 4
    // pixels lower and is 4 pixels less high than its field.
    m_lblServer = label(QStringLiteral("服务器地址："), this, QStringLiteral("ctl_serverLabel"), QRect(120, 44, 88, 20));
    m_edServer = edit(this, QStringLiteral("ctl_server"), QRect(210, 40, 240, 24), false);
    m_lblAccount = label(QStringLiteral("网盘账号："), this, QStringLiteral("ctl_2451"), QRect(120, 86, 88, 20));
    m_edAccount = edit(this, QStringLiteral("ctl_1398"), QRect(210, 82, 240, 24), false);
    m_lblPassword = label(QStringLiteral("密    码："), this, QStringLiteral("ctl_2452"), QRect(120, 128, 88, 20));
    m_edPassword = edit(this, QStringLiteral("ctl_1399"), QRect(210, 124, 240, 24), true);
    m_edPassword->SetMaxChars(64);
    m_btnLogin = SettingsSkin::Button(QStringLiteral("登 录"), this, QStringLiteral("ctl_1407"), QString());
    const QString loginPicture = SettingsSkin::Path(QStringLiteral("Skin2/nimbodisk/kuaipan_login.bmp"));
    // The same picture for all four states keeps the button's look unchanged under the mouse.
    m_btnLogin->SetBitmaps(loginPicture, loginPicture, loginPicture, loginPicture);
    m_btnLogin->SetTextColors(0xFFFFFF, 0xFFFFFF);
    m_btnLogin->setGeometry(212, 166, 84, 30);
    m_btnRegister = textButton(QStringLiteral("立即注册"), this, QStringLiteral("ctl_1192"), QRect(318, 172, 92, 22));
    m_btnRegister->SetTextColors(kLink, 0x0000FF);
    m_btnRegister->SetFontStyle(400, true);
    m_btnBanner = textButton(QStringLiteral("钧衡簿云盘应用帮您实现多台电脑共享网络数据，第三方、安全保密、让您的数据永不丢失！"),
                             this, QStringLiteral("ctl_1531"), QRect(14, 230, 526, 24));
    m_btnBanner->SetTextColors(kLink, kLink);
    // The banner is a button only for its drawing. Mouse events pass through it, so it cannot be
    // clicked.
    m_btnBanner->setAttribute(Qt::WA_TransparentForMouseEvents);
    // This text lies across the password row, which works because ShowMode never shows it together
    // with the form.
    m_btnLoading = textButton(QStringLiteral("正在加载云盘页面，请稍候..."), this, QStringLiteral("ctl_2475"),
                              QRect(180, 124, 260, 20));
    m_btnLoading->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tooltip = new CBalloonTip(this);
    if (m_main) {
        for (CSkinEdit* e : {m_edServer, m_edAccount, m_edPassword})
            e->setFont(m_main->PageFont());
    }
    connect(m_btnLogin, &QPushButton::clicked, this, &CKuaipanRegDlg::OnButtonLogin);
    connect(m_btnRegister, &QPushButton::clicked, this, [] { ShowNoRegistration(); });
    // Comes last because ShowMode touches nearly all the widgets made above.
    ShowMode(0);
}

CKuaipanRegDlg::~CKuaipanRegDlg() = default;

void CKuaipanRegDlg::ShowNoRegistration()
{
    SkinMsgBox(QStringLiteral("钧衡簿"),
               QStringLiteral("本程序不提供网盘注册。请先在您使用的WebDAV网盘服务商处注册账号，再在此填写服务器地址、账号和密码登录。"),
               MsgBox::IconInfo, MsgBox::ButtonsOk);
}

// Only mode 3 is special; any other number shows the form. The panel itself is shown as well, so a
// call also brings back a hidden panel.
void CKuaipanRegDlg::ShowMode(int mode)
{
    m_mode = mode;
    const bool loading = mode == 3;
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblServer, m_edServer, m_lblAccount, m_edAccount,
                                                      m_lblPassword, m_edPassword, m_btnLogin, m_btnRegister,
                                                      m_btnBanner})
        w->setVisible(!loading);
    m_btnLoading->setVisible(loading);
    show();
    // With a server already filled in, the password is what is left to type, so the cursor goes
    // there. An empty server field takes the focus first.
    if (!loading) {
        (m_edServer->text().isEmpty() ? static_cast<QWidget*>(m_edServer) : m_edPassword)->setFocus();
        m_edPassword->selectAll();
    }
}

void CKuaipanRegDlg::SetLoginEmail(const QString& account) { m_edAccount->setText(account.trimmed()); }

void CKuaipanRegDlg::SetServer(const QString& server) { m_edServer->setText(server.trimmed()); }

void CKuaipanRegDlg::HideBalloon() { m_tooltip->HideTooltip(); }

// The balloon points 10 pixels right and 5 down from the field's corner, in screen coordinates. In
// an edit the text is selected, so typing replaces the refused entry.
void CKuaipanRegDlg::Refuse(QWidget* field, const QString& text)
{
    m_tooltip->ShowHelpTooltip(field->mapToGlobal(QPoint(10, 5)), text);
    field->setFocus();
    if (auto* e = qobject_cast<CSkinEdit*>(field))
        e->selectAll();
}

// The entries are checked from the top of the form down and the first bad one ends the attempt, so
// the disk is asked only with all three filled in.
void CKuaipanRegDlg::OnButtonLogin()
{
    m_btnLogin->setEnabled(false);
    // The guard switches the button on again at every return below, so a new exit needs no code
    // for it.
    const auto enable = qScopeGuard([this] { m_btnLogin->setEnabled(true); });
    const QString server = m_edServer->text().trimmed();
    const QString account = m_edAccount->text().trimmed();
    // The password is not trimmed like the other two, since blanks at its ends may belong to it.
    const QString password = m_edPassword->text();
    QString why;
    if (!WebDavAddress::CheckServer(server, why)) {
        Refuse(m_edServer, QStringLiteral("请输入正确的网盘服务器地址!"));
        return;
    }
    if (account.isEmpty() || account.contains(QLatin1Char('\\'))) {
        Refuse(m_edAccount, QStringLiteral("请输入网盘账号!"));
        return;
    }
    if (password.isEmpty()) {
        Refuse(m_edPassword, QStringLiteral("请输入正确的密码!"));
        return;
    }
    // Qt stacks override cursors, so each set needs its restore. There must be no return between
    // the two calls.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString ticket;
    QString refusedHost;
    const std::uint32_t code = m_disk.Login(server, account, password, ticket, &refusedHost);
    QApplication::restoreOverrideCursor();
    // Ok without a ticket counts as a failure too, because the later disk calls are made with the
    // ticket.
    if (code != CloudCode::Ok || ticket.isEmpty()) {
        log(QStringLiteral("云盘登录失败 code = 0x%1").arg(code, 0, 16));
        const QString busy = QStringLiteral("因网络服务器繁忙，登录失败。请稍候重试!");
        if (code == CloudCode::WrongPassword) {
            Refuse(m_edAccount, QStringLiteral("密码错误，登录失败!"));
            return;
        }
        // The busy text goes in as the general answer. Getting the same text back means no cause
        // was found that concerns the server address.
        const QString text = CloudBackupRules::FailureText(QStringLiteral("登录失败!"), code, refusedHost, busy);
        // A failure of the server's address points at that field.
        Refuse(text == busy ? m_edAccount : m_edServer, text);
        return;
    }
    bool kept = true;
    // Without main services nothing is stored, and kept stays true so that no warning about the
    // password follows.
    if (m_main) {
        CloudAccount record;
        record.account = account;
        record.password = password;
        record.autoLogin = QStringLiteral("1");
        record.server = server;
        kept = CloudAccountRecord::Save(m_main->m_db, record);
        if (!kept) {
            // Without the password the next opening's login could only
            // fail: that one shows the form instead.
            log(QStringLiteral("云盘账号的密码未能存入密钥环。"));
            record.autoLogin = QStringLiteral("0");
            CloudAccountRecord::Save(m_main->m_db, record);
        }
    }
    emit LoggedIn(ticket, account, server, password);
    if (!kept)
        emit PasswordNotKept();
    QString folderId;
    // The login stands even if this fails: the failure is only logged, and a backup asks for the
    // folder again before it uploads.
    if (m_disk.NewFolder(ticket, QString(), CloudBackupRules::kWorkFolder, folderId) != CloudCode::Ok ||
        folderId.isEmpty()) {
        log(QStringLiteral("创建云盘工作目录失败！"));
        return;
    }
    m_edPassword->clear();
}

// The white fill makes the panel opaque, so the dialog beneath does not show through.
void CKuaipanRegDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

// Escape and Enter stop here and do not travel on to the dialog. Enter logs in only from the login
// button or the password field; elsewhere on the panel it does nothing.
void CKuaipanRegDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_btnLogin->hasFocus() || m_edPassword->hasFocus())
            OnButtonLogin();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
