#pragma once
#include <CCaptionlessDlg.h>
#include <ServiceHosts.h>

#include <QStringList>
#include <array>

class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class QPlainTextEdit;

// The one-time questionnaire when the program closes after an operator's
// first use: twelve impression tags and a suggestion, then a thank-you
// page with a forum hint and six answers, paged. The close button (and
// "关闭" on the last answer) sends the answers to the help site's survey
// page and closes; Escape closes without sending.
class CExitSurveyDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 532;
    static constexpr int kHeight = 336;
    static constexpr int kTimeoutMs = 3000;
    static constexpr int kPageCount = 7;

    explicit CExitSurveyDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);
    ~CExitSurveyDlg() override;

    // The survey page's address for what is chosen and typed now.
    [[nodiscard]] QString SurveyUrl() const;
    [[nodiscard]] QString Keywords() const;
    [[nodiscard]] bool IsSelected(int impression) const { return m_selected.at(size_t(impression - 1)); }
    [[nodiscard]] int PageIndex() const { return m_page; }
    [[nodiscard]] const QStringList& Pages() const { return m_pages; }
    [[nodiscard]] CSkinBtn* ImpressionButton(int impression) const { return m_impressions.at(size_t(impression - 1)); }

public slots:
    void OnImpression(int impression);
    void OnSubmit();
    void OnNextPage();
    void OnPrevPage();
    void SendAndClose();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void PaintContent(QPainter& p) const override;

private:
    void LoadImpressionPictures(int impression);
    void LayoutControls();
    void SetHeadings(const QString& first, const QString& second, int secondHeight, COLORREF secondColour);
    void ShowPage();

    CQVMainServices* m_main = nullptr;
    ServiceHosts m_hosts;
    CSkinBtn* m_btnClose = nullptr;
    QPlainTextEdit* m_edFaq = nullptr;
    CSkinEdit* m_edSuggest = nullptr;
    CSkinBtn* m_btnTip2 = nullptr;
    CSkinBtn* m_btnTip1 = nullptr;
    CSkinBtn* m_btnSubmit = nullptr;
    CSkinBtn* m_btnPrev = nullptr;
    CSkinBtn* m_btnNext = nullptr;
    std::array<CSkinBtn*, 12> m_impressions{};
    std::array<bool, 12> m_selected{};
    QImage m_background;
    int m_page = 0;
    QStringList m_pages;
    bool m_sent = false;
};
