#pragma once
#include <CSkinDlg.h>

#include <vector>

class C_Grid;
class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinLabel;

// "尺码－删除": the sizes of a style type with a tick box each. A size used
// on a counted bill line or holding SKU stock cannot stay ticked. 删除
// removes the ticked sizes together (all or none) and hands back in
// m_sizes the names it removed; Accepted when there is at least one.
class CDelSizeDlg : public CSkinDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;
    // Grid rows, the header row included, at the least.
    static constexpr int kMinRows = 5;
    static constexpr int kColRow = 0;
    static constexpr int kColName = 1;
    static constexpr int kColTick = 2;
    static constexpr int kTickWidth = 96;
    // With more rows than kMinRows a scroll bar takes room.
    static constexpr int kNarrowTickWidth = 79;

    // main: g_pMainDlg when null.
    explicit CDelSizeDlg(QWidget* parent = nullptr, CQVMainServices* main = nullptr);
    ~CDelSizeDlg() override;

    QString m_strStyleName;        // in
    std::vector<QString> m_sizes;  // in: the sizes offered; out: the deleted

    void OnInitDialog();
    void OnDelete();
    void OnCancel();

    [[nodiscard]] C_Grid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinBtn* DeleteButton() const { return m_btnDelete; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillGrid();
    void OnTickChanged(int row, int col);
    // The live StyleTypeSizeRel row of the style and size; 0 when none.
    [[nodiscard]] int SizeRelID(const QString& size) const;

    CQVMainServices* m_main;
    CSkinLabel* m_lblPrompt = nullptr;  // 1587
    C_Grid* m_grid = nullptr;           // 1563
    CSkinBtn* m_btnDelete = nullptr;    // 2080
    CSkinBtn* m_btnCancel = nullptr;    // 1890
    CSkinBtn* m_btnClose = nullptr;     // 1503
    CBalloonTip* m_tip = nullptr;
    bool m_initDone = false;
};
