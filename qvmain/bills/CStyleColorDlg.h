#pragma once
#include <DictListGrid.h>

#include <QImage>
#include <QString>
#include <QWidget>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;

// The clothing page "颜色资料": the colour list with 停用/启用, 删除 and 修改
// button cells, a search field, the show-all toggle and a name panel that
// adds a colour or renames one. A rename carries the new name into the
// variants and the clothing bill lines in one transaction.
class CStyleColorDlg : public QWidget, public DictListColumns {
    Q_OBJECT
public:
    explicit CStyleColorDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CStyleColorDlg() override;

    // The page's commands, as its controls run them.
    void OnNewColor();
    void OnShowAll();
    void OnSearch();
    // true when the name was stored.
    bool SaveColor();
    void OnCancel();
    void OnGridButton(int col, int row);
    void OnGridDblClick(int col, int row);
    void FillColors();

    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinEdit* SearchEdit() const { return m_edSearch; }
    [[nodiscard]] CSkinEdit* NameEdit() const { return m_edName; }
    [[nodiscard]] CSkinBtn* SearchButton() const { return m_btnSearch; }
    [[nodiscard]] CSkinBtn* NewButton() const { return m_btnNew; }
    [[nodiscard]] CSkinBtn* ShowAllButton() const { return m_btnShowAll; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_btnSave; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_btnCancel; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }
    [[nodiscard]] bool IsPanelShown() const { return m_bPanel; }
    [[nodiscard]] bool IsShowAll() const { return m_bShowAll; }
    [[nodiscard]] int CurrentColor() const { return m_nColorID; }
    [[nodiscard]] int VisibleRows() const { return m_nVisibleRows; }
    [[nodiscard]] int GridTop() const { return m_nGridTop; }
    [[nodiscard]] bool ScrollPiecesShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout();
    void ShowPanel(bool shown);
    void OpenRename(int row);
    void Highlight();
    void ShowScrollPieces(int colorCount);
    void OnStopStart(int row);
    void OnDelete(int row);
    // Tip at (field left + 20, field bottom − 10), focus to the field.
    void RefuseAtName(const QString& text);
    void TipAtRow(int row, const QString& text);
    // A failed write: its title and, when there is one, the database's words.
    void ShowFailure(const QString& title, const QString& detail = QString());
    // 0 stored, 2 the name is taken, −1 a database failure (shown).
    int AddColor();
    int RenameColor();
    void AfterChange();

    CQVMainServices& m_main;
    QImage m_band;
    CSkinBtn* m_btnTitle = nullptr;     // 2397
    CSkinLabel* m_lblSearch = nullptr;  // 2390
    CSkinEdit* m_edSearch = nullptr;    // 2391
    CSkinBtn* m_btnSearch = nullptr;    // 2394
    CSkinBtn* m_btnNew = nullptr;       // 1587
    CSkinBtn* m_btnShowAll = nullptr;   // 2442
    CSkinLabel* m_lblName = nullptr;    // 2392
    CSkinEdit* m_edName = nullptr;      // 2396
    CSkinBtn* m_btnSave = nullptr;      // 2080
    CSkinBtn* m_btnCancel = nullptr;    // 2
    CSpreadGrid* m_grid = nullptr;      // 2393
    CSkinBtn* m_btnBarUp = nullptr;     // 2189
    CSkinBtn* m_btnBar = nullptr;       // 2190
    CSkinBtn* m_btnBarDown = nullptr;   // 2191
    CBalloonTip* m_tip = nullptr;
    DictListGrid m_list;  // the rows of m_grid

    int m_nColorID = 0;
    QString m_strText;
    QString m_errText;
    int m_nIsDisable = 0;
    bool m_bPanel = false;
    bool m_bShowAll = false;
    int m_nVisibleRows = 13;
    int m_nGridTop = 79;
    int m_nHighlightRow = 1;
    int m_nColorCount = 0;
};
