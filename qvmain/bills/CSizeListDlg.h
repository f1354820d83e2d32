#pragma once
#include "C_Grid.h"
#include "SkinDialogFrame.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CQVMainServices;
class CSkinBtn;

// The size list editor of a clothing bill row: a pop-up over the row with
// a grid of the row's sizes. The sizes of the row's style are locked; sizes
// added for the row may be removed (删除), and new ones are typed into the
// empty rows. "确定(&O)" hands the list back by SizesEdited; "取消(&C)" and
// Esc only hide it. It stays open when it loses the focus.
//
// A size list is the names each followed by "|" (S|M|L|); what follows the
// last "|" is no size.
class CSizeListDlg : public QWidget {
    Q_OBJECT
public:
    enum Column { kNoCol = 0, kNameCol = 1, kUpCol = 7, kDownCol = 8, kDeleteCol = 9, kColCount = 10 };
    // Rows of the editor's grid, its header row included.
    static constexpr int kMinRows = 6;
    static constexpr int kMaxRows = 50;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;
    static constexpr int kMaxNameLength = 30;

    CSizeListDlg(CQVMainServices& main, QWidget* parent);
    ~CSizeListDlg() override;

    // Opens the editor over the bill grid's row for that style and list;
    // col is the row's first size column, handed back with the row.
    void ShowSizes(const QString& styleName, const QString& sizeList, C_Grid* grid, int row, int col);

    [[nodiscard]] C_Grid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinBtn* OkButton() const { return m_ok; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_cancel; }

signals:
    // The new list followed by the row and the column: "S|M|L|XL|3|5".
    void SizesEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUpGrid();
    void SetRowLinks(int row, bool links);
    void ClearRow(int row);
    void OnLinkClicked(int row, int col, QString* text, bool* cancel);
    void OnRowEntered(int row);
    void OnEditEnded(int row, int col);
    void OnOk();

    CQVMainServices& m_main;
    C_Grid* m_grid;
    CSkinBtn* m_ok;
    CSkinBtn* m_cancel;
    SkinDialogFrame m_frame;
    SkinDialogLook m_look;
    QPointer<C_Grid> m_billGrid;
    int m_billRow = 0;
    int m_billCol = 0;
};
