/*
 * Runs the login window: it lists the operators, shows the chosen one's picture and password
 * state, and checks the login. m_operators and the rows of the combo box are filled together in
 * the same order, so a row index also finds the operator. A change of selection goes through
 * OnSelChangeUser, which updates avatar, remembered token and password hint in turn. After a
 * successful login the user's name, ID and flags are left in members for the caller, and the saved
 * tokens are dropped. Database errors are logged and the window stays open.
 */
#include "CUserLoginDlg.h"

#include "CFindPswDlg.h"
#include "CSetPswDlg.h"
#include "UsersDialogParts.h"
#include "UsersPictures.h"
#include "UsersSettings.h"

#include <CBalloonTip.h>
#include <CClientAreaDrag.h>
#include <CGrapChexBox.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CUtil.h>
#include <PasswordHash.h>
#include <ProgramFolder.h>
#include <SkinDraw.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QThread>

namespace {

const QString kWrongPassword = QStringLiteral("密码错误！请确认用户身份和密码是否正确?");
const QString kDatabaseError = QStringLiteral("数据库未正常关闭，请退出并重新运行程序！");
const QString kCapsLock = QStringLiteral("键盘为Caps Lock大写状态！");
const QString kNoKeyring = QStringLiteral("系统没有可用的密钥环，密码不会被记住。");
const QString kDefaultAvatar = QStringLiteral("\\Skin2\\login\\default.bmp");
constexpr COLORREF kCaptionColor = SkinColor::Rgb(40, 55, 100);
constexpr COLORREF kLinkHover = SkinColor::Rgb(0, 0, 250);
constexpr COLORREF kHintColor = SkinColor::Rgb(255, 102, 0);
constexpr int kAvatar = 72;
constexpr int kAvatarInset = 4;
const QColor kAvatarBack(0xE6, 0xEF, 0xF9);

// The relative paths begin with a backslash, so nothing is inserted between the folder and the
// path.
QString skin(const QString& relative) { return ProgramFolder::path() + relative; }

// The avatar inside the frame picture: the photo scaled smoothly into the
// frame's inner square, magenta around it so the frame shows.
QImage avatarImage(const QImage& photo)
{
    QImage out(kAvatar, kAvatar, QImage::Format_RGB32);
    out.fill(SkinColor::ToQColor(SkinColor::kMagenta));
    // Without a photo the result is wholly in the key colour.
    if (photo.isNull())
        return out;
    const QImage keyed = SkinDraw::KeyedImage(photo, SkinColor::kMagenta);
    // With a size of 72 and an inset of 4 this is the 64 by 64 square at (4, 4), which leaves a
    // magenta border of 4 pixels.
    const QRect inner(kAvatarInset, kAvatarInset, kAvatar - 2 * kAvatarInset, kAvatar - 2 * kAvatarInset);
    QPainter p(&out);
    // The photo's own transparent corners blend into the frame's inside,
    // never into the key colour.
    p.fillRect(inner, kAvatarBack);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(inner, keyed);
    return out;
}

void linkLook(CSkinBtn* b)
{
    b->SetBitmaps({}, {}, {}, {});
    b->SetTextColors(kCaptionColor, kLinkHover);
    b->SetButtonCursor(QCursor(Qt::PointingHandCursor));
    // The link can be reached with Tab, but a mouse click on it does not take the focus from the
    // password field.
    b->setFocusPolicy(Qt::TabFocus);
}

}  // namespace

// The order matters. The saved row is read before the list is filled, the controls exist before
// they get their skin, and the selection signal is connected only after the first row is chosen,
// so that the start does not run OnSelChangeUser. Without an argument the global main window is
// used; that may be null too, and the methods that need it test for this.
CUserLoginDlg::CUserLoginDlg(CQVMainServices* main, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_main(main ? main : g_pMainDlg),
      m_openUrl([](const QString& url) { return CUtil::OpenUrl(url); }),
      m_capsLock(&CapsLockState::Read)
{
    setWindowTitle(QStringLiteral("钧衡簿"));
    // One-shot, and each stops the other when it fires.
    m_capsTimer = new QTimer(this);
    m_capsTimer->setObjectName(QStringLiteral("capsTimer"));
    m_capsTimer->setSingleShot(true);
    m_redrawTimer = new QTimer(this);
    m_redrawTimer->setSingleShot(true);
    connect(m_capsTimer, &QTimer::timeout, this, &CUserLoginDlg::OnCapsTimer);
    connect(m_redrawTimer, &QTimer::timeout, this, [this] {
        m_capsTimer->stop();
        m_chkRemember->update();
    });

    m_nLastUser = UsersSettings::LastUser();
    CreateControls();
    SetupSkin();
    DragByClientArea(this);
    m_balloon = new CBalloonTip(this);
    m_balloon->SetDirection(CBalloonTip::BelowRight);
    m_balloon->SetBorder(SkinColor::Rgb(140, 160, 200), 1);
    m_balloon->SetColorBk(0xFFFFFF, 0xFFFFFF, SkinColor::Rgb(235, 245, 255));
    FillUsers();
    // The saved row can lie outside the present list, for instance after operators were removed,
    // so its range is checked before it is used as an index.
    if (m_nLastUser >= 0 && m_nLastUser < int(m_operators.size()) && m_operators[size_t(m_nLastUser)].remember == 1)
        ShowRemembered(&m_operators[size_t(m_nLastUser)]);
    {
        const QSignalBlocker block(m_cbUser);
        const int select = qMax(m_nLastUser, 0);
        // With three operators a saved 1 selects row 1, a saved -1 becomes row 0, and a saved 5
        // leaves nothing selected.
        m_cbUser->setCurrentIndex(select < m_cbUser->count() ? select : -1);
    }
    ShowAvatar(m_cbUser->currentText());
    connect(m_cbUser, &QComboBox::currentIndexChanged, this, &CUserLoginDlg::OnSelChangeUser);

    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_edPassword->selectAll();
    m_edPassword->setFocus();
    UpdatePasswordHint(m_cbUser->currentText());
    // The first Caps Lock check comes 200 ms later, when the event loop is running, not from the
    // constructor.
    m_capsTimer->start(200);
}

CUserLoginDlg::~CUserLoginDlg() = default;

void CUserLoginDlg::CreateControls()
{
    m_btnPicture = new CSkinBtn(this);
    m_btnPicture->setObjectName(QStringLiteral("picture"));
    m_btnPicture->setFocusPolicy(Qt::NoFocus);
    m_btnPicture->SetButtonCursor(QCursor(Qt::PointingHandCursor));
    m_btnAvatar = new CSkinBtn(this);
    m_btnAvatar->setObjectName(QStringLiteral("avatar"));
    m_btnAvatar->setFocusPolicy(Qt::NoFocus);

    m_lblUser = new CSkinLabel(QStringLiteral("用    户:"), this);
    m_lblPassword = new CSkinLabel(QStringLiteral("密    码:"), this);
    m_cbUser = new CSkinComboBox(this);
    m_cbUser->setObjectName(QStringLiteral("user"));
    m_cbUser->setEditable(true);
    // A typed name never becomes a row of its own, which keeps the row numbers in step with
    // m_operators.
    m_cbUser->setInsertPolicy(QComboBox::NoInsert);
    m_edPassword = new CSkinEdit(this);
    m_edPassword->setObjectName(QStringLiteral("password"));
    m_edPassword->setEchoMode(QLineEdit::Password);
    m_edPassword->SetMaxChars(20);
    // The filter sees keys before the field does; eventFilter needs this to replace a remembered
    // token on the first edit.
    m_edPassword->installEventFilter(this);
    m_lblHint = new CSkinLabel(QStringLiteral("当前用户没有设置密码，"), this);
    m_lblHint->setObjectName(QStringLiteral("hint"));
    m_lblHint->hide();

    m_chkRemember = new CGrapChexBox(QStringLiteral("记住密码"), CGrapChexBox::KindCheck, this);
    m_chkRemember->setObjectName(QStringLiteral("remember"));
    m_btnSetPsw = new CSkinBtn(QStringLiteral("点此设置密码"), this);
    m_btnSetPsw->setObjectName(QStringLiteral("setPassword"));
    m_btnFindPsw = new CSkinBtn(QStringLiteral("找回密码"), this);
    m_btnFindPsw->setObjectName(QStringLiteral("findPassword"));

    m_btnLogin = new CSkinBtn(QStringLiteral("登  录"), this);
    m_btnLogin->setObjectName(QStringLiteral("login"));
    m_btnLogin->setDefault(true);
    m_btnCancel = new CSkinBtn(QStringLiteral("取  消"), this);
    m_btnCancel->setObjectName(QStringLiteral("cancel"));
    // Stays hidden on the login button's place; ShowDatabaseError uses its position to place the
    // balloon.
    m_btnCancel->hide();
    m_btnClose = new CSkinBtn(this);
    m_btnClose->setObjectName(QStringLiteral("close"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);

    setTabOrder(m_cbUser, m_edPassword);
    setTabOrder(m_edPassword, m_chkRemember);
    setTabOrder(m_chkRemember, m_btnLogin);

    connect(m_btnLogin, &QPushButton::clicked, this, &CUserLoginDlg::OnButtonLogin);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_chkRemember, &QPushButton::clicked, this, [this] {
        // The box is toggled first, and ticking it can be undone at once if there is no keyring.
        m_chkRemember->ToggleCheck();
        if (m_chkRemember->GetCheck() == 1)
            KeepRememberOnlyWithKeyring();
    });
    connect(m_btnSetPsw, &QPushButton::clicked, this, &CUserLoginDlg::OnSetPassword);
    connect(m_btnFindPsw, &QPushButton::clicked, this, &CUserLoginDlg::OnFindPassword);
    connect(m_btnPicture, &QPushButton::clicked, this, &CUserLoginDlg::OnAdvert);
    connect(m_edPassword, &QLineEdit::textChanged, this, &CUserLoginDlg::OnPasswordChanged);
}

void CUserLoginDlg::SetupSkin()
{
    m_lblHint->SetTextColor(kHintColor);
    if (m_main)
        m_cbUser->setFont(m_main->PageFont());
    m_frameLeft = UsersPictures::Picture(skin(QStringLiteral("\\Skin2\\login\\loginl.bmp")));
    m_frameMiddle = UsersPictures::Picture(skin(QStringLiteral("\\Skin2\\login\\loginM.bmp")));
    m_frameRight = UsersPictures::Picture(skin(QStringLiteral("\\Skin2\\login\\loginr.bmp")));
    m_avatarFrame = UsersPictures::Picture(skin(QStringLiteral("\\Skin2\\login\\head_default.bmp")));
    m_cbUser->SetArrowBitmaps(skin(QStringLiteral("\\Skin2\\dropdown.bmp")), skin(QStringLiteral("\\Skin2\\dropdown_on.bmp")),
                              SkinColor::Rgb(178, 178, 178));

    // The left picture is the frame's left piece, in all four states.
    m_btnPicture->SetEdgeWidth(0);
    m_btnPicture->SetBitmapHandles(m_frameLeft, m_frameLeft, m_frameLeft, m_frameLeft);
    // One picture serves as both the first and the last state of the login button.
    const QImage normal = UsersPictures::Picture(skin(QStringLiteral("\\Skin2\\login\\btn_login_normal.bmp")));
    m_btnLogin->SetBitmapHandles(normal, UsersPictures::Picture(skin(QStringLiteral("\\Skin2\\login\\btn_login_on.bmp"))),
                                 UsersPictures::Picture(skin(QStringLiteral("\\Skin2\\login\\btn_login_press.bmp"))),
                                 normal);
    m_btnLogin->SetEdgeWidth(4);
    m_btnLogin->SetTextColors(0xFFFFFF, 0xFFFFFF);
    m_btnLogin->SetFontHeight(13);
    m_btnCancel->SetBitmaps(skin(QStringLiteral("\\Skin2\\btn_normal.bmp")), skin(QStringLiteral("\\Skin2\\btn_on.bmp")),
                            skin(QStringLiteral("\\Skin2\\btn_press.bmp")), skin(QStringLiteral("\\Skin2\\btn_disable.bmp")));
    m_btnClose->SetBitmaps(skin(QStringLiteral("\\Skin2\\dialog\\btn_close_normal.bmp")),
                           skin(QStringLiteral("\\Skin2\\dialog\\btn_close_on.bmp")),
                           skin(QStringLiteral("\\Skin2\\dialog\\btn_close_press.bmp")),
                           skin(QStringLiteral("\\Skin2\\dialog\\btn_close_on.bmp")));
    m_lblUser->SetTextColor(kCaptionColor);
    m_lblPassword->SetTextColor(kCaptionColor);
    m_lblUser->SetAlignRight(true);
    m_lblPassword->SetAlignRight(true);
    m_btnAvatar->SetEdgeWidth(0);
    linkLook(m_btnFindPsw);
    linkLook(m_btnSetPsw);
    m_chkRemember->SetTextColors(kCaptionColor, kLinkHover);
    m_btnSetPsw->SetFontStyle(80, true);
    m_btnSetPsw->SetAlignLeft(true);
    // Hidden until UpdatePasswordHint finds an operator without a password.
    m_btnSetPsw->hide();
}

// Loads the operators again and rebuilds the rows, keeping the selected row number if it still
// exists: row 2 stays with four names, but becomes -1 if only two are left. Replacing m_operators
// makes earlier LoginOperator pointers invalid. Signals are blocked, so the caller must refresh
// what depends on the selection.
void CUserLoginDlg::FillUsers()
{
    m_operators = m_main ? LoginOperators::Load(m_main->m_db) : std::vector<LoginOperator>();
    const QSignalBlocker block(m_cbUser);
    const int current = m_cbUser->currentIndex();
    m_cbUser->clear();
    for (const LoginOperator& op : m_operators)
        m_cbUser->addItem(op.name);
    m_cbUser->setCurrentIndex(current < m_cbUser->count() ? current : -1);
}

void CUserLoginDlg::ReloadUsers()
{
    FillUsers();
    // Called directly because FillUsers sends no signal, and the same row may now hold an operator
    // whose password state has changed.
    OnSelChangeUser(m_cbUser->currentIndex());
}

// Goes by the selected row, not by the text in the editable box. The pointer leads into
// m_operators and is good only until that list is reloaded or cleared; with no valid row it is
// null.
const LoginOperator* CUserLoginDlg::SelectedOperator() const
{
    const int index = m_cbUser->currentIndex();
    return index >= 0 && index < int(m_operators.size()) ? &m_operators[size_t(index)] : nullptr;
}

// Sets the password field, the token flag and the remember box together. m_bTokenShown must be
// true only while the field holds a stored token, since eventFilter then clears the whole field on
// the first edit.
void CUserLoginDlg::ShowRemembered(const LoginOperator* op)
{
    if (!op || op->remember != 1) {
        m_edPassword->clear();
        m_bTokenShown = false;
        m_chkRemember->SetCheck(op ? op->remember : 0);
        return;
    }
    // The token, not a password: it works only for this operator and only
    // while the remember flag stays set.
    m_edPassword->setText(op->token);
    m_bTokenShown = !op->token.isEmpty();
    m_chkRemember->SetCheck(1);
    KeepRememberOnlyWithKeyring();
}

void CUserLoginDlg::KeepRememberOnlyWithKeyring()
{
    // The token needs the installation's secret in the keyring; without
    // one a ticked box would promise what the next start cannot keep.
    if (!PasswordHash::InstallationSecret().isEmpty())
        return;
    // The box is unticked on every call, but the user is told only once.
    m_chkRemember->SetCheck(0);
    if (m_bToldNoKeyring)
        return;
    // Before the dialog is on screen the balloon waits for it.
    m_bNoKeyringPending = !isVisible();
    if (m_bNoKeyringPending)
        return;
    m_bToldNoKeyring = true;
    m_balloon->SetDirection(1);
    m_balloon->ShowHelpTooltip(BelowField(m_chkRemember, 0), kNoKeyring);
}

void CUserLoginDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_bNoKeyringPending)
        KeepRememberOnlyWithKeyring();
}

void CUserLoginDlg::OnSelChangeUser(int index)
{
    // This row is what a successful login saves for the next start.
    m_nLastUser = index;
    const QString name = index >= 0 ? m_cbUser->itemText(index) : QString();
    ShowAvatar(name);
    const LoginOperator* found = nullptr;
    // Looks the operator up by name; no match, as with an empty name, leaves null, and
    // ShowRemembered then clears the field and the box.
    for (const LoginOperator& op : m_operators)
        if (op.name == name) {
            found = &op;
            break;
        }
    ShowRemembered(found);
    UpdatePasswordHint(name);
    // When this fires it stops a pending Caps Lock check and repaints the remember box.
    m_redrawTimer->start(100);
}

// Finds the picture path in the database and loads the file. A database error is only logged and
// leaves the path empty, so a missing picture never keeps the user from logging in.
void CUserLoginDlg::ShowAvatar(const QString& name)
{
    QString path;
    try {
        if (m_main)
            path = CSysBLL().GetHeadPic(m_main->m_db, name);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("CUserLoginDlg::ShowAvatar() %1").arg(e.errorMessage()), LOG_LEVEL_INFO, true);
    }
    // The large picture of a photo pair; anything missing or unreadable
    // shows the default picture.
    path.replace(QStringLiteral("-1.bmp"), QStringLiteral("-2.bmp"));
    QImage photo;
    // The ending is compared with case, so a name ending in "BMP" gets the default picture.
    if (!path.isEmpty() && path.endsWith(QStringLiteral("bmp")) && QFileInfo(path).isFile())
        photo = SkinDraw::LoadBitmapFile(path);
    if (photo.isNull())
        photo = UsersPictures::Picture(skin(kDefaultAvatar));
    const QImage shown = avatarImage(photo);
    m_btnAvatar->SetBitmapHandles(shown, shown, shown, shown);
    m_btnAvatar->update();
}

// Switches between two sets of controls: the password field and remember box for an operator with
// a password, the hint and the link to set one otherwise. The link for a lost password depends on
// the stored contacts, not on the operator.
void CUserLoginDlg::UpdatePasswordHint(const QString& name)
{
    m_lblHint->setText(QStringLiteral("用户\"") + name + QStringLiteral("\"还没有设置密码"));
    m_lblHint->RedrawInParent();
    const bool empty = m_main && UsersDialogParts::PasswordIsEmpty(m_main->m_db, name);
    const bool safeContacts = m_main && CSysBLL().IsHaveSafeEmailQQ(m_main->m_db) == 1;
    m_edPassword->setVisible(!empty);
    m_chkRemember->setVisible(!empty);
    m_lblHint->setVisible(empty);
    m_btnSetPsw->setVisible(empty);
    m_btnFindPsw->setVisible(safeContacts);
}

QPoint CUserLoginDlg::BelowField(const QWidget* field, int dx) const
{
    // Ten pixels above the lower edge, in screen coordinates: for a field 24 high the point is at
    // its row 14.
    return field->mapToGlobal(QPoint(dx, field->height() - 10));
}

// Passes the field's text on as it is, whether typed or a stored token, and leaves it to
// ValidateLogin to tell which is valid. A wrong password keeps the window open with the text
// selected, ready to be typed over. An exception must not leave this slot, so both handlers log it
// and show the database message.
void CUserLoginDlg::OnButtonLogin()
{
    const QString name = m_cbUser->currentText();
    const QString password = m_edPassword->text();
    const int remember = m_chkRemember->GetCheck();
    if (!m_main) {
        ShowDatabaseError();
        return;
    }
    try {
        int id = 0;
        bool admin = false;
        bool first = false;
        if (CSysBLL().ValidateLogin(m_main->m_db, name, password, id, admin, first, remember)) {
            // The tokens leave memory with the list.
            m_operators.clear();
            m_edPassword->clear();
            m_strUserName = name;
            // The name is kept in its cleaned form, not as typed.
            CSysBLL::GetSafeString(m_strUserName);
            m_strUserID = QString::number(id);
            m_bIsAdmin = admin;
            m_bFirstUse = first;
            // With no row selected, -1 is saved as 0, so the next start begins at the first
            // operator.
            UsersSettings::SetLastUser(qMax(m_nLastUser, 0));
            accept();
            return;
        }
        m_balloon->ShowHelpTooltip(BelowField(m_edPassword, 5), kWrongPassword);
        m_edPassword->setFocus();
        m_edPassword->selectAll();
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("CUserLoginDlg::OnButtonLogin() %1").arg(e.errorMessage()), LOG_LEVEL_INFO,
                            true);
        ShowDatabaseError();
    } catch (...) {
        CSuperLog::WriteLog(QStringLiteral("CUserLoginDlg::OnButtonLogin() 未知异常."), LOG_LEVEL_INFO, true);
        ShowDatabaseError();
    }
}

void CUserLoginDlg::ShowDatabaseError()
{
    m_balloon->ShowHelpTooltip(BelowField(m_btnCancel, 2), kDatabaseError);
    m_btnCancel->setFocus();
}

bool CUserLoginDlg::CapsLockOn() const
{
    // The reader may give no answer; an unknown state counts as off, so no warning is shown by
    // mistake.
    const std::optional<bool> on = m_capsLock ? m_capsLock() : std::nullopt;
    return on.value_or(false);
}

// Warns only while the password field is empty. m_bCapsLock records that the warning was given,
// and OnPasswordChanged repeats it only after that.
void CUserLoginDlg::OnCapsTimer()
{
    m_redrawTimer->stop();
    if (m_edPassword->text().isEmpty() && CapsLockOn()) {
        m_balloon->SetDirection(1);
        m_balloon->ShowHelpTooltip(BelowField(m_edPassword, 0), kCapsLock);
        m_bCapsLock = true;
    }
}

void CUserLoginDlg::OnPasswordChanged(const QString& text)
{
    m_balloon->SetDirection(1);
    // Emptying the field again brings the warning back if Caps Lock is still on.
    if (text.isEmpty() && m_bCapsLock && CapsLockOn())
        m_balloon->ShowHelpTooltip(BelowField(m_edPassword, 0), kCapsLock);
}

bool CUserLoginDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edPassword && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_CapsLock) {
            // The state is read half a second after the key press, not during it. Returning false
            // lets the key go on as usual.
            m_capsTimer->start(500);
            return false;
        }
        // The first edit of a remembered login replaces the token: it is
        // never a start for a typed password.
        if (m_bTokenShown) {
            const bool erase = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
            // Arrow keys carry no text and Tab no printable one, so moving around leaves the token
            // in place.
            const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint();
            if (erase || typed || key->matches(QKeySequence::Paste)) {
                m_bTokenShown = false;
                // For a typed character the event then goes on to the empty field: typing "a" over
                // a token leaves just "a". Erase keys end here, as nothing is left to delete.
                m_edPassword->clear();
                if (erase)
                    return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Needs a selected row. The dialog works on its own copies of ID and name, and the list is
// reloaded whatever its result, because it closes by reject() even after success.
void CUserLoginDlg::OnSetPassword()
{
    RecordUse(QStringLiteral("323"));
    const LoginOperator* op = SelectedOperator();
    if (!op)
        return;
    const int id = op->id;
    const QString name = op->name;
    hide();
    {
        CSetPswDlg dlg(m_main, this);
        dlg.SetOperator(id, name);
        dlg.exec();
    }
    show();
    ReloadUsers();
}

void CUserLoginDlg::OnFindPassword()
{
    RecordUse(QStringLiteral("303"));
    hide();
    {
        CFindPswDlg dlg(m_main, this);
        dlg.exec();
    }
    show();
}

// A click on the large picture both opens the configured address and tries to log in with what the
// fields hold. The login is tried even if the address was refused.
void CUserLoginDlg::OnAdvert()
{
    const QString url = UsersSettings::AdvertUrl();
    RecordUse(QStringLiteral("324"));
    OpenAddress(url);
    QThread::msleep(100);
    OnButtonLogin();
}

void CUserLoginDlg::OpenAddress(const QString& url) const
{
    if (!UsersSettings::IsWebAddress(url)) {
        // At most 64 characters of a refused address go to the log.
        CSuperLog::WriteLog(QStringLiteral("CUserLoginDlg: 不是网页地址，不打开: ") + url.left(64), LOG_LEVEL_INFO, true);
        return;
    }
    if (m_openUrl)
        m_openUrl(url);
}

void CUserLoginDlg::RecordUse(const QString& funcNo) const
{
    if (m_main)
        m_main->AddOperateInfo(funcNo);
}

void CUserLoginDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        OpenAddress(UsersSettings::GuideUrl());
        // F1 ends here and is not passed on to QDialog.
        return;
    }
    QDialog::keyPressEvent(event);
}

void CUserLoginDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The window's shape is then taken from the same DrawFrame that paintEvent uses, so the cut
    // corners match the painted frame. Magenta at the corners marks what is left out.
    LayoutControls();
    QImage frame(size(), QImage::Format_RGB32);
    frame.fill(SkinColor::ToQColor(SkinColor::kMagenta));
    {
        QPainter p(&frame);
        DrawFrame(p);
    }
    setMask(SkinDraw::CornerRegion(frame, SkinColor::kMagenta, 0));
}

// Puts the left piece at the top left and the right piece at the bottom right, then stretches the
// middle one across the gap. Missing pictures are skipped.
void CUserLoginDlg::DrawFrame(QPainter& p) const
{
    const int w = width();
    const int h = height();
    if (!m_frameLeft.isNull())
        SkinDraw::DrawTransBitmap(p, m_frameLeft, QRect(QPoint(0, 0), m_frameLeft.size()), SkinColor::kMagenta, 255);
    if (!m_frameRight.isNull())
        SkinDraw::DrawTransBitmap(p, m_frameRight,
                                  QRect(QPoint(w - m_frameRight.width(), h - m_frameRight.height()), m_frameRight.size()),
                                  SkinColor::kMagenta, 255);
    if (!m_frameMiddle.isNull()) {
        // A missing left picture has width 0, so the middle then starts at the window's edge.
        const int left = m_frameLeft.width();
        const int right = w - m_frameRight.width();
        if (right > left)
            SkinDraw::DrawTransBitmap(p, m_frameMiddle, QRect(left, 0, right - left, qMax(m_frameLeft.height(), 1)),
                                      SkinColor::kMagenta, 255);
    }
}

void CUserLoginDlg::paintEvent(QPaintEvent*)
{
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(SkinColor::ToQColor(SkinColor::kMagenta));
    {
        QPainter p(&buffer);
        DrawFrame(p);
        // Drawn at the place LayoutControls gives to the avatar button, whose picture has a
        // magenta border for this frame.
        if (!m_avatarFrame.isNull())
            SkinDraw::DrawTransBitmap(p, m_avatarFrame, QRect(width() - 142, 28, kAvatar, kAvatar), SkinColor::kMagenta,
                                      255);
    }
    QPainter(this).drawImage(0, 0, buffer);
}

void CUserLoginDlg::LayoutControls()
{
    // The close button is the last one CreateControls makes, so once it exists the others do too.
    if (!m_btnClose)
        return;
    const QRect c = rect();
    const int l = c.left();
    const int t = c.top();
    // QRect::right() is the last pixel inside, so 1 is added: in a window 500 wide it is 499, r is
    // 500, and the avatar starts at 358.
    const int r = c.right() + 1;
    const int b = c.bottom() + 1;
    m_btnPicture->setGeometry(l, t, 351, b - t);
    m_btnAvatar->setGeometry(r - 142, t + 28, kAvatar, kAvatar);
    m_cbUser->setGeometry(r - 186, t + 124, 166, 20);
    m_edPassword->setGeometry(r - 186, t + 154, 166, 24);
    // The hint shares the password field's rectangle; UpdatePasswordHint shows one of the two.
    m_lblHint->setGeometry(r - 186, t + 154, 166, 24);
    m_chkRemember->setGeometry(r - 186, t + 188, 100, 15);
    // Two pixels taller than its place, so the underline of the CJK face
    // stays inside.
    m_btnSetPsw->setGeometry(r - 186, t + 187, 100, 17);
    m_btnFindPsw->setGeometry(r - 91, t + 188, 90, 15);
    m_btnLogin->setGeometry(r - 146, t + 213, 85, 25);
    m_btnCancel->setGeometry(r - 146, t + 213, 85, 25);
    m_btnClose->setGeometry(r - 39, t, 39, 24);
    // The captions sit left of their fields, on the panel's side of the
    // picture.
    m_lblUser->setGeometry(r - 186 - 56, t + 124, 52, 20);
    m_lblPassword->setGeometry(r - 186 - 56, t + 156, 52, 20);
    // The picture button covers the full height, so it goes behind its siblings and cannot hide a
    // control that overlaps it.
    m_btnPicture->lower();
}
