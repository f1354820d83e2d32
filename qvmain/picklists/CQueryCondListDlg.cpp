/*
 * Fills a small pop-up with the rows of one query condition and turns a chosen row into text in
 * the anchor edit, plus dates in two optional pickers. ShowBelow stores the targets and fills the
 * list while m_filling mutes the selection signal. A keyboard move, a click or Enter then reaches
 * Choose, which works out the dates and passes them with the row's text to Commit. Commit forgets
 * the targets once it has written them, so ShowBelow has to run again before the next choice.
 */
#include "CQueryCondListDlg.h"

#include "CSysBLL.h"

#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

namespace {

// firstKeyRow is where the keyboard position starts, which may differ from the selected row;
// extraWidth is added to the pop-up's width.
struct KindLook {
    int firstKeyRow;
    int columnWidth;
    int extraWidth;
};

KindLook LookOf(int kind)
{
    switch (kind) {
    case CQueryCondListDlg::kDateRange:
        return {3, 65, 15};
    case CQueryCondListDlg::kTopEntries:
        return {0, 35, 0};
    case CQueryCondListDlg::kGrouping:
    case CQueryCondListDlg::kBusinessKind:
        return {0, 60, 0};
    default:
        return {0, 40, 0};
    }
}

}  // namespace

CQueryCondListDlg::CQueryCondListDlg(QWidget* parent)
    : CPickListBase(parent, kRowHeight, false)
    , m_today([] { return CSysBLL::GetTimeNowShort(); })
{
    SetColumns({QStringLiteral("日期")});
    // Up and Down move the keyboard position, and every move chooses.
    connect(List()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Filling or clearing the list also moves the current row, so moves made while
                // filling or hidden must not count as choices.
                if (!m_filling && current.isValid() && isVisible())
                    Choose(current.row());
            });
}

CQueryCondListDlg::~CQueryCondListDlg() = default;

QStringList CQueryCondListDlg::RowsOf(int kind)
{
    switch (kind) {
    case kDateRange:
        return {QStringLiteral("今日"), QStringLiteral("本月"), QStringLiteral("本年"), QStringLiteral("自定义")};
    case kTopEntries:
        return {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20")};
    case kGrouping:
        return {QStringLiteral("按客户"), QStringLiteral("按货品")};
    case kAllIncomeExpense:
        return {QStringLiteral("全部"), QStringLiteral("收入"), QStringLiteral("支出")};
    case kIncomeExpense:
        return {QStringLiteral("收入"), QStringLiteral("支出")};
    case kBusinessKind:
        return {QStringLiteral("全部业务"), QStringLiteral("销售"), QStringLiteral("进货")};
    default:
        return {};
    }
}

void CQueryCondListDlg::DateRange(int row, const QString& today, QDate& start, QDate& end)
{
    end = CSysBLL::CString2CTime(today).date();
    switch (row) {
    case 0:
        start = end;
        break;
    case 1:
        // The first eight characters keep the year, the month and both dashes, so adding 01 gives
        // the first day of the month.
        start = CSysBLL::CString2CTime(today.left(8) + QStringLiteral("01")).date();
        break;
    case 2:
        start = CSysBLL::CString2CTime(today.left(5) + QStringLiteral("01-01")).date();
        break;
    default:
        // Counting both ends this spans 31 calendar days.
        start = end.addDays(-30);
        break;
    }
}

void CQueryCondListDlg::SetToday(std::function<QString()> today)
{
    // An empty function is ignored, because Choose calls m_today without a check.
    if (today)
        m_today = std::move(today);
}

QString CQueryCondListDlg::ShowBelow(QLineEdit* anchor, QDateTimeEdit* fromDate, QDateTimeEdit* toDate,
                                     CQVMainServices* main, int kind)
{
    if (!anchor || !main)
        return {};
    m_main = main;
    m_anchor = anchor;
    m_fromDate = fromDate;
    m_toDate = toDate;
    m_kind = kind;

    const KindLook look = LookOf(kind);
    m_filling = true;
    ClearRows();
    for (const QString& text : RowsOf(kind))
        AddRow({text});
    ShowSelectedKeepingCurrent(0, look.firstKeyRow);
    ApplyFont(main);
    SetColumnWidth(0, look.columnWidth);
    m_filling = false;
    // An unknown kind has no rows, so there is nothing to open.
    if (Rows() == 0) {
        HidePopup();
        return {};
    }
    // An anchor 100 wide gives a date list of 100 + 15 + 18 = 133.
    CAnchoredPopup::ShowBelow(anchor, QSize(anchor->width() + look.extraWidth + 18, kListHeight));
    return {};
}

void CQueryCondListDlg::Commit(const QString& text, const QDate& start, const QDate& end)
{
    if (text.isEmpty() || !m_main) {
        HidePopup();
        return;
    }
    QLineEdit* anchor = m_anchor;
    if (!anchor)
        return;
    // Pickers and text are set before the signal, so that a query started by it reads the new
    // condition.
    if (m_fromDate)
        m_fromDate->setDate(start);
    if (m_toDate)
        m_toDate->setDate(end);
    WriteAnchorText(anchor, text);
    emit ConditionChosen(anchor);
    anchor->setFocus();
    // With the anchor cleared, a further choice stops at the check above.
    m_anchor = nullptr;
    m_fromDate = nullptr;
    m_toDate = nullptr;
    HidePopup();
}

void CQueryCondListDlg::Choose(int row)
{
    const QString text = CellText(row, 0);
    if (text.isEmpty())
        return;
    QDate start;
    QDate end;
    DateRange(row, m_today(), start, end);
    Commit(text, start, end);
}

void CQueryCondListDlg::Commit(int row)
{
    // The selected row wins over the one passed in: in a freshly opened date list row 0 is
    // selected while the keyboard stands on row 3.
    const QList<int> selected = SelectedRows();
    Choose(selected.isEmpty() ? row : selected.first());
    HidePopup();
}

void CQueryCondListDlg::RowClicked(int row, bool /*doubleClick*/)
{
    // The press already made the row current and chose it when it moved
    // the keyboard position; a click on the current row chooses it here.
    if (isVisible())
        Choose(row);
}

void CQueryCondListDlg::EmptyAreaPressed() { HidePopup(); }
