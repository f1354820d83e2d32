#pragma once
#include <CCaptionlessDlg.h>

#include <QString>

class CQVMainServices;
class CSkinBtn;
class CWebView;

// One web application of the application centre (a Func row of style 3)
// in a caption-less top-level window of the row's size, centred on the
// primary screen. Closing only hides it, so opening the application again
// shows the page already loaded; the main window's housekeeping destroys
// hidden ones.
class CWebAppDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    CWebAppDlg(CQVMainServices* main, const QString& name, QWidget* parent = nullptr);
    ~CWebAppDlg() override;

    // Caption, restore and show; the first call navigates.
    void SetAppTitle();

    [[nodiscard]] QString Url() const { return m_strUrl; }
    [[nodiscard]] QSize FixedSize() const { return {m_nWidth, m_nHeight}; }
    [[nodiscard]] CWebView* View() const { return m_view; }
    [[nodiscard]] bool Loaded() const { return m_loaded; }
    [[nodiscard]] QString AppName() const { return m_strName; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void LoadFuncInfo();
    void OnPageLoaded(bool ok);
    void HideBodyScrollBars();
    void Centre();
    void LayoutControls();

    CQVMainServices* m_main = nullptr;
    QString m_strName;
    QString m_strUrl;
    QString m_strSmallIcon;
    QString m_strFuncCode;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_navigatePending = true;
    bool m_loaded = false;
    bool m_centring = false;
    CSkinBtn* m_btnLoading = nullptr;  // 1530
    CSkinBtn* m_btnMin = nullptr;      // 1192
    CSkinBtn* m_btnClose = nullptr;    // 1503
    CWebView* m_view = nullptr;        // 1004
};
