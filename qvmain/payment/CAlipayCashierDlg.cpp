/*
 * Runs the cashier's side of a barcode payment, from checking the bound account to showing the
 * collected amount. The first show starts a query on m_checker, whose queued signal brings the
 * result back to the window thread and decides whether paying is possible. A charge gets one order
 * number, and when its outcome is unclear the trade is queried by that number. If it stays
 * unclear, the order is kept in m_pendingOrder and settled before the next charge, so a customer
 * is not charged twice for it. m_busy and m_nChecking keep the dialog open while such work runs.
 */
#include "CAlipayCashierDlg.h"

#include "CAlipayBindDlg.h"
#include "PaymentDlgParts.h"

#include <CBalloonTip.h>
#include <CFindPswDlg.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CUtil.h>
#include <IniFile.h>
#include <ProgramFolder.h>
#include <SkinMsgBox.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinPictures.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>

using namespace PaymentDlgParts;

namespace {

// Some of these texts are also state: OnButtonPay compares its button with kNext and OnButtonBind
// compares its own with kBind. Set those captions only through the constants, or a click takes the
// wrong branch.
const QString kPay = QStringLiteral("收银确认");
const QString kNext = QStringLiteral("继续收款");
const QString kBind = QStringLiteral("立即绑定");
const QString kUnbind = QStringLiteral("解绑账号");
const QString kUnbound = QStringLiteral("您还没有绑定支付宝收银账号");
const QString kScanHint = QStringLiteral("请扫描顾客手机上的支付条码或输入条码下方数字串");
const QString kBarcodeHint = QStringLiteral("扫描顾客手机上的支付条码或输入条码下方数字串！");
const QString kWorking = QStringLiteral("正在处理本次交易，请稍候...");
const QString kPayFailed = QStringLiteral("本次交易支付失败！");
const QString kFailedLine = QStringLiteral("本次支付失败！");
const QString kBusy = QStringLiteral("因服务器繁忙，本次交易失败，请稍候重试！");
const QString kUnknown = QStringLiteral("本次交易结果未知，请在顾客手机上核对是否已付款！");
const QString kNotConfigured = QStringLiteral("条码收银服务尚未配置！");
// A COLORREF keeps blue in its high byte (0x00bbggrr), so this value is blue and not red.
constexpr COLORREF kWorkingBlue = 0xFF0000;

// The cut to 256 characters applies to the fallback as well.
QString advSetting(const CQVMainServices* main, const QString& key, const QString& fallback)
{
    return IniFile::readString(ProgramFolderOf(main) + QStringLiteral("QVAdv.ini"), QStringLiteral("SYSCONFIG"), key,
                               fallback)
        .left(256);
}

// The leading number of a text, as the C library reads one; 0 when the
// text does not start with a number.
double leadingNumber(const QString& text)
{
    // "12.50元" gives 12.5, ".5" gives 0.5 and "-3" gives -3, which ReadCharge then refuses as too
    // small. The pattern has no exponent part, so "1e3" gives 1.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

bool allDigits(const QString& text)
{
    // The + makes an empty text fail too, and the class takes ASCII digits only, so full-width
    // digits are refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

}  // namespace

CAlipayCashierDlg::CAlipayCashierDlg(CQVMainServices* main, QWidget* parent)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg),
      m_gateway(ServiceHosts::Load(ProgramFolderOf(m_main)), m_main ? m_main->m_strUserGUID : QString())
{
    setWindowTitle(QStringLiteral("条码收银"));
    setFixedSize(kWidth, kHeight);
    m_look.logo = false;
    m_look.backMargins = QMargins(1, 10, 1, 1);
    const QString skin = ProgramFolder::path() + QStringLiteral("Skin2/");
    m_title = SkinPictures::Picture(skin + QStringLiteral("alipay/alipay_title_70.bmp"));
    m_pass = SkinPictures::Picture(skin + QStringLiteral("pass.bmp"));

    m_tip = new CBalloonTip(this);
    m_edAmount = new CSkinEdit(this);
    m_edAmount->setObjectName(QStringLiteral("ctl_2482"));
    m_edAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edBarcode = new CSkinEdit(this);
    m_edBarcode->setObjectName(QStringLiteral("ctl_2483"));
    m_lblAmount = TextLine(this, QStringLiteral("ctl_1023"), QStringLiteral("应收款："));
    m_lblBarcode = TextLine(this, QStringLiteral("ctl_1024"), QStringLiteral("手机条码："));
    m_btnUnit = TextLine(this, QStringLiteral("ctl_2493"), QStringLiteral("元"));
    m_btnHint = TextLine(this, QStringLiteral("ctl_2495"), QStringLiteral("请扫描顾客手机上的支付条码,或输入条码下方数字串"));
    m_btnAccountLabel = TextLine(this, QStringLiteral("ctl_1587"), QStringLiteral("您的支付宝账号："));
    m_btnAccountLabel->hide();
    m_btnAccount = TextLine(this, QStringLiteral("ctl_2484"), kUnbound);
    m_btnBind = Button(this, QStringLiteral("ctl_1193"), kBind);
    SetLinkStyle(m_btnBind);
    m_btnPay = Button(this, QStringLiteral("ctl_1530"), kPay);
    m_btnCancel = Button(this, QStringLiteral("ctl_1483"), QStringLiteral("取消"));
    m_btnClose = CloseButton(this, QStringLiteral("ctl_1194"));
    m_btnIntro = Button(this, QStringLiteral("ctl_1000"), QStringLiteral("什么是支付宝条码收银？"));
    SetLinkStyle(m_btnIntro);
    m_btnHelp = Button(this, QStringLiteral("ctl_1001"), QStringLiteral("帮助？"));
    SetLinkStyle(m_btnHelp);
    m_btnResult = TextLine(this, QStringLiteral("ctl_2496"));
    m_btnResult->SetFontStyle(700, false);
    m_btnResult->hide();
    m_btnPassPic = TextLine(this, QStringLiteral("ctl_2253"));
    m_btnPassPic->hide();
    if (m_main) {
        m_edAmount->setFont(m_main->PageFont());
        m_edBarcode->setFont(m_main->PageFont());
    }

    connect(m_btnBind, &QPushButton::clicked, this, &CAlipayCashierDlg::OnButtonBind);
    connect(m_btnPay, &QPushButton::clicked, this, &CAlipayCashierDlg::OnButtonPay);
    connect(m_btnCancel, &QPushButton::clicked, this, &CAlipayCashierDlg::OnButtonCancel);
    connect(m_btnClose, &QPushButton::clicked, this, &CAlipayCashierDlg::OnButtonCancel);
    connect(m_btnIntro, &QPushButton::clicked, this, &CAlipayCashierDlg::OnLinkIntro);
    connect(m_btnHelp, &QPushButton::clicked, this, &CAlipayCashierDlg::OnLinkHelp);
    // The signal is emitted on the checker thread. Queued delivery moves the slot to the window
    // thread, where it may touch widgets; called directly, it would also make the checker thread
    // join itself.
    connect(this, &CAlipayCashierDlg::bindChecked, this, &CAlipayCashierDlg::OnBindChecked, Qt::QueuedConnection);
    LayoutControls();
}

CAlipayCashierDlg::~CAlipayCashierDlg()
{
    // Destroying a std::thread that is still joinable ends the program, so the destructor waits
    // for a query that is still running.
    if (m_checker.joinable())
        m_checker.join();
}

// Shows the dialog modally and returns 1 if at least one charge was collected: PrepareNext does
// not reset m_nPaid, so a later failed charge does not undo it. The amount has to be set before
// exec(), because the first show copies it into the edit field.
int CAlipayCashierDlg::Run(CQVMainServices* main, double amount)
{
    CAlipayCashierDlg dlg(main);
    dlg.m_fAmount = amount;
    dlg.exec();
    return dlg.m_nPaid;
}

// The clock is kept in m_clock as well as in the gateway, because NewOrderNo reads it and
// RunBindDialog passes it on.
void CAlipayCashierDlg::SetClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    m_gateway = AlipayGateway(ServiceHosts::Load(ProgramFolderOf(m_main)), m_main ? m_main->m_strUserGUID : QString(),
                              m_clock);
}

QString CAlipayCashierDlg::HintText() const { return m_btnHint->text(); }

// isVisibleTo asks whether the label would show if the dialog did, so the text is also available
// while the dialog itself is hidden.
QString CAlipayCashierDlg::ResultText() const { return m_btnResult->isVisibleTo(this) ? m_btnResult->text() : QString(); }

void CAlipayCashierDlg::showEvent(QShowEvent* event)
{
    CCaptionlessDlg::showEvent(event);
    // Showing the dialog again must not start a second check: assigning to m_checker while it is
    // joinable would end the program, and the amount field would be overwritten.
    if (!m_initDone) {
        m_initDone = true;
        OnInitDialog();
    }
}

void CAlipayCashierDlg::OnInitDialog()
{
    m_strIntroUrl = advSetting(m_main, QStringLiteral("ALIPAYURL"),
                               ServiceHosts::Load(ProgramFolderOf(m_main)).alipayWeb +
                                   QStringLiteral("/product/tiaoma.htm?src=junhengbu1024"));
    m_btnIntro->setText(advSetting(m_main, QStringLiteral("ALIPAYNAME"), QStringLiteral("什么是支付宝条码收银？")));
    m_edAmount->setText(QString::asprintf("%.2f", m_fAmount));
    // With an amount given, 12.50 for example, the cashier can scan at once; with 0 the amount has
    // to be typed first.
    if (m_fAmount > 0.01) {
        m_edBarcode->setFocus();
        m_edBarcode->selectAll();
    } else {
        m_edAmount->setFocus();
    }
    StartCheck();
}

// Puts the dialog into its checking state and starts the account query. Pay stays disabled until
// OnBindChecked has the answer.
void CAlipayCashierDlg::StartCheck()
{
    m_btnAccount->setText(QStringLiteral("正在校验支付宝,请稍候！"));
    SetTextColour(m_btnAccount, kBlack);
    m_btnBind->hide();
    LayoutControls();
    m_btnPay->setEnabled(false);
    // Without a configured gateway no thread starts and m_nChecking is not set, so the dialog can
    // be left at once.
    if (!m_gateway.IsConfigured()) {
        m_btnAccount->setText(kNotConfigured);
        SetTextColour(m_btnAccount, kRed);
        return;
    }
    // Set before the thread starts; from here Cancel and closing are refused until OnBindChecked
    // clears it.
    m_nChecking = 1;
    // The worker touches no widget: it reports by a queued signal, and the
    // dialog does not end before it is joined.
    m_checker = std::thread([this, gateway = m_gateway] {
        QString account;
        QString mobile;
        const int result = gateway.QueryBindUser(account, mobile);
        emit bindChecked(result, account, mobile);
    });
}

void CAlipayCashierDlg::OnBindChecked(int result, const QString& account, const QString& mobile)
{
    // Emitting the signal was the worker's last statement, so this join hardly waits.
    if (m_checker.joinable())
        m_checker.join();
    m_strAccount = account;
    m_strMobile = mobile;
    // Each result other than 1 is shown as unbound, including 0 for a gateway that did not answer.
    if (result == 1)
        ShowBound();
    else
        ShowUnbound();
    m_nChecking = 0;
    update();
}

// Expects m_strAccount to be set already, since it displays it. The caption kUnbind is what makes
// the next click on the link an unbind.
void CAlipayCashierDlg::ShowBound()
{
    m_btnAccountLabel->show();
    m_btnAccount->setText(m_strAccount);
    SetTextColour(m_btnAccount, kLinkBlue);
    m_btnBind->setText(kUnbind);
    SetLinkStyle(m_btnBind);
    m_btnBind->show();
    // Must follow the show() above: the width of the account text depends on whether the link is
    // hidden.
    LayoutControls();
    m_btnPay->setEnabled(true);
    update();
}

void CAlipayCashierDlg::ShowUnbound()
{
    m_btnAccountLabel->hide();
    m_btnAccount->setText(kUnbound);
    SetTextColour(m_btnAccount, kRed);
    m_btnBind->setText(kBind);
    SetLinkStyle(m_btnBind);
    m_btnBind->SetTextColors(kRed, kLinkBlue);
    m_btnBind->show();
    LayoutControls();
    m_btnPay->setEnabled(false);
    update();
}

// Gets the last four digits from m_askLastFour when that is set, else from a prompt. On false
// digits is left as it was and the caller sends nothing.
bool CAlipayCashierDlg::AskLastFour(QString& digits)
{
    if (m_askLastFour)
        return m_askLastFour(digits);
    CFindPswDlg prompt(m_main);
    prompt.m_nMode = 1;
    if (prompt.exec() != QDialog::Accepted)
        return false;
    digits = prompt.m_strResult;
    return true;
}

// Returns the newly bound account, or an empty string when the binding was cancelled or not
// confirmed. m_runBind, when set, replaces the dialog and has to keep to the same convention.
QString CAlipayCashierDlg::RunBindDialog()
{
    if (m_runBind)
        return m_runBind();
    CAlipayBindDlg bind(m_main);
    bind.SetClock(m_clock);
    bind.exec();
    return bind.m_nBound == 1 ? bind.m_strAccount : QString();
}

// Binds or unbinds, depending on the caption that ShowBound or ShowUnbound last gave the link.
// Binding is left to the bind dialog; unbinding sends its request from here and then queries the
// account again.
void CAlipayCashierDlg::OnButtonBind()
{
    if (m_busy)
        return;
    // A missing main object counts as not being the administrator.
    if (!m_main || !m_main->m_bIsAdmin) {
        ShowAt(*m_tip, m_btnBind, QStringLiteral("你是老板吗？请重新登录吧"));
        return;
    }
    if (m_btnBind->text() == kBind) {
        const QString account = RunBindDialog();
        if (!account.isEmpty()) {
            m_strAccount = account;
            ShowBound();
        }
        return;
    }
    QString digits;
    if (!AskLastFour(digits))
        return;
    m_busy = true;
    SetCommandsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const AlipayGateway gateway = m_gateway;
    const QString account = m_strAccount;
    const int result = OffWindowThread([&] { return gateway.BindAccount(account, digits, false); });
    QApplication::restoreOverrideCursor();
    if (result == 1) {
        // The answer is not used; the query that follows decides what is shown.
        SkinMsgBox(QString(), QStringLiteral("您是收到手机验证码信息，并且已经回复？"), MsgBox::IconPass,
                   MsgBox::ButtonsYesNo);
        QString scratchAccount;
        QString scratchMobile;
        const int bound =
            OffWindowThread([&] { return gateway.QueryBindUser(scratchAccount, scratchMobile); });
        m_busy = false;
        SetCommandsEnabled(true);
        if (bound != 1) {
            ShowAt(*m_tip, m_btnBind, QStringLiteral("解绑账号成功！需要更换新的收款账号，请重新绑定！"));
            m_strAccount.clear();
            ShowUnbound();
        }
        return;
    }
    m_busy = false;
    SetCommandsEnabled(true);
    // 0 means that no usable answer came, so it gets a text of its own, apart from the refusals.
    switch (result) {
    case 0:
        ShowAt(*m_tip, m_btnBind, QStringLiteral("因服务器无法响应，本次解绑账号失败，请稍候重试！"));
        break;
    case -4:
        ShowAt(*m_tip, m_btnBind, QStringLiteral("手机码验证失败"));
        break;
    case -5:
        ShowAt(*m_tip, m_btnBind, QStringLiteral("支付宝账号已被冻结！"));
        break;
    default:
        // The gateway refused for its own reasons: the shop may try again.
        ShowAt(*m_tip, m_btnBind, QStringLiteral("操作失败，请稍候重试！"));
        break;
    }
}

void CAlipayCashierDlg::SetCommandsEnabled(bool on)
{
    // Switching the commands back on does not enable Pay while no account is known.
    m_btnPay->setEnabled(on && !m_strAccount.isEmpty());
    m_btnCancel->setEnabled(on);
    m_btnBind->setEnabled(on);
}

void CAlipayCashierDlg::SetHint(const QString& text, COLORREF colour)
{
    m_btnHint->setText(text);
    SetTextColour(m_btnHint, colour);
    // Paints at once instead of waiting for the event loop, so the new text is visible before the
    // work that follows begins.
    m_btnHint->repaint();
}

// Builds "jhb_" and fourteen digits of local time down to the second. Each part is padded with
// zeros, so 9:05:07 ends in 090507. The caller has to keep the result, because later queries find
// the trade by it.
QString CAlipayCashierDlg::NewOrderNo() const
{
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("jhb_%04d%02d%02d%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

// Queries the order up to kQueryTries times and stops at the first definite answer. The trade
// number is passed empty because a charge without an answer brought none; the order number
// identifies the trade.
AlipayGateway::TradeState CAlipayCashierDlg::SettleUnknown(const QString& order)
{
    const AlipayGateway gateway = m_gateway;
    AlipayGateway::TradeState state = AlipayGateway::TradeState::Unknown;
    for (int n = 0; n < kQueryTries; ++n) {
        state = OffWindowThread([&] { return gateway.QueryTradeState(QString(), order); });
        if (state != AlipayGateway::TradeState::Unknown)
            break;
        // Pauses only between tries: three tries would mean two pauses, and none after the last.
        if (n + 1 < kQueryTries)
            Pause(m_pauseMs);
    }
    return state;
}

void CAlipayCashierDlg::EndBusy()
{
    m_busy = false;
    SetCommandsEnabled(true);
}

// Returns true when a new charge may go ahead, with m_busy still set. On false the press is used
// up: the message is shown and the commands are already released, so the caller just returns.
bool CAlipayCashierDlg::SettlePending()
{
    // A charge of unknown outcome is settled first: the customer may have
    // paid it already.
    if (m_pendingOrder.isEmpty())
        return true;
    SetHint(kWorking, kWorkingBlue);
    const AlipayGateway::TradeState state = SettleUnknown(m_pendingOrder);
    EndBusy();
    if (state == AlipayGateway::TradeState::Paid) {
        // The amount belongs to the earlier charge; the edit field may hold a different one by
        // now.
        const QString amount = m_pendingAmount;
        m_pendingOrder.clear();
        Collected(amount);
        return false;
    }
    // m_pendingOrder is kept, so the next press asks about the same order again and does not start
    // a new charge.
    if (state == AlipayGateway::TradeState::Unknown) {
        Failed(kPayFailed, kUnknown);
        return false;
    }
    // The earlier charge was not paid and can be forgotten. EndBusy has released the commands
    // above, so they are locked again for the new charge.
    m_pendingOrder.clear();
    m_busy = true;
    SetCommandsEnabled(false);
    return true;
}

// Reads and checks both fields, reporting the first bad one in a balloon. amount is filled even on
// false, so use it only after true.
bool CAlipayCashierDlg::ReadCharge(QString& amount, QString& barcode)
{
    const double value = leadingNumber(m_edAmount->text().left(31));
    amount = QString::asprintf("%.2f", value);
    // The number is tested, not the rounded text: 0.009 would print as 0.01 but is refused.
    if (value < 0.01) {
        ShowAt(*m_tip, m_edAmount, QStringLiteral("请输入应收款！不能少于0.01元"));
        return false;
    }
    barcode = m_edBarcode->text().trimmed();
    if (barcode.isEmpty() || !allDigits(barcode)) {
        ShowAt(*m_tip, m_edBarcode, kBarcodeHint);
        return false;
    }
    return true;
}

// Handles a charge that waits for the customer's SMS. It is entered with m_busy set and releases
// it itself. The gateway's answer counts for more than the cashier's: even after a no the order is
// queried once, and a paid trade is shown as collected.
void CAlipayCashierDlg::AwaitConfirmedTrade(const AlipayGateway& gateway, const QString& order, const QString& amount)
{
    const bool confirmed = SkinMsgBox(QString(), QStringLiteral("客户是否通过手机短信确认本次支付？"),
                                      MsgBox::IconQuestion, MsgBox::ButtonsYesNo) == MsgBox::ResultOk;
    const int tries = confirmed ? kQueryTries : 1;
    bool paid = false;
    for (int n = 0; n < tries && !paid; ++n) {
        // QueryTrade gives -1 for an unpaid trade as well as for no answer, so every result but 1
        // is tried again while tries remain.
        paid = OffWindowThread([&] { return gateway.QueryTrade(QString(), order); }) == 1;
        if (!paid && n + 1 < tries)
            Pause(m_pauseMs);
    }
    EndBusy();
    if (paid)
        Collected(amount);
    else if (confirmed)
        Failed(kPayFailed, kFailedLine);
    else
        Failed(QStringLiteral("顾客已取消本次支付！"), kFailedLine);
}

// Follows a charge that returned 0, when the money may or may not have moved. It takes over both
// the wait cursor and m_busy from OnButtonPay and has to release both.
void CAlipayCashierDlg::SettleAfterCharge(const QString& order, const QString& amount)
{
    const AlipayGateway::TradeState state = SettleUnknown(order);
    QApplication::restoreOverrideCursor();
    EndBusy();
    if (state == AlipayGateway::TradeState::Paid) {
        Collected(amount);
    } else if (state == AlipayGateway::TradeState::NotPaid) {
        Failed(kPayFailed, kBusy);
    } else {
        // Remembered together with its amount, so the next press on Pay goes through SettlePending
        // before a new order number is made.
        m_pendingOrder = order;
        m_pendingAmount = amount;
        Failed(kPayFailed, kUnknown);
    }
}

void CAlipayCashierDlg::ShowRefusal(int result)
{
    switch (result) {
    case -5:
        Failed(kPayFailed, QStringLiteral("顾客的支付宝余额不足！"));
        break;
    case -6:
        Failed(kPayFailed, QStringLiteral("超过单笔交易规定的最高额度！"));
        break;
    case -7:
        Failed(kPayFailed, QStringLiteral("条码无效！请重新扫描或输入条码."));
        // The rejected digits are selected, so the next scan replaces them and is not appended.
        m_edBarcode->setFocus();
        m_edBarcode->selectAll();
        break;
    default:
        Failed(kPayFailed, kWorking);
        break;
    }
}

// One press either clears the form for the next customer or runs a whole charge: settle an open
// order, read the fields, charge, then branch on the result. Once m_busy is set, each path has to
// end in EndBusy, here or in the method it hands over to.
void CAlipayCashierDlg::OnButtonPay()
{
    if (m_busy)
        return;
    // After a collected charge the same button only resets the form; nothing is sent.
    if (m_btnPay->text() == kNext) {
        PrepareNext();
        return;
    }
    if (!m_gateway.IsConfigured()) {
        ShowBeside(*m_tip, m_btnHint, kNotConfigured);
        return;
    }
    m_busy = true;
    SetCommandsEnabled(false);
    m_tip->HideTooltip();
    // Runs before the fields are read, so an open order is settled even if they are empty now.
    if (!SettlePending())
        return;
    QString amount;
    QString barcode;
    if (!ReadCharge(amount, barcode)) {
        EndBusy();
        return;
    }
    SetHint(kWorking, kWorkingBlue);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Made once per charge, as the charge and all queries about it must carry the same number.
    const QString order = NewOrderNo();
    const AlipayGateway gateway = m_gateway;
    const QString shop = m_strAccount;
    QString tradeNo;
    const int result = OffWindowThread([&] { return gateway.PayByBarcode(barcode, amount, order, QString(), shop, tradeNo); });

    // Returns with the wait cursor still set, since SettleAfterCharge goes on querying and
    // restores it. The other results restore it just below, so each path does so exactly once.
    if (result == 0) {
        SettleAfterCharge(order, amount);
        return;
    }
    QApplication::restoreOverrideCursor();
    if (result == 1) {
        EndBusy();
        Collected(amount);
    } else if (result == -8) {
        // No EndBusy here: the commands stay locked during the question and the queries, and
        // AwaitConfirmedTrade releases them.
        AwaitConfirmedTrade(gateway, order, amount);
    } else {
        EndBusy();
        ShowRefusal(result);
    }
}

// Reports a failure twice: the balloon gives the general message, and the red hint line gives the
// reason.
void CAlipayCashierDlg::Failed(const QString& balloon, const QString& hint)
{
    ShowBeside(*m_tip, m_btnHint, balloon);
    SetHint(hint, kRed);
}

// Turns the form into a receipt for the given amount. Changing the caption to kNext makes the next
// press call PrepareNext, so the same input cannot be charged again by pressing twice.
void CAlipayCashierDlg::Collected(const QString& amount)
{
    if (m_main)
        m_main->AddOperateInfo(QStringLiteral("434"));
    // The element type is spelled out because the pointers are of different classes, from which no
    // common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblAmount, m_lblBarcode, m_edAmount, m_edBarcode, m_btnHint,
                                                      m_btnUnit, m_btnIntro, m_btnHelp})
        w->hide();
    m_btnResult->setText(QStringLiteral("收款成功！本次收款：%1 元").arg(amount));
    m_btnResult->show();
    m_btnPassPic->show();
    m_btnPay->setText(kNext);
    m_nPaid = 1;
    update();
}

// Undoes what Collected did to the form, so the two widget lists have to stay the same. The bound
// account and m_nPaid are kept.
void CAlipayCashierDlg::PrepareNext()
{
    m_edAmount->clear();
    m_edBarcode->clear();
    SetHint(kScanHint, kBlack);
    m_btnResult->hide();
    m_btnResult->setText(QString());
    m_btnPassPic->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblAmount, m_lblBarcode, m_edAmount, m_edBarcode, m_btnHint,
                                                      m_btnUnit, m_btnIntro, m_btnHelp})
        w->show();
    m_btnPay->setText(kPay);
    m_edAmount->setFocus();
    m_edAmount->selectAll();
    update();
}

void CAlipayCashierDlg::OnButtonCancel()
{
    // Leaving now would destroy the dialog while its worker is still needed, and the destructor
    // would block the window until the query ended.
    if (m_nChecking == 1 || m_busy) {
        ShowBeside(*m_tip, m_btnAccount, QStringLiteral("正在校验商家信息，退出请稍候！"));
        return;
    }
    reject();
}

// Closing by the window system does not pass through OnButtonCancel, so the same condition is
// tested here and the event ignored.
void CAlipayCashierDlg::closeEvent(QCloseEvent* event)
{
    if (m_nChecking == 1 || m_busy) {
        event->ignore();
        ShowBeside(*m_tip, m_btnAccount, QStringLiteral("正在校验商家信息，退出请稍候！"));
        return;
    }
    CCaptionlessDlg::closeEvent(event);
}

void CAlipayCashierDlg::OnLinkIntro() { CUtil::OpenUrl(m_strIntroUrl); }

void CAlipayCashierDlg::OnLinkHelp()
{
    // Read at each click, whereas the address of the introduction is read once when the dialog
    // opens.
    CUtil::OpenUrl(advSetting(m_main, QStringLiteral("ALIPAYHELP"),
                              ServiceHosts::Load(ProgramFolderOf(m_main)).alipayWeb +
                                  QStringLiteral("/lab/help_detail.htm?help_id=248573")));
}

// Escape is swallowed so that it does not end the dialog. Enter moves on from the amount field and
// charges from the barcode field, so a scanner that sends Enter after the digits starts the
// payment by itself.
void CAlipayCashierDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        CCaptionlessDlg::keyPressEvent(event);
        return;
    }
    event->accept();
    QWidget* focus = focusWidget();
    if (focus == m_edAmount) {
        focusNextChild();
    } else if (focus == m_btnBind) {
        OnButtonBind();
    } else if (focus == m_btnPay || focus == m_edBarcode) {
        // Without an account the balloon points at the bind link, and OnButtonPay is not called.
        if (m_strAccount.isEmpty())
            ShowAt(*m_tip, m_btnBind, QStringLiteral("请设置商家收款支付宝账号!"));
        else
            OnButtonPay();
    }
}

void CAlipayCashierDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    LayoutControls();
}

void CAlipayCashierDlg::LayoutControls()
{
    const int cr = width();
    const int cb = height();
    const auto ltrb = [](int l, int t, int r, int b) { return FromLTRB(l, t, r, b); };
    m_btnClose->setGeometry(ltrb(cr - 39, 0, cr, 24));
    m_btnAccountLabel->setGeometry(ltrb(176, 30, cr - 10, 48));
    // The bind link's room goes to the account text while the link is hidden.
    m_btnAccount->setGeometry(ltrb(176, 48, m_btnBind->isHidden() ? cr - 10 : cr - 62, 66));
    m_btnBind->setGeometry(ltrb(cr - 62, 48, cr - 8, 66));
    m_lblAmount->setGeometry(ltrb(20, 78, 90, 100));
    m_edAmount->setGeometry(ltrb(92, 78, 232, 100));
    m_btnUnit->setGeometry(ltrb(236, 78, 260, 100));
    m_lblBarcode->setGeometry(ltrb(20, 106, 90, 128));
    m_edBarcode->setGeometry(ltrb(92, 106, cr - 20, 128));
    m_btnHint->setGeometry(ltrb(20, 134, cr - 10, 154));
    // The tick and the result line share the area of the two input rows, which is why Collected
    // hides those rows and PrepareNext brings them back.
    m_btnPassPic->setGeometry(ltrb(30, 86, 70, 126));
    m_btnResult->setGeometry(ltrb(80, 94, cr - 10, 118));
    m_btnIntro->setGeometry(ltrb(12, cb - 32, 160, cb - 12));
    m_btnHelp->setGeometry(ltrb(162, cb - 32, 212, cb - 12));
    m_btnPay->setGeometry(ltrb(cr - 148, cb - 34, cr - 82, cb - 10));
    m_btnCancel->setGeometry(ltrb(cr - 76, cb - 34, cr - 10, cb - 10));
}

void CAlipayCashierDlg::PaintContent(QPainter& p) const
{
    if (!m_title.isNull())
        p.drawImage(QRect(2, 26, 168, 41), m_title);
    // m_btnPassPic serves as a switch and a position: the picture is drawn here in its own size
    // from the control's top left corner, while the control is visible.
    if (m_btnPassPic->isVisible() && !m_pass.isNull())
        SkinDraw::DrawTransBitmap(p, m_pass, QRect(m_btnPassPic->geometry().topLeft(), m_pass.size()),
                                  SkinColor::kMagenta, 255);
}
