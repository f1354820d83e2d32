#pragma once
#include "ChooserLayout.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class CAppInfo;
class CPrintFuncIconDlg;
class CQVMainServices;
class CSkinScrollBar;

// The chooser of the print template page: the grid of the kinds whose
// templates were never edited above the grid of the edited ones, scrolled
// by pixels with the skinned scroll bar at its right. A click on a kind
// opens the print template designer on the kind's sample data; a template
// saved with edits moves its kind to the second grid. The chooser owns the
// records of both lists.
class CPrintTemplateSelDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLine = 1;
    static constexpr int kPage = 25;
    static constexpr int kWheelStep = 1;

    CPrintTemplateSelDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CPrintTemplateSelDlg() override;

    // Both lists again from NoteType, the layout and both grids.
    void LoadNoteTypes();
    // Opens the designer on the kind's sample rows; nothing when it has
    // none. A save with edits reloads the lists.
    void OpenTemplate(const QString& noteType, const QString& templateFile);

    // Scrolling by pixels (+ down), to a position, and as the wheel turns
    // (a positive delta scrolls up).
    void ScrollBy(int pixels);
    void ScrollTo(int position);
    void Wheel(int delta);

    [[nodiscard]] CPrintFuncIconDlg* Grid1() const { return m_grid1; }
    [[nodiscard]] CPrintFuncIconDlg* Grid2() const { return m_grid2; }
    [[nodiscard]] const ChooserLayout& Layout() const { return m_layout; }
    [[nodiscard]] int Position() const { return m_position; }
    [[nodiscard]] CSkinScrollBar* ScrollBar() const { return m_scrollBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void LayoutGrids();
    void PlaceGrids();
    void OnScrollBar(int action, int pos);

    CQVMainServices& m_main;
    CPrintFuncIconDlg* m_grid1 = nullptr;
    CPrintFuncIconDlg* m_grid2 = nullptr;
    CSkinScrollBar* m_scrollBar = nullptr;
    std::vector<std::unique_ptr<CAppInfo>> m_list1;  // never edited
    std::vector<std::unique_ptr<CAppInfo>> m_list2;  // edited
    ChooserLayout m_layout;
    int m_position = 0;
};
