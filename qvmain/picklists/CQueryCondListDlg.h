#pragma once
#include "CPickListBase.h"

#include <QDate>
#include <QPointer>
#include <functional>

class CQVMainServices;
class QDateTimeEdit;

// The small list of a query condition under its edit (date range, top
// entries, grouping, income or expense, business kind). A choice writes
// its text into the edit, for a date range also sets the page's two date
// pickers, and tells ConditionChosen so that the page queries again. Up and
// Down choose the reached row at once; so does a click.
class CQueryCondListDlg : public CPickListBase {
    Q_OBJECT
public:
    enum Kind {
        kDateRange = 0,       // "今日", "本月", "本年", "自定义"
        kTopEntries = 1,      // "5", "10", "15", "20"
        kGrouping = 2,        // "按客户", "按货品"
        kAllIncomeExpense = 3,  // "全部", "收入", "支出"
        kIncomeExpense = 4,   // "收入", "支出"
        kBusinessKind = 5,    // "全部业务", "销售", "进货"
    };
    static constexpr int kRowHeight = 19;
    static constexpr int kListHeight = 93;

    explicit CQueryCondListDlg(QWidget* parent);
    ~CQueryCondListDlg() override;

    // The rows of a kind; none for an unknown kind.
    [[nodiscard]] static QStringList RowsOf(int kind);
    // The date range of a row, today given as "yyyy-MM-dd": 0 today, 1 the
    // month so far, 2 the year so far, any other the last 30 days.
    static void DateRange(int row, const QString& today, QDate& start, QDate& end);

    // Lists the kind's rows under the anchor, row 0 selected; for the date
    // kind the keyboard stands on "自定义", so the first Down chooses "今日"
    // and the first Up "本年". Nothing without an anchor or main window.
    // The pickers may be null. Returns an empty text.
    QString ShowBelow(QLineEdit* anchor, QDateTimeEdit* fromDate, QDateTimeEdit* toDate, CQVMainServices* main,
                      int kind);
    // Sets the pickers to the range, writes the text into the anchor and
    // tells ConditionChosen; an empty text cancels (hides).
    void Commit(const QString& text, const QDate& start, const QDate& end);

    [[nodiscard]] int Kind() const { return m_kind; }
    // Today's date text; CSysBLL::GetTimeNowShort unless set (tests).
    void SetToday(std::function<QString()> today);

signals:
    // The anchor edit now holds the chosen condition.
    void ConditionChosen(QWidget* anchor);

protected:
    // Enter: the selected row.
    void Commit(int row) override;
    void RowClicked(int row, bool doubleClick) override;
    void EmptyAreaPressed() override;

private:
    void Choose(int row);

    QPointer<QLineEdit> m_anchor;
    QPointer<QDateTimeEdit> m_fromDate;
    QPointer<QDateTimeEdit> m_toDate;
    CQVMainServices* m_main = nullptr;
    int m_kind = kDateRange;
    bool m_filling = false;
    std::function<QString()> m_today;
};
