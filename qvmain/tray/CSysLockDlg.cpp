#include "CSysLockDlg.h"

#include "ShellPictures.h"
#include "TrayNames.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <SkinDraw.h>

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kBalloonDelayMs = 1500;
const QSize kPasswordSize(154, 24);
const QSize kButtonSize(64, 26);
const QSize kTitleSize(320, 22);
const QSize kHintSize(220, 24);

CSkinBtn* TextLine(const QString& text, QWidget* parent, QSize size)
{
    auto* line = new CSkinBtn(text, parent);
    line->SetTextColors(0x000000, 0x000000);
    line->setFocusPolicy(Qt::NoFocus);
    line->resize(size);
    return line;
}

CSkinBtn* PictureButton(const QString& normal, const QString& hover, QWidget* parent)
{
    auto* b = new CSkinBtn(QString(), parent);
    const QImage n = ShellPictures::Picture(normal);
    const QImage h = ShellPictures::Picture(hover);
    b->SetBitmapHandles(n, h, h, n);
    b->SetEdgeWidth(0);
    b->resize(n.isNull() ? QSize(64, 64) : n.size());
    return b;
}

CSkinBtn* PushButton(const QString& text, QWidget* parent)
{
    auto* b = new CSkinBtn(text, parent);
    b->SetBitmapHandles(ShellPictures::Picture(QStringLiteral("\\Skin2\\btn_normal.bmp")),
                        ShellPictures::Picture(QStringLiteral("\\Skin2\\btn_on.bmp")),
                        ShellPictures::Picture(QStringLiteral("\\Skin2\\btn_press.bmp")),
                        ShellPictures::Picture(QStringLiteral("\\Skin2\\btn_disable.bmp")));
    b->resize(kButtonSize);
    b->setAutoDefault(false);
    return b;
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

CSysLockDlg::CSysLockDlg(CQVMainServices* main, QWidget* parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("lockWindow"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_topBar = ShellPictures::Picture(QStringLiteral("\\Skin2\\topbgR.jpg"));
    m_makerLogo = ShellPictures::Picture(QStringLiteral("\\Skin2\\quorvel_logo.BMP"));

    m_edPassword = new CSkinEdit(this);
    m_edPassword->setObjectName(QStringLiteral("password"));
    m_edPassword->setEchoMode(QLineEdit::Password);
    m_edPassword->SetMaxChars(TrayNames::kLockPasswordMax);
    m_edPassword->setMaxLength(TrayNames::kLockPasswordMax);
    m_edPassword->resize(kPasswordSize);
    m_btnOk = PushButton(QStringLiteral("确   定"), this);
    m_btnOk->setObjectName(QStringLiteral("unlock"));
    m_btnCancel = PushButton(QStringLiteral("取   消"), this);
    m_btnCancel->setObjectName(QStringLiteral("back"));
    m_btnHint = TextLine(TrayNames::kUnlockHint, this, kHintSize);
    m_btnTitle = TextLine(TrayNames::kLockedTitle, this, kTitleSize);
    m_btnTitle->setObjectName(QStringLiteral("title"));
    m_btnTitle->SetFontHeight(16);
    m_btnTitle->SetFontStyle(700, false);
    m_btnLock = PictureButton(QStringLiteral("\\Skin2\\lock.bmp"), QStringLiteral("\\Skin2\\lockHot.bmp"), this);
    m_btnLock->setObjectName(QStringLiteral("lockPicture"));
    m_btnLogo = PictureButton(QStringLiteral("\\Skin2\\logo_64.bmp"), QStringLiteral("\\Skin2\\logo_64.bmp"), this);
    m_btnLogo->setFocusPolicy(Qt::NoFocus);

    m_tooltip = new CBalloonTip(this);
    m_tooltip->SetAutoPopDelay(kBalloonDelayMs);

    for (QWidget* w : {static_cast<QWidget*>(m_edPassword), static_cast<QWidget*>(m_btnOk),
                       static_cast<QWidget*>(m_btnCancel), static_cast<QWidget*>(m_btnLock)})
        w->installEventFilter(this);
    if (parent)
        parent->installEventFilter(this);
    connect(m_btnOk, &QPushButton::clicked, this, &CSysLockDlg::OnButtonUnlock);
    connect(m_btnCancel, &QPushButton::clicked, this, &CSysLockDlg::ShowLockedState);
    connect(m_btnLock, &QPushButton::clicked, this, &CSysLockDlg::ShowUnlockInput);
    ShowLockedState();
}

CSysLockDlg::~CSysLockDlg() = default;

void CSysLockDlg::Lock() { ShowLockedState(); }

void CSysLockDlg::ShowLockedState()
{
    m_btnLock->show();
    m_btnHint->show();
    m_edPassword->hide();
    m_btnOk->hide();
    m_btnCancel->hide();
    SetTitle(TrayNames::kLockedTitle);
    m_edPassword->clear();
    m_btnLock->setFocus();
    m_tooltip->HideTooltip();
}

void CSysLockDlg::ShowUnlockInput()
{
    m_btnLock->hide();
    m_btnHint->hide();
    m_edPassword->show();
    m_btnOk->show();
    m_btnCancel->show();
    SetTitle(TrayNames::kUnlockPrompt.arg(m_strUserName));
    m_edPassword->setFocus();
    m_edPassword->selectAll();
}

bool CSysLockDlg::IsUnlockInputShown() const { return !m_edPassword->isHidden(); }

void CSysLockDlg::ShowLockedTip()
{
    const QRect edit = m_edPassword->geometry();
    m_tooltip->ShowHelpTooltip(mapToGlobal(QPoint(edit.center().x(), edit.top() + 5)), TrayNames::kLockedTip);
    m_btnLock->setFocus();
}

void CSysLockDlg::OnButtonUnlock()
{
    if (isHidden() || !m_main)
        return;
    if (CSysBLL().ValidateLogin2(m_main->m_db, m_strUserName, m_edPassword->text())) {
        m_edPassword->clear();
        m_tooltip->HideTooltip();
        m_main->Unlock();
        return;
    }
    m_tooltip->ShowHelpTooltip(m_edPassword->mapToGlobal(QPoint(5, 2)), TrayNames::kWrongPassword);
    m_edPassword->setFocus();
    m_edPassword->selectAll();
}

void CSysLockDlg::SetTitle(const QString& text)
{
    m_btnTitle->setText(text);
    m_btnTitle->update();
}

bool CSysLockDlg::HandleKey(int key, QWidget* focus)
{
    if (key == Qt::Key_Escape) {
        ShowLockedState();
        return true;
    }
    if (!IsEnter(key))
        return false;
    if (focus == m_edPassword || focus == m_btnOk)
        OnButtonUnlock();
    else if (focus == m_btnLock)
        ShowUnlockInput();
    return true;
}

void CSysLockDlg::FitParent()
{
    if (const QWidget* parent = parentWidget())
        setGeometry(parent->rect().marginsRemoved(kMargins));
}

bool CSysLockDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            FitParent();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (HandleKey(key->key(), qobject_cast<QWidget*>(watched)))
            return true;
        // Alt with a letter (a menu's key, a slip beside Alt+Del) is no
        // input; Ctrl+Alt, which some layouts use for their characters,
        // still types.
        const Qt::KeyboardModifiers held = key->modifiers();
        if (watched == m_edPassword && (held & Qt::AltModifier) && !(held & Qt::ControlModifier) &&
            !key->text().isEmpty())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CSysLockDlg::LayoutControls()
{
    const int mid = height() / 2;
    const auto centred = [this](QWidget* w, int top, int dx = 0) {
        w->move((width() - w->width()) / 2 + dx, top);
    };
    centred(m_btnLogo, mid - 120);
    centred(m_btnTitle, mid - 50);
    centred(m_btnLock, mid);
    centred(m_edPassword, mid - 10);
    centred(m_btnHint, mid + 80);
    centred(m_btnOk, mid + 30, -50);
    centred(m_btnCancel, mid + 30, 50);
}

void CSysLockDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void CSysLockDlg::paintEvent(QPaintEvent*)
{
    // Drawn off-screen and copied in one step.
    QImage picture(size(), QImage::Format_RGB32);
    picture.fill(palette().color(QPalette::Base));
    {
        QPainter p(&picture);
        if (!m_topBar.isNull())
            SkinDraw::DrawTransBitmap(p, m_topBar, QRect(0, 0, width(), m_topBar.height()), 0xFF00FF, 255);
        if (!m_makerLogo.isNull()) {
            const QRect at(QPoint(width() - 8 - m_makerLogo.width(), height() - 3 - m_makerLogo.height()),
                           m_makerLogo.size());
            SkinDraw::DrawTransBitmap(p, m_makerLogo, at, 0xFF00FF, 255);
        }
    }
    QPainter(this).drawImage(0, 0, picture);
}
