#pragma once
#include "CPickListBase.h"
#include "C_Grid.h"

#include <QPointer>
#include <QString>

class CQVMainServices;
class CSkinBtn;

// The style and colour chooser of the clothing bill: a list under the
// style or colour cell of a bill row that follows the typing in the cell.
// Styles are the enabled style types whose code or name holds the key;
// colours come in two groups, the ones the row's product holds in stock
// and the others, each under a grey header row that is never chosen.
// Typing stays in the cell; Up, Down and Enter typed there drive the list.
// The chosen name goes to the page by StyleColorChosen.
class CStyleColorSelDlg : public CPickListBase {
    Q_OBJECT
public:
    enum Mode { kNoMode = 0, kStyles = 1, kColours = 2 };
    static constexpr int kRowHeight = 24;
    static constexpr int kWidth = 130;
    static constexpr int kHeight = 200;
    static constexpr int kNameWidth = 105;
    // Column 0 of a colour-list row: "1" a group header, "0" a colour.
    static constexpr int kCodeCol = 0;
    static constexpr int kNameCol = 1;

    CStyleColorSelDlg(CQVMainServices& main, QWidget* parent);
    ~CStyleColorSelDlg() override;

    // The rows listed (headers included); 0 without a grid, which changes
    // nothing. The pop-up shows under the cell when rows were found, else
    // it hides; either way the cell stays current with the caret behind
    // its text.
    int ShowStyleList(const QString& key, C_Grid* grid, int row, int col);
    int ShowColorList(const QString& key, const QString& productName, C_Grid* grid, int row, int col);
    // Down for a direction of 1 or more, else up, wrapping at both ends and
    // stepping over headers.
    bool MoveSelection(int direction) override;
    // Hands the highlighted row back; 0 when none is highlighted.
    int ChooseCurrent();

    [[nodiscard]] int GetMode() const { return m_mode; }
    [[nodiscard]] C_Grid* AttachedGrid() const { return m_grid; }
    [[nodiscard]] int ItemCount() const { return m_itemCount; }
    [[nodiscard]] bool IsHeaderRow(int row) const;

signals:
    // mode 1 a style, 2 a colour.
    void StyleColorChosen(int mode, const QString& name);

protected:
    void Commit(int row) override;
    void RowClicked(int row, bool doubleClick) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Attaches the grid cell for a request of that mode; false without a
    // grid.
    bool Serve(Mode mode, C_Grid* grid, int row, int col);
    void FillStyles(QString key);
    void FillColours(QString key, QString productName);
    void AddHeader(const QString& title);
    // After a fill: the highlight on the selection rule's row, in view.
    void Highlight(int selection);
    void PlaceOrHide();
    void Finish(const QString& code, const QString& name);
    // Enter and Escape that reach the pop-up itself; true when consumed.
    bool HandleOwnKey(int key);

    CQVMainServices& m_main;
    CSkinBtn* m_okButton;
    CSkinBtn* m_cancelButton;
    int m_mode = kNoMode;
    QPointer<C_Grid> m_grid;
    int m_row = 0;
    int m_col = 0;
    int m_itemCount = 0;
};
