#pragma once
#include "CPickListBase.h"

#include <QPointer>

class CQVMainServices;

// The income and expense items (table Project) under an item edit: the
// enabled items whose name or search code holds the typed text, system
// items first. A choice writes the name into the edit ("全部项目" as an
// empty text), tells ItemChosen, selects the edit's text and hides.
class CAccItemListDlg : public CPickListBase {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 24;
    // ProjectType of the deposit and debt items, left out unless asked for.
    static constexpr int kDepositItems = 2;

    // closeOnFocusLoss is kept for the pages; the list never takes the
    // focus, and it hides whenever its edit loses the focus.
    CAccItemListDlg(QWidget* parent, CQVMainServices* main, bool closeOnFocusLoss);
    ~CAccItemListDlg() override;

    // Fills and places the list under the anchor (anchor width + 18 wide,
    // as tall as the anchor is wide); shown when it holds rows. accountType
    // "收入" or "支出" (empty: both); projectType above 0 keeps that type.
    // A failed query keeps the old rows and hides the list.
    void ShowBelow(QLineEdit* anchor, const QString& key, const QString& accountType, int projectType, bool allRow,
                   bool includeType2);

    [[nodiscard]] bool ClosesOnFocusLoss() const { return m_closeOnFocusLoss; }

signals:
    // The anchor edit now holds the chosen item.
    void ItemChosen(QWidget* anchor);

protected:
    void Commit(int row) override;
    void RowClicked(int row, bool doubleClick) override;

private:
    CQVMainServices* m_main;
    QPointer<QLineEdit> m_anchor;
    bool m_closeOnFocusLoss;
    bool m_includeType2 = true;
};
