#pragma once
#include <CCaptionlessDlg.h>

#include <QImage>
#include <functional>

class CSkinBtn;
class CSkinLabel;

// "关于": the program's name with its file version, the legal notice and
// a link to the product's web site. 确定 and Enter end it with Accepted,
// the close button and Esc with Rejected; the caller ignores the result.
class CAboutDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 330;
    static constexpr int kHeight = 202;

    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // Command 1027: runs the box.
    static int RunSystemCommand(QWidget* parent);

    // "钧衡簿 V" and the version ("钧衡簿 V" alone for none).
    [[nodiscard]] static QString VersionLine(const QString& version);
    // The product site of the settings, asked over https.
    [[nodiscard]] static QString SiteAddress(const QString& programFolder);

    // The running program's version and the browser the link opens;
    // tests set them before the box is shown.
    QString m_programVersion;
    std::function<bool(const QString& url)> m_openUrl;

    [[nodiscard]] QString Site() const { return m_site; }

public slots:
    void OnButtonSite();

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void PaintContent(QPainter& p) const override;

private:
    void OnInitDialog();

    bool m_initialised = false;
    QString m_site;
    CSkinLabel* m_lblVersion = nullptr;
    CSkinBtn* m_btnSite = nullptr;
    CSkinLabel* m_lblHolder = nullptr;
    CSkinLabel* m_lblLicence = nullptr;
    CSkinBtn* m_btnOK = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    QImage m_bigLogo;
};
