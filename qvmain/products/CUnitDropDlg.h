#pragma once
#include <CAnchoredPopup.h>

class CQVMainServices;
class QTableWidget;

// The units under a product form's unit field while the user types: the
// units whose name or search code ends with the typed text, 24-pixel rows.
// The focus stays in the field; Up and Down there move the current row
// (wrapping), Enter or a single click chooses it: the unit is written into
// the field, all of its text selected, and the list hides. It shows only
// while it has rows.
class CUnitDropDlg : public CAnchoredPopup {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 24;

    // main: g_pMainDlg when null. The list never holds the focus, so it
    // hides whenever its field loses the focus (the creators destroy it
    // then); the third argument of the creators' calls changes nothing.
    CUnitDropDlg(QWidget* parent, CQVMainServices* main = nullptr, bool closeOnFocusLoss = false);
    ~CUnitDropDlg() override;

    // Refills the list for the filter and shows it under the field (hidden
    // when no unit matches). withAllRow puts "全部单位" first.
    void ShowBelow(QWidget* anchor, const QString& filter, bool withAllRow = false);
    // Down when down, else up; wraps at both ends, nothing without rows.
    void MoveSelection(bool down);
    // Chooses the current row, if there is one.
    void PickCurrent();
    // The result path: "全部单位" is an empty text.
    void Choose(const QString& unit);

    [[nodiscard]] QTableWidget* List() const { return m_list; }
    // Rows of the last fill (0 after a failed one).
    [[nodiscard]] int Count() const { return m_nCount; }

protected:
    void Commit(int row) override;
    void RowClicked(int row, bool doubleClick) override;

private:
    void FillList(const QString& filter, bool withAllRow);

    CQVMainServices* m_main;
    QTableWidget* m_list = nullptr;
    int m_nCount = 0;
};
