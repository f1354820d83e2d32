#pragma once
#include "CPickListBase.h"

#include <QPointer>

class CQVMainServices;

// The customer and supplier pick list under a partner edit (or a grid
// cell): the enabled partners whose code, name or search code holds the
// typed text, system partners first. Several rows may be chosen (Ctrl and
// Shift clicks); their names come back joined by "~". A list made with
// multiSelect false takes one partner only, for edits that hold one name.
//
// Edit mode (Fill): the choice is written into the edit, which keeps the
// focus with its text selected. Grid mode (FillForOwner): the choice is
// told by NamesChosen. A page fills it on every edit of the partner text
// (textEdited, so that the written choice does not open it again).
class CCompanyPickerDlg : public CPickListBase {
    Q_OBJECT
public:
    // Company types (CompanyType of Companies; 0 both).
    static constexpr int kAllCompanies = 0;
    static constexpr int kCustomers = 1;
    static constexpr int kSuppliers = 2;
    static constexpr int kRowHeight = 24;
    static constexpr int kListHeight = 200;
    static constexpr int kGridWidth = 300;

    // titleMode 0 titles the name column "单位名称". The main window may be
    // null for edit mode (Fill gives it); grid mode needs it here.
    explicit CCompanyPickerDlg(QWidget* parent, int titleMode = 0, CQVMainServices* main = nullptr,
                               bool multiSelect = true);
    ~CCompanyPickerDlg() override;

    // The "all" row of a company type: "全部往来单位", "全部客户", "全部供应商".
    [[nodiscard]] static QString AllRowText(int companyType);

    // Lists the matches under the edit, the first one whose name holds the
    // text preselected (else row 0); hides when nothing matches. The focus
    // stays in the edit. The rows listed; 0 without an edit or main window.
    int Fill(const QString& search, int companyType, QLineEdit* owner, CQVMainServices* main, bool allRow,
             bool withSystem);
    // The same under the cell of gridColumn in the Spread grid's active
    // row, 300 x 200, row 0 selected; the caret goes back into the cell.
    // Always 0.
    int FillForOwner(const QString& search, QWidget* grid, int gridColumn, int companyType, bool allRow,
                     bool withSystem);
    // Delivers the names, or cancels (hides) for an empty code or names.
    void Commit(const QString& code, const QString& names);

    [[nodiscard]] bool IsGridMode() const { return m_gridMode; }
    [[nodiscard]] QWidget* Owner() const { return m_owner; }

signals:
    // Grid mode: the chosen names for the grid's cell.
    void NamesChosen(QWidget* grid, const QString& names);

protected:
    // Enter: every selected row.
    void Commit(int row) override;
    void RowClicked(int row, bool doubleClick) override;

private:
    // Fills the rows; the number listed.
    int FillRows(const QString& search, int companyType, bool allRow, bool withSystem);
    void CommitRow(int row);

    CQVMainServices* m_main;
    QPointer<QWidget> m_owner;
    bool m_gridMode = false;
};
