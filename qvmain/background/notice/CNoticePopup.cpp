#include "CNoticePopup.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kUpgradeTitle = QStringLiteral("钧衡簿升级提醒");
const QString kAppCenterTitle = QStringLiteral("应用中心消息");
constexpr int kWidth = 300;
constexpr int kHeight = 180;

}  // namespace

CNoticePopup::CNoticePopup(const QString& title, QStringList lines, bool autoClose, int delayMs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_title(title), m_lines(std::move(lines))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("noticePopup"));
    setWindowTitle(title);
    setFixedSize(kWidth, kHeight);

    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("noticeTitle"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("noticeText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextFormat(Qt::PlainText);

    m_prev = new QPushButton(QStringLiteral("上一条"), this);
    m_next = new QPushButton(QStringLiteral("下一条"), this);
    m_page = new QLabel(this);
    connect(m_prev, &QPushButton::clicked, this, [this] { ShowLine(m_index - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { ShowLine(m_index + 1); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_prev);
    buttons->addWidget(m_page);
    buttons->addWidget(m_next);
    buttons->addStretch();
    if (title == kUpgradeTitle || title == kAppCenterTitle) {
        auto* yes = new QPushButton(title == kUpgradeTitle ? QStringLiteral("我要升级") : QStringLiteral("我要更新"), this);
        yes->setObjectName(QStringLiteral("noticeAccept"));
        yes->setDefault(true);
        connect(yes, &QPushButton::clicked, this, &CNoticePopup::Accept);
        buttons->addWidget(yes);
        auto* no = new QPushButton(QStringLiteral("取消"), this);
        no->setObjectName(QStringLiteral("noticeCancel"));
        connect(no, &QPushButton::clicked, this, &QWidget::close);
        buttons->addWidget(no);
    } else {
        auto* close = new QPushButton(QStringLiteral("关闭"), this);
        close->setObjectName(QStringLiteral("noticeCancel"));
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        buttons->addWidget(close);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    ShowLine(0);
    m_autoClose.setSingleShot(true);
    connect(&m_autoClose, &QTimer::timeout, this, &QWidget::close);
    if (autoClose && delayMs > 0)
        m_autoClose.start(delayMs);
}

QString CNoticePopup::CurrentText() const { return m_lines.value(m_index); }

void CNoticePopup::ShowLine(int index)
{
    if (m_lines.isEmpty()) {
        m_index = 0;
        m_text->clear();
    } else {
        m_index = std::clamp(index, 0, int(m_lines.size()) - 1);
        m_text->setText(m_lines.at(m_index));
    }
    const bool paged = m_lines.size() > 1;
    m_prev->setVisible(paged);
    m_next->setVisible(paged);
    m_page->setVisible(paged);
    m_prev->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < m_lines.size());
    m_page->setText(QStringLiteral("%1/%2").arg(m_index + 1).arg(m_lines.size()));
}

void CNoticePopup::PlaceOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.right() - width() - 8, area.bottom() - height() - 8);
}

void CNoticePopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CNoticePopup::Accept()
{
    emit accepted();
    close();
}
