#pragma once
#include <CChildPageDlg.h>

#include <array>

class CPrintTemplateSelDlg;
class CQVMainServices;
class CSkinBtn;

// The page "打印模板设置": a one-line hint in the title band and, below
// it, the chooser of the kinds whose print templates the user edits.
class CPrintTemplatePageDlg : public CChildPageDlg {
    Q_OBJECT
public:
    static constexpr int kHintLeft = 10;
    static constexpr int kHintTop = 8;
    static constexpr int kHintHeight = 18;

    explicit CPrintTemplatePageDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CPrintTemplatePageDlg() override;

    [[nodiscard]] CPrintTemplateSelDlg* Chooser() const { return m_chooser; }
    [[nodiscard]] const std::array<CSkinBtn*, 5>& HintPieces() const { return m_hints; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void LayoutControls();

    CQVMainServices& m_main;
    std::array<CSkinBtn*, 5> m_hints{};
    CPrintTemplateSelDlg* m_chooser = nullptr;
};
