/*
 * Confirms a posted question and offers its address as a link. The caller gives the address
 * through SetAddress; the buttons then end the dialog, with m_mark telling acceptance from a wish
 * to go on asking. Opening the link counts as acceptance too.
 */
#include "CQuestionDoneDlg.h"

#include "HelpButtons.h"
#include "HelpPages.h"

#include <CSkinBtn.h>
#include <CUtil.h>

#include <QLabel>

CQuestionDoneDlg::CQuestionDoneDlg(QWidget* parent) : CCaptionlessDlg(parent), m_openUrl(&CUtil::OpenUrl)
{
    m_look.separatorFromBottom = 44;
    setWindowTitle(QStringLiteral("钧衡簿-问题已提交"));
    // The texts sit at 40, 64 and 88, which leaves the link at 112.
    int y = 40;
    for (const char* text : {"您好！您反馈的问题已经收到！我们会尽快给您答复！", "您可以去论坛关注您提的问题，",
                             "谢谢您的意见和建议！"}) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setGeometry(20, y, kWidth - 40, 20);
        y += 24;
    }
    m_link = HelpButton(this, {}, {}, "ctl_1587");
    m_link->SetAlignLeft(true);
    m_link->SetTextColors(0x0000C8, 0x0000C8);
    m_link->SetFontStyle(0, true);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setGeometry(20, y, kWidth - 40, 20);
    m_ok = HelpButton(this, QStringLiteral("\\Skin2\\dialog\\btn_h_"), QStringLiteral("确 定"), "ctl_2196");
    m_continue = HelpButton(this, QStringLiteral("\\Skin2\\dialog\\btn_l_"), QStringLiteral("继续提问"), "ctl_1193");
    m_close = HelpButton(this, QStringLiteral("\\Skin2\\dialog\\btn_close_"), {}, "ctl_1194");
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Set before done(), so the mark is in place when the dialog ends; the other two buttons
        // leave it alone.
        m_mark = 1;
        done(Accepted);
    });
    connect(m_continue, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(m_close, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(m_link, &QPushButton::clicked, this, &CQuestionDoneDlg::OpenAddress);
    // resizeEvent uses the three button pointers, so the size is set after their creation.
    resize(kWidth, kHeight);
}

CQuestionDoneDlg::~CQuestionDoneDlg() = default;

void CQuestionDoneDlg::SetAddress(const QString& url)
{
    m_url = url;
    m_link->setText(url);
}

// An empty address opens nothing, but the dialog still closes as accepted.
void CQuestionDoneDlg::OpenAddress()
{
    if (!m_url.isEmpty())
        OpenHelpPage(m_openUrl, m_url);
    m_mark = 1;
    done(Accepted);
}

void CQuestionDoneDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    m_close->setGeometry(FromLTRB(width() - 39, 0, width(), 24));
    m_ok->setGeometry(FromLTRB(width() - 180, height() - 34, width() - 100, height() - 10));
    m_continue->setGeometry(FromLTRB(width() - 90, height() - 34, width() - 10, height() - 10));
}
