#include "CUsersPopupDlg.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <ProgramFolder.h>
#include <SkinDraw.h>
#include <SkinFont.h>
#include <SkinPictures.h>

#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QWindow>

namespace {

QString skin(const QString& relative) { return ProgramFolder::path() + relative; }

void buttonPictures(CSkinBtn* b, const QString& stem)
{
    b->SetBitmaps(skin(stem + QStringLiteral("normal.bmp")), skin(stem + QStringLiteral("on.bmp")),
                  skin(stem + QStringLiteral("press.bmp")), skin(stem + QStringLiteral("disable.bmp")));
    b->setAutoDefault(false);
    b->setDefault(false);
}

int defaultMessageBox(const QString&, const QString&, int, int) { return 1; }

}  // namespace

CUsersPopupDlg::CUsersPopupDlg(CQVMainServices* main, QWidget* parent, const QString& confirmText,
                               const QString& cancelText)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_main(main ? main : g_pMainDlg),
      m_balloon(this),
      m_messageBox(&defaultMessageBox)
{
    m_btnConfirm = new CSkinBtn(confirmText, this);
    m_btnConfirm->setObjectName(QStringLiteral("confirm"));
    m_btnCancel = new CSkinBtn(cancelText, this);
    m_btnCancel->setObjectName(QStringLiteral("cancel"));
    m_btnClose = new CSkinBtn(this);
    m_btnClose->setObjectName(QStringLiteral("close"));
    buttonPictures(m_btnConfirm, QStringLiteral("\\Skin2\\dialog\\btn_h_"));
    buttonPictures(m_btnCancel, QStringLiteral("\\Skin2\\dialog\\btn_l_"));
    buttonPictures(m_btnClose, QStringLiteral("\\Skin2\\dialog\\btn_close_"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    connect(m_btnConfirm, &QPushButton::clicked, this, [this] { OnConfirm(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CUsersPopupDlg::~CUsersPopupDlg() = default;

bool CUsersPopupDlg::ConfirmsOnEnter(const QWidget* focus) const { return focus == m_btnConfirm; }

void CUsersPopupDlg::Refuse(QWidget* field, const QString& text, QPoint at)
{
    m_balloon.Show(text, field->mapToGlobal(at));
    field->setFocus();
}

int CUsersPopupDlg::Message(const QString& text, int icon)
{
    return m_messageBox ? m_messageBox(QStringLiteral("提示信息"), text, icon, 0) : 0;
}

void CUsersPopupDlg::CloseWithoutMain()
{
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void CUsersPopupDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_initDone)
        return;
    m_initDone = true;
    OnInitDialog();
}

void CUsersPopupDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QWidget* focus = focusWidget();
        if (ConfirmsOnEnter(focus))
            OnConfirm();
        else if (focus == m_btnCancel || focus == m_btnClose)
            reject();
        return;
    }
    default:
        QDialog::keyPressEvent(event);
    }
}

void CUsersPopupDlg::PlaceButtons()
{
    const int w = width();
    const int h = height();
    m_btnClose->setGeometry(w - 39, 0, 39, 24);
    m_btnConfirm->setGeometry(w - 160, h - 35, 70, 25);
    m_btnCancel->setGeometry(w - 80, h - 35, 70, 25);
}

void CUsersPopupDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceButtons();
}

void CUsersPopupDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QDialog::mousePressEvent(event);
}

void CUsersPopupDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), SkinColor::ToQColor(SkinColor::kDialogBack));
    const QString title = windowTitle();
    if (!title.isEmpty()) {
        p.setFont(SkinFont::PointFont(QStringLiteral("宋体"), 100));
        p.setPen(SkinColor::ToQColor(0x643228));
        const QRect r(32, 7, width() - 152, 20);
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(title, Qt::ElideRight, r.width()));
    }
}
