/*
 * Builds the SMS window, lays it out and routes its events; sending and reading the balance run
 * through methods of the same class that start workers. The first show runs OnInitDialog, which
 * takes the web account from the main services and chooses between account mode, with a balance
 * read on a timer, and registration mode. Logging in later through the account link moves the
 * window from the second mode to the first. The edits, the signature box and their handlers meet
 * in UpdateCharCount, and links and Ctrl+Enter arrive through eventFilter. m_addressBookOpen
 * guards hiding and closing while the address book's nested event loop runs.
 */
#include "CSendSMSDlg.h"

#include <CAddressBookDlg.h>
#include <CBalloonTip.h>
#include <CGrapChexBox.h>
#include <CGsmModem.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSkinLink.h>
#include <CSysBLL.h>
#include <CWebAccountDlg.h>
#include <ContactDialogParts.h>
#include <CppSQLite3Exception.h>
#include <IniFile.h>
#include <ModemDevices.h>
#include <ProgramFolder.h>
#include <QtTimerBackend.h>
#include <SmsInput.h>
#include <SmsMoney.h>
#include <UserLoginRequest.h>

#include <QDesktopServices>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QThread>
#include <QUrl>

namespace {

const QString kNumbersPrompt =
    QStringLiteral("请输入接收短信的手机号码，群发时用逗号(\",\")或分号(\";\")分隔号码");
const QString kRegisterTip = QStringLiteral("发送短信功能需要拓屿网账号！请点这里立即注册.");
constexpr COLORREF kLinkNormal = SkinColor::Rgb(0, 102, 204);
constexpr COLORREF kLinkAlert = SkinColor::Rgb(255, 0, 0);
constexpr int kTipDelay = 4000;

// Reads a host from the Server section of QVMain.ini. The folder must end in a separator, as the
// file name is simply appended. The fallback is applied again after trimming, so a key holding
// only blanks still gives the fallback rather than an empty host.
QString ServerSetting(const QString& folder, const QString& key, const QString& fallback)
{
    const QString value =
        IniFile::readString(folder + QStringLiteral("QVMain.ini"), QStringLiteral("Server"), key, fallback).trimmed();
    return ServiceHosts::Normalised(value.isEmpty() ? fallback : value);
}

}  // namespace

// Sets up everything the setters may replace before the first show: timers, modem devices, and the
// page and file openers. Account and modem wait for OnInitDialog.
CSendSMSDlg::CSendSMSDlg(QWidget* parent, CQVMainServices* main, bool modemMethod)
    : CSkinDlg(parent), m_main(main), m_modemMethod(modemMethod)
{
    // Closing must not delete the window by itself: the main window owns that decision, because a
    // worker may still be running.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setModal(false);
    // The window is still hidden, so Qt holds the resize event back until the show; by then
    // BuildControls has made the widgets that resizeEvent moves.
    setFixedSize(kWidth, kHeight);
    const QString folder = m_main ? m_main->m_strAppFolder : ProgramFolder::path() + QLatin1Char('/');
    m_hosts = ServiceHosts::Load(folder);
    m_modemDevices = ModemDevices::candidates(folder + QStringLiteral("QVMain.ini"));
    m_timers = std::make_unique<QtTimerBackend>(this);
    m_timers->SetTickHandler([this](int id) { OnTimer(id); });
    // The account is read from the members at the moment of the call, so a login made later
    // through OnAccountLink is used without setting the opener again.
    m_openPage = [this](const QString& relayUrl, const QString& tail) {
        BuildUserLoginRequest(m_strUser, m_strPassword, relayUrl, tail);
    };
    m_openFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    BuildControls();
}

CSendSMSDlg::~CSendSMSDlg()
{
    // The main window deletes the window only when no worker runs; a
    // worker still running at the exit is waited for.
    for (QThread* worker : m_workers) {
        // Runs no event loop, so the queued finished call cannot erase from m_workers during this
        // loop. That call is dropped with the window, which is why the thread is deleted here and
        // its done part does not run.
        worker->wait();
        delete worker;
    }
    if (m_modem)
        m_modem->ClosePort();
}

// The tick handler has to be set again, since the one from the constructor went with the replaced
// backend; without it neither the balloon nor the first balance would come.
void CSendSMSDlg::SetTimerBackend(std::unique_ptr<ITimerBackend> timers)
{
    m_timers = std::move(timers);
    m_timers->SetTickHandler([this](int id) { OnTimer(id); });
}

// Creates the controls once and connects them. Object names carry the control numbers listed
// beside the members in the header. Positions are left to resizeEvent, and texts that depend on
// the account to the two mode methods.
void CSendSMSDlg::BuildControls()
{
    m_edNumbers = new CSkinEdit(this);
    m_edNumbers->setObjectName(QStringLiteral("ctl_1788"));
    m_edContent = new QPlainTextEdit(this);
    m_edContent->setObjectName(QStringLiteral("ctl_1293"));
    m_edContent->installEventFilter(this);
    m_edSign = new CSkinEdit(this);
    m_edSign->setObjectName(QStringLiteral("ctl_1789"));
    m_edSign->SetMaxChars(SmsInput::kMaxSignChars);
    m_chkSign = new CGrapChexBox(QStringLiteral("发送签名"), CGrapChexBox::KindCheck, this);
    m_chkSign->setObjectName(QStringLiteral("ctl_2433"));
    m_chkSign->setAutoDefault(false);
    m_lblCount = new CSkinLabel(QString(), this);
    m_lblCount->setObjectName(QStringLiteral("ctl_2434"));
    m_btnSend = new CSkinBtn(QStringLiteral("发送"), this);
    m_btnSend->setObjectName(QStringLiteral("ctl_1787"));
    m_btnSend->setToolTip(QStringLiteral("发送短信[CTRL+ENTER]"));
    m_btnBook = new CSkinBtn(QStringLiteral("通讯录"), this);
    m_btnBook->setObjectName(QStringLiteral("ctl_2428"));
    m_lnkAccount = new CSkinLink(QStringLiteral("您的账户余额："), this);
    m_lnkAccount->setObjectName(QStringLiteral("ctl_1530"));
    m_lblBalance = new CSkinLabel(QString(), this);
    m_lblBalance->setObjectName(QStringLiteral("ctl_1587"));
    m_lnkRecharge = new CSkinLink(QStringLiteral("立即充值"), this);
    m_lnkRecharge->setObjectName(QStringLiteral("ctl_2430"));
    m_lnkLog = new CSkinLink(QStringLiteral("查看发送记录"), this);
    m_lnkLog->setObjectName(QStringLiteral("ctl_2497"));
    m_lnkAgreement = new CSkinLink(QStringLiteral("用户协议"), this);
    m_lnkAgreement->setObjectName(QStringLiteral("ctl_2432"));
    m_lblGreeting = new CSkinLabel(QString(), this);
    m_lblGreeting->setObjectName(QStringLiteral("ctl_2429"));
    m_lblFee = new CSkinLabel(QStringLiteral("收费说明： 每条8分钱,65个字/条，详情请查看"), this);
    m_lblFee->setObjectName(QStringLiteral("ctl_2459"));
    m_rdoModem = new CGrapChexBox(QStringLiteral("通过上网卡发短信"), CGrapChexBox::KindRadio, this);
    m_rdoModem->setObjectName(QStringLiteral("ctl_1544"));
    m_rdoNetwork = new CGrapChexBox(QStringLiteral("通过网络发短信"), CGrapChexBox::KindRadio, this);
    m_rdoNetwork->setObjectName(QStringLiteral("ctl_1633"));
    m_btnMin = new CSkinBtn(this);
    m_btnMin->setObjectName(QStringLiteral("ctl_1192"));
    m_btnClose = new CSkinBtn(this);
    m_btnClose->setObjectName(QStringLiteral("ctl_1194"));
    ContactDialogParts::SkinCloseButton(m_btnClose);
    ContactDialogParts::SkinHeavyButton(m_btnSend);
    ContactDialogParts::SkinLightButton(m_btnBook);
    const QString dir = ProgramFolder::path() + QStringLiteral("\\Skin2\\dialog\\");
    m_btnMin->SetBitmaps(dir + QStringLiteral("btn_min_normal.bmp"), dir + QStringLiteral("btn_min_on.bmp"),
                         dir + QStringLiteral("btn_min_press.bmp"), dir + QStringLiteral("btn_min_normal.bmp"));
    // QDialog gives Enter to a default or auto-default button. With both off, Enter reaches
    // keyPressEvent, which acts only for the button that has the focus.
    for (CSkinBtn* b : {m_btnSend, m_btnBook, m_btnMin, m_btnClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Both stay hidden until ShowMethodButtons finds a modem to offer.
    m_rdoModem->hide();
    m_rdoNetwork->hide();
    for (CSkinLink* link : {m_lnkAccount, m_lnkRecharge, m_lnkLog, m_lnkAgreement}) {
        link->SetNormalColor(kLinkNormal);
        // The links have no clicked connection here; eventFilter acts on the mouse release
        // instead.
        link->installEventFilter(this);
    }
    if (m_main) {
        for (QWidget* edit : {static_cast<QWidget*>(m_edNumbers), static_cast<QWidget*>(m_edContent),
                              static_cast<QWidget*>(m_edSign)})
            edit->setFont(m_main->PageFont());
    }
    m_tip = new CBalloonTip(this);
    setTabOrder(m_edNumbers, m_edContent);
    setTabOrder(m_edContent, m_edSign);
    setTabOrder(m_edSign, m_btnSend);

    connect(m_btnSend, &QPushButton::clicked, this, &CSendSMSDlg::OnButtonSend);
    connect(m_btnBook, &QPushButton::clicked, this, &CSendSMSDlg::OnAddressBook);
    connect(m_btnClose, &QPushButton::clicked, this, &CSendSMSDlg::OnClose);
    connect(m_btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_chkSign, &QPushButton::clicked, this, [this] {
        // The click flips the mark by hand, and the count follows because the signature is part of
        // the counted text only while the box is checked.
        m_chkSign->SetCheck(m_chkSign->GetCheck() ? 0 : 1);
        UpdateCharCount();
    });
    connect(m_edContent, &QPlainTextEdit::textChanged, this, [this] {
        // The content's limit, as the edit's own limit would keep it.
        if (m_edContent->toPlainText().size() > SmsInput::kMaxContentChars) {
            // setPlainText would emit textChanged and enter this handler again. It also puts the
            // cursor at the start, so the cursor is moved to the end to let typing go on there.
            const QSignalBlocker quiet(m_edContent);
            m_edContent->setPlainText(m_edContent->toPlainText().left(SmsInput::kMaxContentChars));
            m_edContent->moveCursor(QTextCursor::End);
        }
        UpdateCharCount();
    });
    connect(m_edSign, &QLineEdit::textChanged, this, &CSendSMSDlg::UpdateCharCount);
    connect(m_rdoModem, &QPushButton::clicked, this, [this] {
        // The pair is kept exclusive by hand: each click checks its own button and clears the
        // other, so clicking the checked one again leaves it checked.
        m_rdoModem->SetCheck(1);
        m_rdoNetwork->SetCheck(0);
    });
    connect(m_rdoNetwork, &QPushButton::clicked, this, [this] {
        m_rdoNetwork->SetCheck(1);
        m_rdoModem->SetCheck(0);
    });
}

// Runs for each show, including the return from the address book, so the set-up is guarded by
// m_initDone while the modem is looked for every time. OnInitDialog must come first because it
// creates the modem object that FindModemPort needs.
void CSendSMSDlg::showEvent(QShowEvent* event)
{
    CSkinDlg::showEvent(event);
    if (!m_initDone)
        OnInitDialog();
    if (m_modemMethod)
        FindModemPort();
}

void CSendSMSDlg::hideEvent(QHideEvent* event)
{
    CSkinDlg::hideEvent(event);
    // Hiding for the address book skips the search; the show that follows it searches anyway.
    if (m_modemMethod && m_initDone && !m_addressBookOpen)
        FindModemPort();
}

// First-show set-up. It takes copies of the account and password, so the window works on its own
// pair from here on, and an empty account name means no account.
void CSendSMSDlg::OnInitDialog()
{
    m_initDone = true;
    setWindowTitle(QStringLiteral("钧衡簿-发送手机短信"));
    m_edNumbers->SetPromptText(kNumbersPrompt);
    m_modem = std::make_unique<CGsmModem>();
    if (m_main) {
        m_strUser = m_main->m_strWebAccount;
        m_strPassword = m_main->m_strWebPassword;
    }
    if (HasAccount()) {
        ShowAccountMode();
        m_timers->SetTimer(kTimerBalance, 1000);
    } else {
        ShowNoAccountMode();
    }
    m_chkSign->SetCheck(1);
    UpdateCharCount();
}

// Used at the first show and again after a login. It turns the account link back into the balance
// caption and shows what registration mode hid.
void CSendSMSDlg::ShowAccountMode()
{
    m_lnkAccount->setText(QStringLiteral("您的账户余额："));
    m_lblBalance->show();
    m_lnkRecharge->show();
    m_lnkLog->show();
    m_lblGreeting->setText(QStringLiteral("尊敬的用户：%1 您好！欢迎使用钧衡簿手机短信应用").arg(m_strUser));
    // The stored signature fills only an empty field, so one typed before logging in is not
    // overwritten.
    if (m_main && m_edSign->text().isEmpty()) {
        try {
            const QString sign = CSysBLL().GetSMSSign(m_main->m_db);
            if (!sign.isEmpty())
                m_edSign->SetText(sign);
        } catch (const CppSQLite3Exception&) {
            // No stored signature: the field stays for typing one.
        }
    }
}

// The same link widget serves as the registration link here. The timer then points a balloon at it
// once the window is up.
void CSendSMSDlg::ShowNoAccountMode()
{
    m_lblBalance->hide();
    m_lnkRecharge->hide();
    m_lnkLog->hide();
    m_lblGreeting->setText(QStringLiteral("尊敬的用户：您好！欢迎使用钧衡簿手机短信应用,请先注册拓屿账号！"));
    m_lnkAccount->setText(QStringLiteral("立即注册账号"));
    m_timers->SetTimer(kTimerRegister, 1000);
}

void CSendSMSDlg::OnTimer(int id)
{
    // Every timer is one-shot: it is stopped before its action, so a tick shows one balloon or
    // starts one balance read.
    m_timers->KillTimer(id);
    if (id == kTimerRegister)
        TipAt(m_lnkAccount, QPoint(5, 5), kRegisterTip);
    else if (id == kTimerBalance)
        StartBalance();
}

// Counts content and signature together, the way they would be sent. Empty content clears the
// label even when a signature is set. The label is shared with the sending status, which therefore
// lasts until the next edit.
void CSendSMSDlg::UpdateCharCount()
{
    const QString content = m_edContent->toPlainText();
    if (content.isEmpty()) {
        m_lblCount->clear();
        return;
    }
    m_lblCount->setText(SmsInput::CountText(SmsInput::Count(content, m_edSign->text(), m_chkSign->GetCheck() != 0)));
}

// The offset is measured from the field's own top left corner and turned into screen coordinates
// for the balloon.
void CSendSMSDlg::TipAt(QWidget* field, const QPoint& offset, const QString& text)
{
    m_tip->SetAutoPopDelay(kTipDelay);
    m_tip->ShowHelpTooltip(field->mapToGlobal(offset), text);
}

void CSendSMSDlg::SetRechargeHighlight(bool on)
{
    m_rechargeHighlighted = on;
    QFont font = m_lnkRecharge->font();
    font.setUnderline(on);
    m_lnkRecharge->setFont(font);
    m_lnkRecharge->SetNormalColor(on ? kLinkAlert : kLinkNormal);
    m_lnkRecharge->update();
}

// A failed read shows zero and highlights the recharge link. A negative amount from a successful
// read leaves label and highlight as they were. Otherwise the link turns red and underlined when
// the amount is below SmsMoney::kLowCents; exactly that amount is not low.
void CSendSMSDlg::ShowBalance(qint64 cents, bool failed)
{
    if (failed) {
        m_lblBalance->setText(SmsMoney::Yuan(0));
        SetRechargeHighlight(true);
        return;
    }
    if (cents < 0)
        return;
    m_lblBalance->setText(SmsMoney::Yuan(cents));
    SetRechargeHighlight(cents < SmsMoney::kLowCents);
}

// Hides this window, runs the address book in a nested event loop and appends the picked numbers.
// A second call while the book is open only brings it to the front.
void CSendSMSDlg::OnAddressBook()
{
    m_tip->HideTooltip();
    if (m_addressBookOpen) {
        if (m_addressBook) {
            m_addressBook->raise();
            m_addressBook->activateWindow();
        }
        return;
    }
    // Set before hide() and cleared after show(). In between, hideEvent skips the modem search and
    // OnClose refuses to close; otherwise the main window could delete this object while exec()
    // below is still on its stack.
    m_addressBookOpen = true;
    hide();
    CAddressBookDlg book(nullptr, m_main);
    m_addressBook = &book;
    if (book.exec() == QDialog::Accepted && !book.ResultText().isEmpty()) {
        QString numbers = m_edNumbers->text();
        // The prompt is not input. With "A" in the field and "B" picked the result is "A,B"; with
        // only the prompt there it is "B", without a leading comma.
        if (numbers == kNumbersPrompt || m_edNumbers->IsPromptShown())
            numbers.clear();
        if (!numbers.isEmpty())
            numbers += QLatin1Char(',');
        m_edNumbers->SetText(numbers + book.ResultText());
    }
    m_addressBook = nullptr;
    show();
    raise();
    activateWindow();
    m_addressBookOpen = false;
}

// Does nothing once there is an account, when the link is just the balance caption. Otherwise it
// runs the login dialog, with the link disabled meanwhile, and takes the account over only when
// the dialog succeeded and named one.
void CSendSMSDlg::OnAccountLink()
{
    if (HasAccount())
        return;
    m_lnkAccount->setEnabled(false);
    CWebAccountDlg dlg(m_main, this);
    dlg.exec();
    m_lnkAccount->setEnabled(true);
    if (!dlg.m_bSucceeded || dlg.m_strAccount.isEmpty())
        return;
    m_strUser = dlg.m_strAccount;
    m_strPassword = dlg.m_strPassword;
    raise();
    // A registration balloon still pending would otherwise appear on the link after it has become
    // the balance caption.
    m_timers->KillTimer(kTimerRegister);
    ShowAccountMode();
    m_timers->SetTimer(kTimerBalance, 500);
}

// Needs an account, because the page is opened signed in. Host and path go as the relay address
// and the query apart from it, as the opener takes two arguments.
void CSendSMSDlg::OnRecharge()
{
    if (HasAccount())
        m_openPage(ServerSetting(m_main ? m_main->m_strAppFolder : QString(), QStringLiteral("PayHost"),
                                 QStringLiteral("https://pay.junhengbu.invalid")) +
                       QStringLiteral("/fee/accountManage.do"),
                   QStringLiteral("?needInvoice=no&type=2"));
}

void CSendSMSDlg::OnViewSendLog()
{
    if (HasAccount())
        m_openPage(ServerSetting(m_main ? m_main->m_strAppFolder : QString(), QStringLiteral("SmsHost"),
                                 QStringLiteral("https://sms.junhengbu.invalid")) +
                       QStringLiteral("/smsList.jsp"),
                   QString());
}

void CSendSMSDlg::OnUserAgreement()
{
    const QString folder = m_main ? m_main->m_strAppFolder : ProgramFolder::path() + QLatin1Char('/');
    m_openFile(folder + QStringLiteral("协议.txt"));
}

// Hides the window and tells the main window, unless the address book is open, when that is raised
// instead. The callback may delete this object, so it has to stay the last statement.
void CSendSMSDlg::OnClose()
{
    if (m_addressBookOpen) {
        if (m_addressBook) {
            m_addressBook->raise();
            m_addressBook->activateWindow();
        }
        return;
    }
    m_tip->HideTooltip();
    hide();
    if (m_onClose)
        m_onClose(this);
}

void CSendSMSDlg::closeEvent(QCloseEvent* event)
{
    // The event is ignored first, so Qt does not close the window itself and nothing touches the
    // object after OnClose, which may have deleted it.
    event->ignore();
    OnClose();
}

// Handles link releases and Ctrl+Enter in the content edit. The releases are passed on to the base
// class as well; Ctrl+Enter is consumed, so the edit does not get it.
bool CSendSMSDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_lnkAccount)
            OnAccountLink();
        else if (watched == m_lnkRecharge)
            OnRecharge();
        else if (watched == m_lnkLog)
            OnViewSendLog();
        else if (watched == m_lnkAgreement)
            OnUserAgreement();
    }
    if (watched == m_edContent && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & Qt::ControlModifier)) {
            OnButtonSend();
            return true;
        }
    }
    return CSkinDlg::eventFilter(watched, event);
}

// Escape is swallowed because QDialog would reject the dialog on it, bypassing OnClose. Enter
// works only on the focused send or close button.
void CSendSMSDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == m_btnSend)
            OnButtonSend();
        else if (focusWidget() == m_btnClose)
            OnClose();
        return;
    default:
        CSkinDlg::keyPressEvent(event);
    }
}

void CSendSMSDlg::mousePressEvent(QMouseEvent* event)
{
    m_tip->HideTooltip();
    CSkinDlg::mousePressEvent(event);
}

// Right-hand controls are placed from the width. At 560 the close button starts at 521 and the
// minimise button at 490, ending where the other begins; the number field ends at 450, ten pixels
// before the address book button at 460.
void CSendSMSDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    const int w = width();
    m_btnClose->setGeometry(w - 39, 0, 39, 24);
    m_btnMin->setGeometry(w - 70, 0, 31, 24);
    m_lblGreeting->setGeometry(20, 40, w - 40, 22);
    m_edNumbers->setGeometry(20, 70, w - 130, 24);
    m_btnBook->setGeometry(w - 100, 70, 80, 25);
    m_edContent->setGeometry(20, 104, w - 40, 170);
    m_chkSign->setGeometry(20, 284, 80, 22);
    m_edSign->setGeometry(104, 283, 150, 24);
    m_lblCount->setGeometry(270, 284, 170, 22);
    m_btnSend->setGeometry(w - 100, 282, 80, 27);
    m_rdoModem->setGeometry(20, 318, 140, 22);
    m_rdoNetwork->setGeometry(170, 318, 140, 22);
    m_lnkAccount->setGeometry(20, 346, 100, 22);
    m_lblBalance->setGeometry(120, 346, 90, 22);
    m_lnkRecharge->setGeometry(210, 346, 60, 22);
    m_lnkLog->setGeometry(280, 346, 90, 22);
    m_lnkAgreement->setGeometry(w - 80, 346, 60, 22);
    m_lblFee->setGeometry(20, 376, w - 40, 22);
}
