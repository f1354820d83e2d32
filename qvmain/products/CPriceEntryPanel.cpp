/*
 * Shared behaviour of the special-price panels: a search field with a pick list, an entry grid
 * below it and two buttons. Typing in the field or using the drop arrow calls the subclass's
 * ShowFieldList, and Tab passes through the event filter into EnterGrid. Row count, row colours
 * and the row marker are left to m_rows; this class works out pixel positions, tips and the active
 * cell. Setting the active cell by code does not reach the grid's handlers, so EnterGrid and
 * MoveRow call Highlight themselves.
 */
#include "CPriceEntryPanel.h"

#include <BllTexts.h>
#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <ProgramFolder.h>
#include <SpreadApi.h>
#include <SplitString.h>

#include <QKeyEvent>
#include <QPainter>

namespace {

using BllTexts::Safe;

// A rectangle given by its edges, the right and bottom ones outside it.
QRect FromLTRB(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

QString Id(int id) { return QStringLiteral("ctl_%1").arg(id); }

}  // namespace

// m_rows is built from m_grid, so the header must go on declaring m_grid first: members are
// initialised in the order of declaration, not in the order of this list.
CPriceEntryPanel::CPriceEntryPanel(QWidget* parent, CQVMainServices* main, const QString& label,
                                   const QString& prompt, Ids ids, int nameCol, int pickCol, int lastCol)
    : QWidget(parent)
    , m_main(main ? main : g_pMainDlg)
    , m_lblField(new CSkinLabel(label, this))
    , m_edField(new CSkinEdit(this))
    , m_btnDrop(new CSkinBtn(this))
    , m_grid(new CSpreadGrid(this))
    , m_btnSave(new CSkinBtn(QStringLiteral("保存(&S)"), this))
    , m_btnCancel(new CSkinBtn(QStringLiteral("取消(&C)"), this))
    , m_tip(new CBalloonTip(this))
    , m_rows(m_grid, nameCol, pickCol, lastCol)
    , m_prompt(prompt)
    , m_nameCol(nameCol)
{
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    m_lblField->setObjectName(Id(ids.label));
    m_edField->setObjectName(Id(ids.field));
    m_edField->SetPromptText(prompt);
    // Still null when neither the argument nor g_pMainDlg is set; later uses of m_main test for
    // that too.
    if (m_main)
        m_edField->setFont(m_main->PageFont());
    m_btnDrop->setObjectName(Id(ids.drop));
    m_grid->setObjectName(Id(ids.grid));
    m_btnSave->setObjectName(QStringLiteral("ctl_2080"));
    m_btnCancel->setObjectName(QStringLiteral("ctl_1890"));

    const QString skin = ProgramFolder::path() + QStringLiteral("\\Skin2\\");
    m_btnDrop->SetBitmaps(skin + QStringLiteral("droparrow_normal.bmp"), skin + QStringLiteral("droparrow_on.bmp"),
                          skin + QStringLiteral("droparrow_press.bmp"),
                          skin + QStringLiteral("droparrow_disable.bmp"));
    m_btnSave->SetBitmaps(skin + QStringLiteral("dialog\\btn_h_normal.bmp"),
                          skin + QStringLiteral("dialog\\btn_h_on.bmp"),
                          skin + QStringLiteral("dialog\\btn_h_press.bmp"),
                          skin + QStringLiteral("dialog\\btn_h_disable.bmp"));
    m_btnCancel->SetBitmaps(skin + QStringLiteral("btn\\btn_normal.bmp"), skin + QStringLiteral("btn\\btn_on.bmp"),
                            skin + QStringLiteral("btn\\btn_press.bmp"), skin + QStringLiteral("btn\\btn_disable.bmp"));
    // The list opens by its arrow's click or the field's typing: Tab goes
    // from the field straight into the grid.
    m_btnDrop->setFocusPolicy(Qt::ClickFocus);
    for (CSkinBtn* button : {m_btnDrop, m_btnSave, m_btnCancel}) {
        // Enter is the panel's to decide (keyPressEvent).
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    m_tip->SetBorder(CBalloonTip::kBorder, 1);
    m_tip->SetColorBk(CBalloonTip::kBackTop, CBalloonTip::kBackMiddle, CBalloonTip::kBackBottom);
    m_tip->SetAutoPopDelay(kTipDelay);

    connect(m_btnDrop, &QPushButton::clicked, this, [this] { ShowFieldList(QString()); });
    // textEdited: a name written by the list or by the host opens nothing.
    connect(m_edField, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString name = Safe(text);
        ShowFieldList(name == m_prompt ? QString() : name);
    });
    // Tab would otherwise be used up by Qt's own focus chain, so the field's keys are seen here
    // first.
    m_edField->installEventFilter(this);
}

CPriceEntryPanel::~CPriceEntryPanel() = default;

// The prompt counts as no input even when the user typed exactly that text.
QString CPriceEntryPanel::FieldText() const
{
    const QString name = Safe(m_edField->text());
    return name == m_prompt ? QString() : name;
}

int CPriceEntryPanel::ActiveCol() const
{
    // Starts at 0, which is no data cell; callers that need a real cell raise the result to 1.
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    return col;
}

int CPriceEntryPanel::ActiveRow() const
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    return row;
}

QString CPriceEntryPanel::FormatPrice(double value) const
{
    return FormatDecimal(value, m_main ? m_main->m_nPriceDecimals : 2);
}

// The grid's height follows the rows that fit, not its row count, so further rows scroll. Example:
// height 400 on a normal screen with 13 rows gives (400 - 57 - 34 - 26) / 23 + 1 = 13 rows, a grid
// bottom at 34 + 26 + 13 * 23 = 359 and buttons from 369 to 394.
void CPriceEntryPanel::LayOutPanel(int cols, const double* shares, bool shrinkToFit)
{
    using Rows = CPriceEntryRows;
    m_lblField->setGeometry(FromLTRB(10, 0, 50, 24));
    m_edField->setGeometry(FromLTRB(50, 0, 250, 24));
    m_btnDrop->setGeometry(FromLTRB(250, 0, 268, 24));

    const int w = width();
    // FitRows looks at the current row count, so it has to run before SetRowCount changes that.
    m_nFitRows = m_rows.FitRows(height(), m_main && m_main->m_bSmallScreen);
    if (m_nFitRows >= SSGetMaxRows(m_grid))
        m_rows.SetRowCount(m_nFitRows);
    else if (shrinkToFit)
        m_rows.SetRowCount(std::max(m_nFitRows, int(Rows::kDefaultRows)));
    const int gridBottom = Rows::kGridTop + Rows::kHeaderHeight + m_nFitRows * Rows::kRowHeight;
    m_grid->setGeometry(FromLTRB(0, Rows::kGridTop, w, gridBottom));
    SetGridColWidths(m_grid, w, cols, shares);
    m_btnCancel->setGeometry(FromLTRB(w - 70, gridBottom + 10, w - 10, gridBottom + 35));
    m_btnSave->setGeometry(FromLTRB(w - 140, gridBottom + 10, w - 80, gridBottom + 35));
}

// Focus goes back to the field so that the user can correct it; leaving the field then hides the
// tip through eventFilter.
void CPriceEntryPanel::TipAtField(const QString& text)
{
    m_tip->SetAutoPopDelay(kTipDelay);
    m_tip->ShowHelpTooltip(m_edField->mapToGlobal(QPoint(10, 5)), text);
    m_edField->setFocus();
}

void CPriceEntryPanel::TipAtCell(int col, int row, int dx, int dy, const QString& text)
{
    QRect cell;
    SSGetCellRect(m_grid, col, row, &cell);
    // For a cell with top 26 and height 23, a dy of -5 gives 26 + 23 - 5 = 44, and a dy of 10
    // gives 36.
    const int y = dy < 0 ? cell.top() + cell.height() + dy : cell.top() + dy;
    m_tip->SetAutoPopDelay(kTipDelay);
    m_tip->ShowHelpTooltip(m_grid->mapToGlobal(QPoint(cell.left() + cell.width() + dx, y)), text);
}

void CPriceEntryPanel::RefuseEmptyGrid(int col, const QString& text)
{
    TipAtCell(col, 1, -10, 10, text);
    SSSetActiveCell(m_grid, col, 1);
}

// failed is an index into gridRows, not a grid row: with gridRows {1, 4} and failed 1 the tip goes
// to row 4. An index outside the list means that no single entry is to blame.
bool CPriceEntryPanel::ShowRefusal(int result, const QString& error, int failed, const QList<int>& gridRows,
                                   int tipCol)
{
    if (result >= 0)
        return false;
    if (failed < 0 || failed >= gridRows.size())
        TipAtField(error);
    else
        TipAtCell(tipCol, gridRows.at(failed), 10, 10, error);
    return true;
}

int CPriceEntryPanel::StartChosenRows(const QString& records, int field, QStringList& names)
{
    names.clear();
    QStringList entries;
    SplitString(records, QLatin1Char('~'), entries);
    for (const QString& entry : entries) {
        QStringList fields;
        SplitString(entry, QLatin1Char(','), fields);
        // Empty pieces, such as the one after a closing "~", are skipped; a record with too few
        // fields still adds an empty name.
        if (!entry.isEmpty())
            names.append(fields.value(field));
    }
    if (names.isEmpty())
        return 0;
    // The open editor holds the typed search text: close it first, or it
    // would write that text back over the chosen name.
    SSSetEditMode(m_grid, false);
    const int row = std::max(ActiveRow(), 1);
    // Leaves one blank row below the last name. From row 12 of 13, three names end in row 14, so
    // the count becomes 15.
    if (row + int(names.size()) - 1 >= SSGetMaxRows(m_grid))
        m_rows.SetRowCount(row + int(names.size()));
    return row;
}

void CPriceEntryPanel::Highlight(int row, int /*col*/) { m_rows.Highlight(row); }

int CPriceEntryPanel::FirstEntryColumn() const { return m_nameCol; }

void CPriceEntryPanel::EnterGrid()
{
    HideFieldList();
    const int row = std::max(ActiveRow(), 1);
    SSSetActiveCell(m_grid, FirstEntryColumn(), row);
    Highlight(row, FirstEntryColumn());
    m_grid->setFocus(Qt::TabFocusReason);
}

// The false result lets the caller give Escape another use when no editor was open.
bool CPriceEntryPanel::UndoCellEdit()
{
    if (!m_grid->view().isEditing())
        return false;
    m_grid->view().endEdit(false);
    m_grid->view().focusGrid();
    return true;
}

void CPriceEntryPanel::TellSaved(const QString& of, int count)
{
    m_tip->SetAutoPopDelay(kTipDelay);
    m_tip->ShowHelpTooltip(m_btnSave->mapToGlobal(QPoint(10, 5)),
                           QStringLiteral("已保存%1的%2个大客户批发价").arg(of).arg(count));
}

void CPriceEntryPanel::MoveRow(int step)
{
    const int col = ActiveCol();
    const int row = ActiveRow();
    const int rows = SSGetMaxRows(m_grid);
    if (rows <= 0)
        return;
    // A move by code tells the grid's handlers nothing: leave the cell here.
    SSSetEditMode(m_grid, false);
    // The editor is closed by now, so the lookup works on what the cell holds; col and row were
    // read before the move because they name the cell being left.
    OnLeaveCell(col, row);
    int next = row + step;
    if (next > rows)
        next = 1;
    else if (next < 1)
        next = rows;
    SSSetActiveCell(m_grid, std::max(col, 1), next);
    Highlight(next, std::max(col, 1));
}

void CPriceEntryPanel::ClearCells()
{
    // An editor left open could write its text back into a cell that was just emptied.
    SSSetEditMode(m_grid, false);
    SSClearDataRange(m_grid, 1, 1, SSGetMaxCols(m_grid), SpreadArg::kAll);
    m_rows.RestoreMarker();
}

// The first layout comes from here and not from the constructor, where the subclass's LayOut
// cannot be called yet.
void CPriceEntryPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        LayOut();
}

void CPriceEntryPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    CPriceEntryRows::PaintTopLine(p, width());
}

// Accepting the event ends it here; an ignored key event would travel on to the parent widget.
void CPriceEntryPanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == m_btnDrop)
            ShowFieldList(QString());
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CPriceEntryPanel::mousePressEvent(QMouseEvent* event)
{
    m_tip->HideTooltip();
    HideFieldList();
    QWidget::mousePressEvent(event);
}

bool CPriceEntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edField && event->type() == QEvent::FocusOut)
        m_tip->HideTooltip();
    if (watched == m_edField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // Returning true afterwards keeps Qt from moving the focus a second time. A Tab with a
        // modifier held goes the normal way.
        EnterGrid();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
