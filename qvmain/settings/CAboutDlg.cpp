/*
 * Shows a small fixed-size box with the version, the legal lines and a link. The constructor
 * builds and places the controls and reads the site address; the version text and the logo wait
 * for the first showEvent, which runs OnInitDialog once. Link clicks go through m_openUrl, so the
 * browser call can be replaced. Closing by any button passes through done, which releases the
 * pictures.
 */
#include "CAboutDlg.h"

#include "SettingsSkin.h"

#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CUtil.h>
#include <FileVersion.h>
#include <ProgramFolder.h>
#include <ServiceHosts.h>

#include <QPainter>

namespace Skin = SettingsSkin;

namespace {

const QString kHolderLine = QStringLiteral("版权所有 © 钧衡簿开发者");
const QString kLicenceLine = QStringLiteral("2026 · 依 GPL-3.0-or-later 许可证发布");
const QRect kBigLogo(50, 50, 48, 48);
// A COLORREF keeps blue in its high byte and red in its low one, so C8 here is the blue part.
constexpr COLORREF kLinkHover = 0xC80000;  // RGB(0, 0, 200)

CSkinLabel* line(QWidget* parent, const QString& name, const QRect& at)
{
    auto* l = new CSkinLabel(parent);
    l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CCaptionlessDlg(parent), m_programVersion(FileVersion::current())
{
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(kWidth, kHeight);
    // The light background fills the whole box under the frame.
    m_look.backMargins = QMargins();
    m_look.captionRightInset = 120;

    // Read before the button is made, because the address is also the button's caption.
    m_site = SiteAddress(ProgramFolder::path());
    m_lblVersion = line(this, QStringLiteral("version"), QRect(138, 50, kWidth - 144, 16));
    m_btnSite = Skin::Button(m_site, this, QStringLiteral("site"), QString());
    m_btnSite->setGeometry(118, 70, kWidth - 118 - 6, 20);
    m_btnSite->SetBitmaps({}, {}, {}, {});
    m_btnSite->SetTextColors(0x000000, kLinkHover);
    m_btnSite->SetAlignLeft(true);
    m_btnSite->SetButtonCursor(QCursor(Qt::PointingHandCursor));
    m_btnSite->setFocusPolicy(Qt::NoFocus);
    m_lblHolder = line(this, QStringLiteral("holder"), QRect(44, 110, kWidth - 50, 16));
    m_lblHolder->setText(kHolderLine);
    m_lblLicence = line(this, QStringLiteral("licence"), QRect(26, 130, kWidth - 30, 16));
    m_lblLicence->setText(kLicenceLine);
    m_btnOK = Skin::Button(QStringLiteral("确定"), this, QStringLiteral("ok"),
                                   QStringLiteral("Skin2/dialog/btn_h_"));
    m_btnOK->setGeometry((kWidth - 70) / 2, 166, 70, 28);
    m_btnOK->setDefault(true);
    m_btnClose = Skin::Button(QString(), this, QStringLiteral("close"),
                                      QStringLiteral("Skin2/dialog/btn_close_"));
    m_btnClose->setGeometry(kWidth - 39, 0, 39, 24);
    m_btnClose->setFocusPolicy(Qt::NoFocus);

    // Turns the numeric result of OpenUrl into true for anything but 0.
    m_openUrl = [](const QString& url) { return CUtil::OpenUrl(url) != 0; };
    connect(m_btnSite, &QPushButton::clicked, this, &CAboutDlg::OnButtonSite);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CAboutDlg::~CAboutDlg() = default;

int CAboutDlg::RunSystemCommand(QWidget* parent)
{
    CAboutDlg dlg(parent);
    return dlg.exec();
}

QString CAboutDlg::VersionLine(const QString& version) { return QStringLiteral("钧衡簿 V") + version; }

QString CAboutDlg::SiteAddress(const QString& programFolder)
{
    return ServiceHosts::Secure(ServiceHosts::Load(programFolder).web);
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    CCaptionlessDlg::showEvent(event);
    // showEvent can come more than once in a box's life. Waiting for the first one lets a changed
    // m_programVersion still reach the label.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
}

void CAboutDlg::OnInitDialog()
{
    m_bigLogo = Skin::KeyedPicture(QStringLiteral("Skin2/logo_big.bmp"));
    m_lblVersion->setText(VersionLine(m_programVersion));
}

void CAboutDlg::OnButtonSite()
{
    // An empty std::function throws when called, hence the test; with no address there is nothing
    // to open. The result is not used.
    if (m_openUrl && !m_site.isEmpty())
        m_openUrl(m_site);
}

void CAboutDlg::done(int result)
{
    // Whichever way the box closes, its pictures go with it.
    FreeSkin();
    m_bigLogo = QImage();
    CCaptionlessDlg::done(result);
}

void CAboutDlg::PaintContent(QPainter& p) const
{
    // The logo is null until OnInitDialog has loaded it and again after done, and a paint may come
    // at either time.
    if (!m_bigLogo.isNull())
        p.drawImage(kBigLogo, m_bigLogo);
}
