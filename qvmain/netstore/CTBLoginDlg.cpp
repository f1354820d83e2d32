/*
 * Leads the user through a marketplace login in steps driven by one button. A timer fetches a key,
 * which brings an account and a web address; the first click opens that address, and the next asks
 * the proxy whether the account was authorised. m_nState holds the current step and decides what a
 * click does, while m_strUrl and m_strAccount belong to the key in use. On success the hub
 * receives the account and then runs the follow-up command.
 */
#include "CTBLoginDlg.h"

#include "CTBDataSyncDlg.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <SkinMsgBox.h>

namespace {

const QString kNeedLogin = QStringLiteral("您需要先登录淘宝网，才能使用“数据同步”服务。");
const QString kLoggedIn = QStringLiteral("登录淘宝成功，请点“确认”即可使用数据同步服务！");
const QString kLoginText = QStringLiteral("登录淘宝网");
const QString kConfirmText = QStringLiteral("确  认");
const QString kRetryKeyText = QStringLiteral("重试");
const QString kRetryAuthText = QStringLiteral("重  试");

}  // namespace

CTBLoginDlg::CTBLoginDlg(CTBDataSyncDlg& hub, int followUp, QWidget* parent)
    : CStorePopupDlg(QMargins(1, 10, 1, 10), parent), m_hub(hub), m_nFollowUp(followUp)
{
    setObjectName(QStringLiteral("CTBLoginDlg"));
    setWindowTitle(QStringLiteral("钧衡簿-淘宝账号登录"));
    setFont(hub.font());
    m_edMessage = new CSkinEdit(this);
    m_edMessage->setObjectName(QStringLiteral("ctl_2383"));
    m_edMessage->setReadOnly(true);
    m_edMessage->setFrame(false);
    m_edMessage->setFont(hub.font());
    m_btnLogin = AddButton(QStringLiteral("点此进入淘宝网"), QStringLiteral("\\Skin2\\dialog\\btn_h_"),
                           QStringLiteral("ctl_1192"));
    m_btnClose = AddCloseButton(QStringLiteral("ctl_2323"));
    connect(m_btnLogin, &CSkinBtn::clicked, this, &CTBLoginDlg::OnButtonLogin);
    connect(m_btnClose, &CSkinBtn::clicked, this, &CTBLoginDlg::OnClose);

    // The dialog shows itself first and fetches the key right after.
    m_timer.setSingleShot(true);
    // The interval is set once and serves retries too: OnButtonLogin() only starts the timer
    // again.
    m_timer.setInterval(kKeyDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &CTBLoginDlg::GenerateKey);
    m_timer.start();
    resize(kWidth, kHeight);
}

CTBLoginDlg::~CTBLoginDlg() = default;

QString CTBLoginDlg::MessageLine() const { return m_edMessage->text(); }

void CTBLoginDlg::resizeEvent(QResizeEvent* event)
{
    CStorePopupDlg::resizeEvent(event);
    const int W = width();
    PlaceCloseButton();
    m_edMessage->setGeometry(FromLTRB(20, 55, W - 20, 80));
    // The button is 100 wide and centred: at a width of 400 it runs from 150 to 250, and the
    // message line above from 20 to 380.
    m_btnLogin->setGeometry(FromLTRB(W / 2 - 50, 90, W / 2 + 50, 118));
}

void CTBLoginDlg::SetState(int state, const QString& buttonText)
{
    // State and caption change together, so that the button says what its next click will do.
    m_nState = state;
    m_btnLogin->setText(buttonText);
}

void CTBLoginDlg::ForgetKey()
{
    // Address and account come from the same key and are dropped together; with an empty account,
    // OnButtonLogin() does not call Authorise().
    m_strUrl.clear();
    m_strAccount.clear();
}

void CTBLoginDlg::Fail(const QString& url, const QString& tag, const QString& text)
{
    CStoreProxy::LogFailure(url, tag, text);
    m_edMessage->setText(StoreTexts::kNoConnection);
    SkinMsgBox(StoreTexts::kNoConnectionTitle, StoreTexts::kNoConnection, MsgBox::IconError, MsgBox::ButtonsOk);
}

void CTBLoginDlg::GenerateKey()
{
    m_timer.stop();
    CStoreProxy::Reply reply;
    {
        // The block ends the wait cursor before one of the boxes below can open.
        StoreWaitCursor wait;
        reply = CStoreProxy().Request(CStoreProxy::kGenerateKey, {}, "GenerateKeyResult");
    }
    using Outcome = CStoreProxy::Outcome;
    // Every outcome but Ok ends in kFailed with the key forgotten, so the next click fetches a new
    // one.
    switch (reply.outcome) {
    case Outcome::Unusable:
        Fail(reply.url, QStringLiteral("ERR_001:"), reply.text);
        SetState(kFailed, kRetryKeyText);
        ForgetKey();
        break;
    case Outcome::LoginExpired:
    case Outcome::ProxyError:
        CStoreProxy::LogFailure(reply.url, QStringLiteral("ERR_002:"), reply.text);
        SkinMsgBox(reply.message, reply.message, MsgBox::IconError, MsgBox::ButtonsOk);
        SetState(kFailed, kRetryKeyText);
        ForgetKey();
        break;
    case Outcome::Unreadable:
        Fail(reply.url, QStringLiteral("ERR_004:"), reply.text);
        SetState(kFailed, kRetryKeyText);
        ForgetKey();
        break;
    case Outcome::Ok: {
        m_strAccount = CStoreProxy::Text(reply.object, "twaccount");
        m_strUrl = CStoreProxy::Text(reply.object, "url");
        // Only a web page is opened from the proxy's answer: any other
        // address could start a local program.
        if (!m_strUrl.isEmpty() && !CStoreProxy::IsWebAddress(m_strUrl)) {
            CStoreProxy::LogFailure(reply.url, QStringLiteral("ERR_005:"), reply.text);
            m_strUrl.clear();
        }
        SetState(kKeyIssued, kLoginText);
        m_edMessage->setText(kNeedLogin);
        break;
    }
    }
    update();
}

void CTBLoginDlg::OnButtonLogin()
{
    switch (m_nState) {
    case kFailed:
        // The state stays kFailed until the reply arrives; another click before the timer fires
        // just restarts the wait instead of adding a second request.
        m_timer.start();
        break;
    case kKeyIssued:
        if (m_strUrl.isEmpty())
            return;
        m_hub.OpenUrl(m_strUrl);
        SetState(kPageOpened, kConfirmText);
        m_edMessage->setText(kLoggedIn);
        break;
    case kPageOpened:
        if (!m_strAccount.isEmpty())
            Authorise();
        break;
    default:
        break;
    }
}

void CTBLoginDlg::Authorise()
{
    CStoreProxy::Reply reply;
    {
        StoreWaitCursor wait;
        reply = CStoreProxy().Request(CStoreProxy::kAuth, {m_strAccount}, "AuthResult");
    }
    using Outcome = CStoreProxy::Outcome;
    switch (reply.outcome) {
    case Outcome::Unusable:
        // State and account are kept, so the next click asks again about the same key.
        Fail(reply.url, QStringLiteral("ERR_006:"), reply.text);
        break;
    case Outcome::LoginExpired:
    case Outcome::ProxyError:
        CStoreProxy::LogFailure(reply.url, QStringLiteral("ERR_007:"), reply.text);
        SkinMsgBox(reply.message, reply.message, MsgBox::IconError, MsgBox::ButtonsOk);
        // Only the caption changes. The state stays kPageOpened, so this retry repeats Authorise()
        // with the same account, whereas SetState(kFailed, ...) would lead to a new key.
        m_btnLogin->setText(kRetryAuthText);
        break;
    case Outcome::Unreadable:
        Fail(reply.url, QStringLiteral("ERR_008:"), reply.text);
        SetState(kFailed, kRetryKeyText);
        ForgetKey();
        // No account is held any more; the keep-alive stops on its next turn.
        m_hub.Main().StartStoreKeepAlive(QString());
        break;
    case Outcome::Ok: {
        // A reply without an errorcode reads as "-1" and so leads to a new key.
        const QString code = CStoreProxy::Text(reply.object, "errorcode", QStringLiteral("-1"));
        if (code == QLatin1String("0")) {
            hide();
            // The hub gets the account before the follow-up command runs, so that the command
            // finds the login in place. The return below skips the repaint, as the dialog has
            // ended.
            m_hub.OnTBLoginOK(m_strAccount);
            m_hub.RunCommand(m_nFollowUp);
            m_hub.Main().AddOperateInfo(QStringLiteral("411"));
            FreeSkin();
            accept();
            return;
        }
        // After "-1" GenerateKey() sets the next state itself. With "1" or an unknown code the
        // state stays kPageOpened, and the user can click again.
        if (code == QLatin1String("-1")) {
            GenerateKey();
        } else if (code == QLatin1String("1")) {
            // The seller has not finished in the browser yet: wait silently.
            CStoreProxy::LogFailure(reply.url, QStringLiteral("ERR_0011:"), reply.text);
        }
        update();
        break;
    }
    }
}

void CTBLoginDlg::OnClose()
{
    // Stops a pending shot, so that no key is fetched for a dialog already closed.
    m_timer.stop();
    FreeSkin();
    reject();
}
