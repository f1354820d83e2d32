/*
 * Registers a new web account or signs in with an existing one, in one dialog with two
 * interchangeable forms. Leaving a new-member field checks it, locally first and, for account and
 * e-mail, then at the service; the results are kept in three flags that Register demands before it
 * sends anything. Requests run one at a time on a worker thread while input to the dialog is
 * blocked, and their callbacks come back on the GUI thread. A good reply is saved to the local
 * database, handed to the main window and closes the dialog.
 */
#include "CWebAccountDlg.h"

#include "UsersDialogParts.h"

#include <CGrapRadioBox.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <CUtil.h>
#include <ProgramFolder.h>
#include <SkinMsgBox.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QThread>

#include <algorithm>

using namespace UsersDialogParts;

namespace {

// COLORREF keeps red in its lowest byte and blue in the third, so 0x0000FF is pure red, and
// 0x0AFF0A is green with a little red and blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kAccountGreen = 0x0AFF0A;
constexpr COLORREF kGreen = 0x00FF00;

const QString kAccountPrompt = QStringLiteral("(由4-20个英文字母,数字组成)");
const QString kPasswordPrompt = QStringLiteral("(由6-20个字符,数字组成)");

constexpr int kCmdRegister = 1023;
constexpr int kCmdLoginAgain = 1038;

constexpr int kLabelX = 30;
constexpr int kEditX = 92;
constexpr int kHintX = 204;
constexpr int kFirstRowY = 124;
constexpr int kRowStep = 26;

// Rows are 22 high at a step of 26, which leaves 4 pixels between them: index 2 starts at 124 + 2
// * 26 = 176.
QRect row(int x, int index, int width) { return QRect(x, kFirstRowY + index * kRowStep, width, 22); }

// A caption that does nothing: a skinned button without pictures.
CSkinBtn* textLine(const QString& text, QWidget* parent, const QString& name, const QRect& at)
{
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(name);
    b->SetBitmaps({}, {}, {}, {});
    b->SetTextColors(0, 0);
    b->SetAlignLeft(true);
    b->setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through to the dialog, so the caption never reacts as a button although it
    // is one.
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setGeometry(at);
    return b;
}

// The events held back during a request. ShortcutOverride and Shortcut are among them so that keys
// cannot act by way of a shortcut; paint, timer and focus events are left out, so the dialog keeps
// drawing itself.
bool isInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

}  // namespace

CWebAccountDlg::CWebAccountDlg(CQVMainServices* main, QWidget* parent)
    : CUsersPopupDlg(main, parent, QStringLiteral("注 册"), QStringLiteral("取 消")),
      m_portal(ServiceHosts::Load(ProgramFolder::path()))
{
    setWindowTitle(QStringLiteral("会员注册与登录"));
    setFixedSize(kWidth, kHeight);
    m_look.back = 0xFFFCF7;
    m_look.backMargins = QMargins(0, 0, 0, 0);
    m_look.captionColor = 0x643728;
    // Esc cancels here, through the base class's key handler.
    m_bEscapeCloses = true;

    m_btnQuestion = textLine(QStringLiteral("享受在线服务需拓屿网账号，您是否已经是拓屿网注册会员？"), this,
                             QStringLiteral("question"), QRect(20, 36, kWidth - 30, 22));
    m_rdoExisting = new CGrapRadioBox(QStringLiteral("是，我已经是拓屿网注册会员"), this);
    m_rdoExisting->setObjectName(QStringLiteral("existing"));
    m_rdoExisting->setGeometry(34, 60, 260, 20);
    m_rdoNew = new CGrapRadioBox(QStringLiteral("否，我是一个新会员"), this);
    m_rdoNew->setObjectName(QStringLiteral("newMember"));
    m_rdoNew->setGeometry(34, 80, 260, 20);
    m_btnHeading = textLine(QStringLiteral("  注 册"), this, QStringLiteral("heading"), QRect(20, 100, 140, 22));
    const QString head = ProgramFolder::path() + QStringLiteral("\\Skin2\\loginHead.bmp");
    m_btnHeading->SetIcon(head, head, 2, 2);

    // The lists run in parallel: index 0 is the account, 1 the password, 2 its repetition and 3
    // the e-mail. The loop and the member assignments after it rely on this order.
    const QStringList names{QStringLiteral("账    号"), QStringLiteral("密    码"), QStringLiteral("确认密码"),
                            QStringLiteral("电子邮箱")};
    const QStringList prompts{kAccountPrompt, kPasswordPrompt, QStringLiteral("(再次输入确认密码)"),
                              QStringLiteral("(用于忘记密码时找回密码)")};
    const QStringList editNames{QStringLiteral("account"), QStringLiteral("password"), QStringLiteral("repeat"),
                                QStringLiteral("email")};
    CSkinEdit* edits[4] = {};
    CSkinLabel* hints[4] = {};
    for (int i = 0; i < 4; ++i) {
        CSkinLabel* star = Label(QStringLiteral("*"), this, row(kLabelX - 10, i, 8));
        star->SetTextColor(kRed);
        CSkinLabel* name = Label(names[i], this, row(kLabelX, i, 60));
        // The field ends at 92 + 106 = 198, 6 pixels before the hint at 204.
        edits[i] = Edit(this, editNames[i], i == 3 ? 50 : 20, i == 1 || i == 2, row(kEditX, i, 106));
        hints[i] = Label(prompts[i], this, row(kHintX, i, kWidth - kHintX - 6));
        hints[i]->setObjectName(editNames[i] + QStringLiteral("Hint"));
        m_newMemberControls << star << name << edits[i] << hints[i];
    }
    m_edAccount = edits[0];
    m_edPassword = edits[1];
    m_edConfirm = edits[2];
    m_edEmail = edits[3];
    m_lblAccountHint = hints[0];
    m_lblPasswordHint = hints[1];
    m_lblConfirmHint = hints[2];
    m_lblEmailHint = hints[3];

    // The sign-in form lies on rows 0 and 1 of the new-member form, which works because ApplyMode
    // shows just one of the two sets. It has no hints, so its fields can be wider.
    CSkinLabel* signName = Label(names[0], this, row(kLabelX, 0, 60));
    m_edSignAccount = Edit(this, QStringLiteral("signAccount"), 20, false, row(kEditX, 0, 150));
    CSkinLabel* signPassword = Label(names[1], this, row(kLabelX, 1, 60));
    m_edSignPassword = Edit(this, QStringLiteral("signPassword"), 20, true, row(kEditX, 1, 150));
    m_existingControls << signName << m_edSignAccount << signPassword << m_edSignPassword;

    // The filter is how the dialog learns that a field lost the focus. The two sign-in fields pass
    // through it without a check.
    for (CSkinEdit* e : {m_edAccount, m_edPassword, m_edConfirm, m_edEmail, m_edSignAccount, m_edSignPassword})
        e->installEventFilter(this);
    // textChanged fires for changes made by code as well, so clear() on a field also runs its
    // handler.
    connect(m_edAccount, &QLineEdit::textChanged, this, &CWebAccountDlg::OnChangeAccount);
    connect(m_edPassword, &QLineEdit::textChanged, this, &CWebAccountDlg::OnChangePassword);
    connect(m_edConfirm, &QLineEdit::textChanged, this, &CWebAccountDlg::OnChangeConfirm);
    connect(m_edEmail, &QLineEdit::textChanged, this, &CWebAccountDlg::OnChangeEmail);
    connect(m_rdoExisting, &QPushButton::clicked, this, &CWebAccountDlg::OnRadioExisting);
    connect(m_rdoNew, &QPushButton::clicked, this, &CWebAccountDlg::OnRadioNew);

    setTabOrder(m_edAccount, m_edPassword);
    setTabOrder(m_edPassword, m_edConfirm);
    setTabOrder(m_edConfirm, m_edEmail);
    setTabOrder(m_edEmail, m_btnConfirm);
    setTabOrder(m_edSignAccount, m_edSignPassword);
    setTabOrder(m_edSignPassword, m_btnConfirm);
    setTabOrder(m_btnConfirm, m_btnCancel);
}

// A dialog destroyed in the middle of a request has to stop the worker itself, since the thread
// writes m_reply and uses m_portal and m_cancel.
CWebAccountDlg::~CWebAccountDlg()
{
    if (m_worker) {
        // The answer is no longer wanted: the transfer ends soon after the
        // cancel, and the thread must be gone before the members it uses.
        disconnect(m_worker, nullptr, this, nullptr);
        m_cancel.Cancel();
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
        // EndRequest can no longer run, so the application-wide filter and wait cursor set by
        // Request are undone here. A cursor left on the override stack would stay for the whole
        // program.
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

// Runs the dialog for the two commands it knows, 1023 starting on the new-member form and 1038 on
// the sign-in form. Any other command returns 0 without creating a dialog.
int CWebAccountDlg::RunSystemCommand(int command, CQVMainServices* main, QWidget* parent)
{
    if (command != kCmdRegister && command != kCmdLoginAgain)
        return 0;
    CWebAccountDlg dlg(main, parent);
    dlg.m_nMode = command == kCmdRegister ? 1 : 2;
    return dlg.exec();
}

void CWebAccountDlg::OnInitDialog()
{
    // Everything below and the later saving of an account need the main window, so without one the
    // dialog closes before the user can enter anything.
    if (!Main()) {
        CloseWithoutMain();
        return;
    }
    ApplyMode(m_nMode == 1);
    for (CSkinEdit* e : {m_edAccount, m_edPassword, m_edConfirm, m_edEmail, m_edSignAccount, m_edSignPassword})
        e->setFont(Main()->PageFont());
    (m_bNewMember ? m_edAccount : m_edSignAccount)->setFocus();
}

bool CWebAccountDlg::IsNewMember() const { return m_rdoNew->GetCheck() != 0; }

void CWebAccountDlg::OnRadioExisting() { ApplyMode(false); }

void CWebAccountDlg::OnRadioNew() { ApplyMode(true); }

// Switches between the forms. It sets both m_bNewMember, which the keyboard handling reads, and
// the radio buttons, which IsNewMember reads; changing one without the other would let Enter and
// the submit disagree about the form. Text typed in the hidden form is kept.
void CWebAccountDlg::ApplyMode(bool newMember)
{
    m_bNewMember = newMember;
    m_rdoNew->SetCheck(newMember ? 1 : 0);
    m_rdoExisting->SetCheck(newMember ? 0 : 1);
    for (QWidget* w : m_newMemberControls)
        w->setVisible(newMember);
    for (QWidget* w : m_existingControls)
        w->setVisible(!newMember);
    m_btnConfirm->setText(newMember ? QStringLiteral("注 册") : QStringLiteral("登 录"));
    m_btnHeading->setText(newMember ? QStringLiteral("  注 册") : QStringLiteral("  登 录"));
    m_btnHeading->update();
}

void CWebAccountDlg::SetHint(CSkinLabel* hint, const QString& text, COLORREF color)
{
    hint->SetTextColor(color);
    hint->setText(text);
    hint->RedrawInParent();
}

// Refuse moves the focus to the field; selecting its text afterwards lets the next key replace the
// refused entry.
void CWebAccountDlg::Tip(CSkinEdit* field, const QString& text)
{
    Refuse(field, text);
    field->selectAll();
}

// ---- Field checks of the new-member form ----

void CWebAccountDlg::OnChangeAccount()
{
    // The service's answer was for the old text, so any edit voids it. The hint goes back to the
    // prompt only when the field is empty.
    m_bAccountOk = false;
    if (m_edAccount->text().isEmpty())
        SetHint(m_lblAccountHint, kAccountPrompt, kBlack);
}

void CWebAccountDlg::OnChangePassword()
{
    // Only an emptied field drops the flag here; other edits are judged when the field is left or
    // in Register.
    if (!m_edPassword->text().isEmpty())
        return;
    SetHint(m_lblPasswordHint, kPasswordPrompt, kBlack);
    m_bPasswordOk = false;
}

void CWebAccountDlg::OnChangeConfirm()
{
    if (!m_edConfirm->text().isEmpty())
        return;
    SetHint(m_lblConfirmHint, QStringLiteral("(请输入确认密码)"), kBlack);
    m_bPasswordOk = false;
}

void CWebAccountDlg::OnChangeEmail()
{
    m_bEmailOk = false;
    if (m_edEmail->text().isEmpty())
        SetHint(m_lblEmailHint, QStringLiteral("(邮箱用于密码忘时找回密码！)"), kBlack);
}

void CWebAccountDlg::OnKillfocusAccount(const Then& then)
{
    const QString account = m_edAccount->text();
    // Used only before this function returns, so holding the continuation by reference is enough.
    // The request's callback runs later and therefore takes a copy.
    const auto done = [&then] {
        if (then)
            then();
    };
    if (account.isEmpty()) {
        m_bAccountOk = false;
        return done();
    }
    // Tested before length and alphabet so that Chinese text gets its own message: two Chinese
    // characters are reported as such, not as too short.
    if (std::any_of(account.begin(), account.end(), [](QChar c) { return c.unicode() > 0xFF; })) {
        SetHint(m_lblAccountHint, QStringLiteral("账号不能含有中文."), kRed);
        m_bAccountOk = false;
        return done();
    }
    if (account.size() < 4 || account.size() > 20 || !CUtil::IsAlphaNumeric(account)) {
        SetHint(m_lblAccountHint, QStringLiteral("账号必须是由4~20个字母,数字组成."), kRed);
        m_bAccountOk = false;
        return done();
    }
    // The name has the right form, and only the service knows whether it is still free. The flag
    // changes when the answer arrives, and the continuation waits for it too.
    Request(m_portal.CheckUrl(WebAccountPortal::Check::UserName, account), [this, then](const QString& reply) {
        const QString status = WebAccountPortal::CheckStatus(reply);
        if (status.isEmpty()) {
            Message(QStringLiteral("网络出现故障,请稍候重试!"), MsgBox::IconWarning);
        } else if (status == QLatin1String("0")) {
            if (!m_bAccountOk) {
                SetHint(m_lblAccountHint, QStringLiteral("恭喜您！该账号您可以使用。"), kAccountGreen);
                m_bAccountOk = true;
            }
        } else if (status == QLatin1String("1")) {
            SetHint(m_lblAccountHint, QStringLiteral("该账号不合法！"), kRed);
            m_bAccountOk = false;
        } else if (status == QLatin1String("2")) {
            SetHint(m_lblAccountHint, QStringLiteral("该账号已存在！"), kRed);
            m_bAccountOk = false;
        }
        // Runs whatever the answer was; the continuation looks at the flags itself.
        if (then)
            then();
    });
}

// Judges the password together with its repetition. "abcdef" with an empty repetition gets the
// green hint, yet m_bPasswordOk stays false until both fields match.
void CWebAccountDlg::OnKillfocusPassword()
{
    const QString password = m_edPassword->text();
    m_bPasswordOk = false;
    if (password.isEmpty()) {
        SetHint(m_lblPasswordHint, kPasswordPrompt, kBlack);
        return;
    }
    if (password.size() < 6 || password.size() > 20) {
        SetHint(m_lblPasswordHint, QStringLiteral("密码不能少于6或多于20个字符!"), kRed);
        return;
    }
    const QString repeat = m_edConfirm->text();
    if (repeat.isEmpty()) {
        SetHint(m_lblPasswordHint, QStringLiteral("您输入的密码有效."), kGreen);
        return;
    }
    if (repeat != password) {
        SetHint(m_lblPasswordHint, QStringLiteral("请重新输入密码！"), kRed);
        // Emptied first: its change handler would put the prompt back.
        m_edConfirm->clear();
        SetHint(m_lblConfirmHint, QStringLiteral("请输入确认密码！"), kRed);
        m_edPassword->setFocus();
        m_edPassword->selectAll();
        return;
    }
    SetHint(m_lblPasswordHint, QStringLiteral("您输入的密码有效."), kGreen);
    SetHint(m_lblConfirmHint, QStringLiteral("密码输入成功."), kGreen);
    m_bPasswordOk = true;
}

void CWebAccountDlg::OnKillfocusConfirm()
{
    const QString repeat = m_edConfirm->text();
    m_bPasswordOk = false;
    if (repeat.isEmpty())
        return;
    // Equal texts can still be refused: "abcde" typed twice matches but is shorter than six
    // characters.
    if (repeat != m_edPassword->text() || repeat.size() < 6) {
        SetHint(m_lblConfirmHint, QStringLiteral("两次输入的密码不一样!"), kRed);
        return;
    }
    SetHint(m_lblPasswordHint, QStringLiteral("您输入的密码有效."), kGreen);
    SetHint(m_lblConfirmHint, QStringLiteral("密码输入成功."), kGreen);
    m_bPasswordOk = true;
}

void CWebAccountDlg::OnKillfocusEmail(const Then& then)
{
    const auto done = [&then] {
        if (then)
            then();
    };
    // A submit in progress can move the focus out of this field; checking again then would start a
    // request of its own.
    if (m_bSubmitting)
        return done();
    const QString email = m_edEmail->text();
    if (email.isEmpty()) {
        m_bEmailOk = false;
        return done();
    }
    // A coarse test that saves a request for text that cannot be an address. The service decides
    // about the rest.
    if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.'))) {
        if (!m_bEmailOk)
            SetHint(m_lblEmailHint, QStringLiteral("请输入正确的邮箱!"), kRed);
        m_bEmailOk = false;
        return done();
    }
    Request(m_portal.CheckUrl(WebAccountPortal::Check::Email, email), [this, then](const QString& reply) {
        const QString status = WebAccountPortal::CheckStatus(reply);
        if (status == QLatin1String("0")) {
            SetHint(m_lblEmailHint, QStringLiteral("恭喜您！该邮箱合法有效!"), kGreen);
            m_bEmailOk = true;
        } else if (status == QLatin1String("1")) {
            SetHint(m_lblEmailHint, QStringLiteral("请输入正确的邮箱!"), kRed);
            m_bEmailOk = false;
        } else if (status == QLatin1String("2")) {
            SetHint(m_lblEmailHint, QStringLiteral("该邮箱已经存在!"), kRed);
            m_bEmailOk = false;
        }
        if (then)
            then();
    });
}

// Submits from the keyboard. Enter does not take the focus from the field, so its check may not
// have run yet. The steps are built last to first, each holding the next, and run as account,
// password, e-mail, submit, because the account and e-mail answers arrive only after their
// functions have returned. Checks already passed are skipped.
void CWebAccountDlg::CheckPendingThenSubmit()
{
    const Then submit = [this] {
        // A failed account or e-mail ends the chain here without a balloon. A bad password goes on
        // to Register, which reports it.
        if (!m_bEmailOk || !m_bAccountOk)
            return;
        m_bSubmitting = true;
        OnButtonRegister();
        m_bSubmitting = false;
    };
    const Then email = [this, submit] {
        if (m_bEmailOk)
            submit();
        else
            OnKillfocusEmail(submit);
    };
    // The password check is local and finishes at once, so it needs no continuation.
    const Then password = [this, email] {
        if (!m_bPasswordOk)
            OnKillfocusPassword();
        email();
    };
    if (m_bAccountOk)
        password();
    else
        OnKillfocusAccount(password);
}

// ---- Submit ----

void CWebAccountDlg::OnButtonRegister()
{
    if (!Main())
        return;
    if (IsBusy()) {
        // Pressed while leaving a field started its check: the submit
        // follows the answer.
        m_bSubmitAfterRequest = true;
        return;
    }
    if (IsNewMember())
        Register();
    else
        SignIn();
}

void CWebAccountDlg::SignIn()
{
    const QString account = m_edSignAccount->text();
    // Only the lengths are tested before sending, 4 to 20 for the account and at least 6 for the
    // password; whether they are right is for the service to say.
    if (account.size() < 4 || account.size() > 20) {
        Tip(m_edSignAccount, QStringLiteral("请输入账号！"));
        return;
    }
    const QString password = m_edSignPassword->text();
    if (password.size() < 6) {
        Tip(m_edSignPassword, QStringLiteral("请输入正确的密码！"));
        return;
    }
    const QString document = WebAccountPortal::RequestText(WebAccountPortal::Kind::SignIn, account, password, {});
    // The callback keeps copies, so what is saved later is exactly what was sent.
    Request(m_portal.RequestUrl(document), [this, account, password](const QString& reply) {
        OnSignInReply(account, password, reply);
    });
}

void CWebAccountDlg::OnSignInReply(const QString& account, const QString& password, const QString& reply)
{
    const QString status = WebAccountPortal::ReplyStatus(reply);
    // No status could be read from the reply, which is reported as a network failure; the dialog
    // stays open for another try.
    if (status.isEmpty()) {
        Message(QStringLiteral("网络出现故障!"), MsgBox::IconError);
        return;
    }
    if (status == QLatin1String("0")) {
        QString email = WebAccountPortal::ReplyAttr(reply, QStringLiteral("email"));
        // An address without "@" is stored as "未填" (not filled in).
        if (!email.contains(QLatin1Char('@')))
            email = QStringLiteral("未填");
        const QString number = WebAccountPortal::ReplyAttr(reply, QStringLiteral("userNum"));
        QString error;
        // Saving comes before TakeAccount, so when the database refuses, the main window keeps its
        // former account and the dialog stays open.
        if (CSysBLL().SaveOnlineUser(Main()->m_db, account, password, email, number, error) < 0) {
            Message(error, MsgBox::IconError);
            return;
        }
        TakeAccount(account, password, false);
        Message(QStringLiteral("登录成功!"), MsgBox::IconPass);
        m_bSucceeded = true;
    } else if (status == QLatin1String("1")) {
        Refuse(m_edSignAccount, QStringLiteral("该账号不存在！"));
        m_edSignPassword->setFocus();
        m_edSignPassword->selectAll();
        return;
    } else if (status == QLatin1String("2")) {
        Tip(m_edSignPassword, QStringLiteral("请输入正确的密码！"));
        return;
    }
    m_strAccount = m_edSignAccount->text();
    m_strPassword = m_edSignPassword->text();
    reject();
}

void CWebAccountDlg::Register()
{
    // The submit may come before the focus has left the fields, so a password not yet accepted is
    // judged now.
    if (!m_bPasswordOk)
        OnKillfocusPassword();
    // Read after the check above, which may empty the repetition. With "abcdef" and "abcdeg" it
    // does, and the user is asked for the confirmation again. With "abc" and "abcd" it stops at
    // the length, and the differing texts reach the mismatch message below.
    const QString account = m_edAccount->text();
    const QString password = m_edPassword->text();
    const QString repeat = m_edConfirm->text();
    const QString email = m_edEmail->text();
    // The fields are refused in form order, one at a time, so a single balloon points at the first
    // problem.
    if (!m_bAccountOk) {
        Tip(m_edAccount, account.isEmpty() ? QStringLiteral("请输入注册账号！") : QStringLiteral("账号有误！请重新输入！"));
        return;
    }
    if (!m_bPasswordOk) {
        if (password.isEmpty()) {
            Tip(m_edPassword, QStringLiteral("请输入密码！"));
        } else if (repeat.isEmpty()) {
            Tip(m_edConfirm, QStringLiteral("请输入确认密码！"));
        } else if (password != repeat) {
            m_edConfirm->clear();
            Tip(m_edPassword, QStringLiteral("两次密码输入不一样！请重新输入密码！"));
        } else {
            // Both entries are equal here, so it is the length that failed.
            Tip(m_edPassword, QStringLiteral("密码不正确！"));
        }
        return;
    }
    if (!m_bEmailOk) {
        Tip(m_edEmail, email.isEmpty() ? QStringLiteral("请输入电子邮箱！") : QStringLiteral("电子邮箱错误！请重新输入"));
        return;
    }
    if (email.size() < 6) {
        Message(QStringLiteral("请输入注册电子邮箱！"), MsgBox::IconError);
        Tip(m_edAccount, QStringLiteral("请输入注册电子邮箱！"));
        return;
    }
    // m_bPasswordOk outlives edits that do not empty a field. After "abcdef" was accepted twice,
    // changing the password to "abcdefg" and pressing Enter arrives here with the flag still true.
    if (password != repeat) {
        Tip(m_edConfirm, QStringLiteral("两次密码输入不一样！"));
        return;
    }
    const QString document = WebAccountPortal::RequestText(WebAccountPortal::Kind::Register, account, password, email);
    Request(m_portal.RequestUrl(document), [this, account, password, email](const QString& reply) {
        OnRegisterReply(account, password, email, reply);
    });
}

void CWebAccountDlg::OnRegisterReply(const QString& account, const QString& password, const QString& email,
                                     const QString& reply)
{
    // Any status but "0" counts as a failure, an empty one included, and leaves the form filled in
    // for another try.
    if (WebAccountPortal::ReplyStatus(reply) != QLatin1String("0")) {
        Message(QStringLiteral("注册失败！"), MsgBox::IconWarning);
        return;
    }
    const QString number = WebAccountPortal::ReplyAttr(reply, QStringLiteral("userNum"));
    QString error;
    const bool saved = CSysBLL().SaveOnlineUser(Main()->m_db, account, password, email, number, error) >= 0;
    // The service holds the account either way; only the local copy failed,
    // and the user must know that it did.
    TakeAccount(account, password, true);
    if (saved)
        Message(QStringLiteral("注册成功！"), MsgBox::IconPass);
    else
        Message(QStringLiteral("注册成功，但账号未能保存到本机：") + error, MsgBox::IconWarning);
    m_bSucceeded = true;
    m_strAccount = account;
    m_strPassword = password;
    // Success closes with reject() as well, so the result of exec() does not tell it from a
    // cancel; m_bSucceeded and the two strings set above do.
    reject();
}

// Hands the account to the main window and starts its single sign-on. The window must exist:
// OnButtonRegister returns without one before any request is sent. The registered mark is only
// ever set here, so a later sign-in does not clear it.
void CWebAccountDlg::TakeAccount(const QString& account, const QString& password, bool registered)
{
    CQVMainServices* main = Main();
    main->m_strWebAccount = account;
    main->m_strWebPassword = password;
    if (registered)
        main->m_bWebRegistered = true;
    main->SsoLogin(account, password, QString());
}

// ---- Requests off the GUI thread ----

void CWebAccountDlg::Request(const QString& url, std::function<void(const QString&)> done)
{
    // One request at a time: a call made while the worker runs is dropped, and its callback is
    // never called.
    if (m_worker)
        return;
    m_reply.clear();
    // The worker writes m_reply, and the GUI thread reads it only after EndRequest has waited for
    // the thread, so no lock is needed.
    m_worker = QThread::create([this, url] { m_reply = m_portal.Get(url, &m_cancel); });
    connect(m_worker, &QThread::finished, this, [this, done = std::move(done)] {
        // The worker is cleared before the callback because the callback may start the next
        // request, as the chain in CheckPendingThenSubmit does. That request empties m_reply, to
        // which the callback holds a reference, so callbacks must take what they need from the
        // reply first.
        EndRequest();
        done(m_reply);
        // A remembered submit waits until no follow-up request is running, and is not carried out
        // once the callback has closed the dialog.
        if (m_bSubmitAfterRequest && !m_worker && isVisible()) {
            m_bSubmitAfterRequest = false;
            OnButtonRegister();
        }
    });
    // Armed once the event in delivery is through: a press that took the
    // focus from a checked field starts the request and still reaches its
    // button.
    m_bInputBlocked = false;
    qApp->installEventFilter(this);
    QMetaObject::invokeMethod(this, [this] { m_bInputBlocked = m_worker != nullptr; }, Qt::QueuedConnection);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_worker->start();
}

// Undoes what Request set up. The filter and the override cursor must be removed exactly once for
// each request.
void CWebAccountDlg::EndRequest()
{
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_bInputBlocked = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool CWebAccountDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (m_bInputBlocked && isInput(event)) {
        // Only widgets of this dialog lose their input; a message box or another window keeps
        // working. Objects that are no widgets are let through, and Qt's delivery to the widget
        // itself is caught instead.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w)))
            return true;
    }
    // No field is checked while a request runs, as its own request would be dropped anyway.
    if (event->type() == QEvent::FocusOut && !m_worker) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or a pop-up taking the focus is no leaving of the
        // field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_edAccount)
                OnKillfocusAccount();
            else if (watched == m_edPassword)
                OnKillfocusPassword();
            else if (watched == m_edConfirm)
                OnKillfocusConfirm();
            else if (watched == m_edEmail)
                OnKillfocusEmail();
        }
    }
    return CUsersPopupDlg::eventFilter(watched, event);
}

// ---- Keyboard, closing, layout ----

void CWebAccountDlg::keyPressEvent(QKeyEvent* event)
{
    // Only Enter is handled here; the base class decides about Esc and the rest.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        CUsersPopupDlg::keyPressEvent(event);
        return;
    }
    const QWidget* focus = focusWidget();
    if (focus == m_btnCancel || focus == m_btnClose) {
        reject();
    } else if (!m_bNewMember && (focus == m_edSignPassword || focus == m_btnConfirm)) {
        OnButtonRegister();
    } else if (m_bNewMember &&
               (focus == m_btnConfirm || focus == m_edAccount || focus == m_edPassword || focus == m_edEmail)) {
        // Goes through the pending checks first, whereas the sign-in form, which has none, submits
        // directly.
        CheckPendingThenSubmit();
    }
}

void CWebAccountDlg::closeEvent(QCloseEvent* event)
{
    // A close from the window system is not among the blocked input events, so it is refused here
    // until the answer has arrived.
    if (m_worker) {
        event->ignore();
        return;
    }
    CUsersPopupDlg::closeEvent(event);
}

void CWebAccountDlg::resizeEvent(QResizeEvent* event)
{
    CUsersPopupDlg::resizeEvent(event);
    const int w = width();
    const int h = height();
    // Replaces the places the base class has just given, as the buttons here are 77 wide instead
    // of 70. At width 400 cancel runs from 313 to 390 and confirm from 226 to 303.
    m_btnClose->setGeometry(FromLTRB(w - 39, 0, w, 24));
    m_btnCancel->setGeometry(FromLTRB(w - 87, h - 35, w - 10, h - 10));
    m_btnConfirm->setGeometry(FromLTRB(w - 174, h - 35, w - 97, h - 10));
}
