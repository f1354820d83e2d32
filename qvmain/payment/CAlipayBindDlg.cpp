/*
 * Binds a cashier account in two steps: a bind request, then, once the user says the SMS was
 * answered, two account queries. Both steps run through OffWindowThread on a copy of the gateway,
 * with m_busy holding off a second OK or a cancel meanwhile. A failure at either step leaves the
 * dialog open for another try. On success m_strAccount and m_nBound are set before accept(), so
 * the caller can read them once exec() returns.
 */
#include "CAlipayBindDlg.h"

#include "PaymentDlgParts.h"

#include <CBalloonTip.h>
#include <CGrapChexBox.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CUtil.h>
#include <ProgramFolder.h>
#include <SkinMsgBox.h>
#include <SkinPictures.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

using namespace PaymentDlgParts;

// m_main is declared before m_hosts and m_gateway and is therefore initialised first; their
// initialisers rely on that order. It can still be null when no main object exists, so later uses
// test it.
CAlipayBindDlg::CAlipayBindDlg(CQVMainServices* main, QWidget* parent)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg), m_hosts(ServiceHosts::Load(ProgramFolderOf(m_main))),
      m_gateway(m_hosts, m_main ? m_main->m_strUserGUID : QString())
{
    setWindowTitle(QStringLiteral("绑定支付宝账号"));
    setFixedSize(kWidth, kHeight);
    m_look.logo = false;
    m_look.backMargins = QMargins(1, 10, 1, 1);
    m_title = SkinPictures::Picture(ProgramFolder::path() + QStringLiteral("Skin2/alipay/alipay_title.bmp"));

    m_tip = new CBalloonTip(this);
    m_btnHeading = TextLine(this, QStringLiteral("ctl_2494"), QStringLiteral("请绑定支付宝账号："));
    m_btnHeading->SetFontStyle(700, false);
    m_lblAccount = TextLine(this, QStringLiteral("ctl_2485"), QStringLiteral("支付宝："));
    m_lblMobile = TextLine(this, QStringLiteral("ctl_2488"), QStringLiteral("手机号后4位："));
    m_edAccount = new CSkinEdit(this);
    m_edAccount->setObjectName(QStringLiteral("ctl_2486"));
    m_edMobile = new CSkinEdit(this);
    m_edMobile->setObjectName(QStringLiteral("ctl_1294"));
    m_edMobile->SetMaxChars(4);
    m_chkAgree = new CGrapChexBox(CGrapChexBox::KindCheck, this);
    m_chkAgree->setObjectName(QStringLiteral("ctl_2553"));
    m_btnAgreement = Button(this, QStringLiteral("ctl_2489"), QStringLiteral("支付宝无线安全支付服务合同 交易费率0.6%"));
    SetLinkStyle(m_btnAgreement);
    m_btnRegister = Button(this, QStringLiteral("ctl_1192"), QStringLiteral("没有支付宝账号，请点这立即注册"));
    SetLinkStyle(m_btnRegister);
    m_btnOk = Button(this, QStringLiteral("ctl_1530"), QStringLiteral("确定"));
    // OK starts disabled because the agreement is not ticked yet; from here on its state follows
    // the check box.
    m_btnOk->setEnabled(false);
    m_btnCancel = Button(this, QStringLiteral("ctl_1193"), QStringLiteral("取消"));
    m_btnClose = CloseButton(this, QStringLiteral("ctl_1194"));
    if (m_main) {
        m_edAccount->setFont(m_main->PageFont());
        m_edMobile->setFont(m_main->PageFont());
    }

    connect(m_chkAgree, &QPushButton::clicked, this, &CAlipayBindDlg::OnCheckAgree);
    connect(m_btnOk, &QPushButton::clicked, this, &CAlipayBindDlg::OnButtonOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CAlipayBindDlg::OnButtonCancel);
    connect(m_btnClose, &QPushButton::clicked, this, &CAlipayBindDlg::OnButtonCancel);
    connect(m_btnAgreement, &QPushButton::clicked, this, &CAlipayBindDlg::OnLinkAgreement);
    connect(m_btnRegister, &QPushButton::clicked, this, &CAlipayBindDlg::OnLinkRegister);
    LayoutControls();
    m_edAccount->setFocus();
}

CAlipayBindDlg::~CAlipayBindDlg() = default;

// The clock is a constructor argument of the gateway, so a new one means a new gateway with the
// same hosts and identifier.
void CAlipayBindDlg::SetClock(std::function<QDateTime()> clock)
{
    m_gateway = AlipayGateway(m_hosts, m_main ? m_main->m_strUserGUID : QString(), std::move(clock));
}

void CAlipayBindDlg::OnCheckAgree()
{
    m_chkAgree->SetCheck(m_chkAgree->GetCheck() ? 0 : 1);
    m_btnOk->setEnabled(m_chkAgree->GetCheck() != 0);
}

// Checks the input, sends the bind request, asks about the SMS and then verifies the binding. Each
// exit after m_busy is set must go through done(), or the dialog could neither be cancelled nor
// tried again.
void CAlipayBindDlg::OnButtonOK()
{
    if (m_busy || !m_btnOk->isEnabled())
        return;
    const QString account = m_edAccount->text();
    const QString mobile = m_edMobile->text();
    if (account.isEmpty()) {
        ShowAt(*m_tip, m_edAccount, QStringLiteral("请输入要绑定的支付宝账号"));
        return;
    }
    // The edit's limit does not rule out fewer than four characters, so the exact length is tested
    // here.
    if (mobile.size() != 4) {
        ShowAt(*m_tip, m_edMobile, QStringLiteral("请输入你的注册手机号后4位"));
        return;
    }
    m_busy = true;
    m_btnOk->setEnabled(false);
    m_btnCancel->setEnabled(false);
    // OK gets its state back from the check box and is not simply switched on, so the agreement
    // rule also holds after a failed attempt.
    const auto done = [this] {
        m_busy = false;
        m_btnOk->setEnabled(m_chkAgree->GetCheck() != 0);
        m_btnCancel->setEnabled(true);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const AlipayGateway gateway = m_gateway;
    // The lambda may refer to locals because the call hands back the worker's result, so the work
    // is over when it returns.
    const int result = OffWindowThread([&] { return gateway.BindAccount(account, mobile, true); });
    QApplication::restoreOverrideCursor();
    if (result != 1) {
        done();
        // The default takes 0, no usable answer, together with -1 to -3.
        switch (result) {
        case -4:
            ShowAt(*m_tip, m_edMobile, QStringLiteral("手机号后4位校验失败！"));
            break;
        case -5:
        case -6:
            ShowAt(*m_tip, m_edMobile, QStringLiteral("支付宝账号不存在或异常！"));
            break;
        default:
            ShowAt(*m_tip, m_edAccount, QStringLiteral("连接服务器失败，请稍后重试！"));
            break;
        }
        return;
    }
    // Without a yes no query is sent and m_nBound stays as it was.
    if (SkinMsgBox(QString(), QStringLiteral("您是否收到手机验证码信息，并且已经回复？"), MsgBox::IconQuestion,
                   MsgBox::ButtonsYesNo) != MsgBox::ResultOk) {
        done();
        return;
    }
    // The first query's account becomes the working copy; the second must
    // report the same account for the binding to count.
    QString working = account;
    QString reported;
    // A first reply without the success flag leaves the typed account in working, which the second
    // reply must then match. If the user typed A and both queries report B, the binding counts and
    // B is stored. The first result number is dropped; bound comes from the second query.
    const int bound = OffWindowThread([&] {
        QString mobileOut;
        (void)gateway.QueryBindUser(working, mobileOut);
        return gateway.QueryBindUser(reported, mobileOut);
    });
    done();
    if (bound == 1 && reported == working) {
        m_strAccount = reported;
        if (m_main)
            m_main->AddOperateInfo(QStringLiteral("433"));
        SkinMsgBox(QString(), QStringLiteral("恭喜您，你的支付宝收银账号已绑定成功！"), MsgBox::IconPass,
                   MsgBox::ButtonsOk);
        m_nBound = 1;
        accept();
        return;
    }
    SkinMsgBox(QString(), QStringLiteral("您的绑定账号请求，无法得到确认，稍候重试！"), MsgBox::IconQuestion,
               MsgBox::ButtonsOk);
}

// Ignored while a request is running, because the worker's result is still to be handled by
// OnButtonOK in this object.
void CAlipayBindDlg::OnButtonCancel()
{
    if (m_busy)
        return;
    m_nBound = 0;
    reject();
}

void CAlipayBindDlg::OnLinkAgreement() { CUtil::OpenUrl(m_hosts.alipayWeb + QStringLiteral("/agentProtocol.htm")); }

void CAlipayBindDlg::OnLinkRegister()
{
    CUtil::OpenUrl(m_hosts.alipayWeb + QStringLiteral("/user/reg/index.htm?src=junhengbu1024"));
}

// Escape is swallowed before the base class sees it, so it does not close the dialog. Enter works
// only with the focus on OK; elsewhere it is swallowed too and cannot send a request from an edit
// field.
void CAlipayBindDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        if (focusWidget() == m_btnOk)
            OnButtonOK();
        return;
    }
    CCaptionlessDlg::keyPressEvent(event);
}

void CAlipayBindDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    LayoutControls();
}

// Places the controls relative to the right and bottom edges where they belong there: at 460 by
// 260, OK runs from x 312 to 378 and Cancel starts at 384. It uses every button, label and edit,
// so it may run only after the constructor has created them.
void CAlipayBindDlg::LayoutControls()
{
    const int cr = width();
    const int cb = height();
    const auto ltrb = [](int l, int t, int r, int b) { return FromLTRB(l, t, r, b); };
    m_btnClose->setGeometry(ltrb(cr - 39, 0, cr, 24));
    m_btnHeading->setGeometry(ltrb(30, 92, 300, 112));
    m_lblAccount->setGeometry(ltrb(40, 118, 130, 140));
    m_edAccount->setGeometry(ltrb(132, 118, 330, 140));
    m_lblMobile->setGeometry(ltrb(40, 146, 130, 168));
    m_edMobile->setGeometry(ltrb(132, 146, 200, 168));
    m_chkAgree->setGeometry(ltrb(40, 176, 58, 194));
    m_btnAgreement->setGeometry(ltrb(60, 176, 330, 194));
    m_btnRegister->setGeometry(ltrb(12, cb - 32, 230, cb - 12));
    m_btnOk->setGeometry(ltrb(cr - 148, cb - 34, cr - 82, cb - 10));
    m_btnCancel->setGeometry(ltrb(cr - 76, cb - 34, cr - 10, cb - 10));
}

void CAlipayBindDlg::PaintContent(QPainter& p) const
{
    // The picture is null when it could not be loaded; the dialog then works without its title
    // image.
    if (!m_title.isNull())
        p.drawImage(QRect(2, 26, 454, 58), m_title);
}
