/*
 * Shows the income and expense projects read from the SQLite database in a spreadsheet grid, with
 * a kind list on the left and an edit panel that opens above the grid. FillProjects writes the
 * rows, and LayoutPage works out how many rows fit. Both end in OnGridActiveCell, which records
 * the active cell and moves the highlight. Grid events then turn the active row into a project ID
 * through ReadSelectedItem before anything is modified, deleted or disabled. The highlight row and
 * its saved colours are shared state, so code that recolours or reorders rows must reset both.
 */
#include "CProjectDlg.h"
#include <SysSettings.h>

#include "CashbookControls.h"
#include "CashbookKeys.h"
#include "CashbookNames.h"
#include "ProjectNames.h"

#include <CBalloonTip.h>
#include <CMarluneSkinTab.h>
#include <CQVMainServices.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <DebtPageParts.h>
#include <GridHelpers.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SpreadApi.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>

#include <algorithm>

namespace CN = CashbookNames;
namespace PN = ProjectNames;
using CashbookControls::Edges;
using CashbookControls::SkinButton;

namespace {

// The style sheet of the kind list in BuildControls repeats three of these colours in hex: #e1ebff
// is kHighlightBack, #283764 is kRowText and #b2b2b2 is kEdgeLine. Change them together, or the
// list and the grid drift apart.
constexpr COLORREF kHighlightBack = SkinColor::Rgb(225, 235, 255);
constexpr COLORREF kRowText = SkinColor::Rgb(40, 55, 100);
constexpr COLORREF kNormalBack = SkinColor::Rgb(255, 255, 255);
constexpr COLORREF kSystemBack = SkinColor::Rgb(240, 240, 240);
constexpr COLORREF kButtonText = SkinColor::Rgb(51, 80, 111);
constexpr COLORREF kEdgeLine = SkinColor::Rgb(178, 178, 178);
constexpr int kHeaderHeight = 26;
constexpr int kRowHeight = 23;
constexpr int kToolbarBottom = 70;
// Matches the lower edge of the save and cancel buttons in LayoutPage; the grid starts 10 pixels
// below it while the panel is open.
constexpr int kPanelBottom = 149;
constexpr int kListWidth = 105;
// Serves twice: as the row count before the first fill, and in LayoutPage as the threshold above
// which an extra row may be shown.
constexpr int kStartRows = 17;

// One entry per column including the row header, hence the + 1. The ID and IsSystem columns have
// share 0 but still hold text that ReadSelectedItem and RepaintRows depend on.
const double kColShares[CProjectDlg::kColCount + 1] = {0.06, -1, 0, 0.2, 0.06, 0, 0, 0.06, 0.06};

// The parent widget owns the label and deletes it. Right alignment puts the text directly against
// the field that follows it.
CSkinLabel* PanelLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new CSkinLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

CProjectDlg::CProjectDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent),
      m_main(main),
      m_keys([this](QWidget* control) { return HandleEnter(control); }, [this] { HidePopups(); })
{
    setObjectName(QStringLiteral("CProjectDlg"));
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setFont(main.PageFont());
    m_bmpTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    m_bmpBand = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\bgline.bmp"));

    BuildControls();
    // Needs m_grid, which BuildControls has just created.
    InitProjectGrid();

    // The choice survives the page: stored by the toggle, read here.
    if (SysSettings::ReadInt(m_main.m_db, SysSettings::kHideDisable) > 0) {
        // The caption names what the next click will do, not the current state: while disabled
        // projects are hidden, the button offers to show all.
        m_bShowAll = false;
        m_btnShowAll->setText(PN::kShowAll);
    } else {
        m_bShowAll = true;
        m_btnShowAll->setText(PN::kHideDisabled);
    }

    // Must exist before LayoutPage and FillProjects, since both reach OnGridActiveCell, which
    // hides the balloon without a null check.
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);

    resize(900, 600);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is run by
    // hand. It also sets m_nVisibleRows, which FillProjects uses to size the grid.
    LayoutPage();
    FillProjects(QString());
}

CProjectDlg::~CProjectDlg() = default;

void CProjectDlg::BuildControls()
{
    m_btnTitle = DebtPageParts::MakeTitle(this, PN::kPageTitle);
    m_btnTitle->setObjectName(QStringLiteral("ctl_1192"));

    m_btnAdd = SkinButton(QStringLiteral("新增项目(&N)"), QStringLiteral("btn"), QStringLiteral("ctl_1163"), this);
    m_btnShowAll = SkinButton(PN::kShowAll, QStringLiteral("btn"), QStringLiteral("ctl_1639"), this);
    // Modify, delete and back are reached through the grid; the buttons stay hidden.
    m_btnModify = SkinButton(QStringLiteral("修改(&M)"), QStringLiteral("btn"), QStringLiteral("ctl_1164"), this);
    m_btnDelete = SkinButton(QStringLiteral("删除(&D)"), QStringLiteral("btn"), QStringLiteral("ctl_1165"), this);
    m_btnBack = SkinButton(QStringLiteral("返回(R)"), QStringLiteral("btn"), QStringLiteral("ctl_1166"), this);
    for (CSkinBtn* hidden : {m_btnModify, m_btnDelete, m_btnBack})
        hidden->hide();

    m_lstKind = new QListWidget(this);
    m_lstKind->setObjectName(QStringLiteral("ctl_1305"));
    m_lstKind->addItems({PN::kAll, CN::kIncome, CN::kExpense});
    // Selected before currentRowChanged is connected below, so this does not start a fill while
    // the page is still being built.
    m_lstKind->setCurrentRow(0);
    m_lstKind->setFont(m_main.PageFont());
    m_lstKind->setFrameShape(QFrame::NoFrame);
    m_lstKind->setStyleSheet(QStringLiteral("QListWidget{background:#ffffff;color:#283764;border-right:1px solid "
                                            "#b2b2b2;} QListWidget::item{height:24px;padding-left:8px;}"
                                            "QListWidget::item:selected{background:#e1ebff;color:#283764;}"));

    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_1167"));

    m_lblName = PanelLabel(QStringLiteral("项目名称(必填)："), QStringLiteral("ctl_2273"), this);
    m_edName = new CSkinEdit(this);
    m_edName->setObjectName(QStringLiteral("ctl_2274"));
    m_edName->SetMaxChars(50);
    m_edName->setFont(m_main.PageFont());
    m_lblKind = PanelLabel(QStringLiteral("项目类别："), QStringLiteral("ctl_1379"), this);
    m_edKind = new CSkinEdit(this);
    m_edKind->setObjectName(QStringLiteral("ctl_2275"));
    // The kind can't be typed; it is picked from the list that m_btnKind opens through OnKindList.
    m_edKind->setReadOnly(true);
    m_edKind->setFont(m_main.PageFont());
    m_btnKind = SkinButton(QString(), QStringLiteral("droparrow"), QStringLiteral("ctl_1530"), this);
    m_btnSave = SkinButton(QStringLiteral("保存(&O)"), QStringLiteral("btns"), QStringLiteral("ctl_2080"), this);
    m_btnCancel = SkinButton(QStringLiteral("取消(&C)"), QStringLiteral("btn"), QStringLiteral("ctl_1890"), this);

    // The bars overlap the right edge of the grid. Qt stacks later siblings on top, so they have
    // to be created after m_grid or the grid would cover them.
    m_barTop = SkinButton(QString(), QStringLiteral("verbar"), QStringLiteral("ctl_1587"), this);
    m_barMiddle = SkinButton(QString(), QStringLiteral("verbar"), QStringLiteral("ctl_2190"), this);
    m_barBottom = SkinButton(QString(), QStringLiteral("verbar"), QStringLiteral("ctl_2276"), this);
    for (CSkinBtn* part : {m_barTop, m_barMiddle, m_barBottom})
        part->setFocusPolicy(Qt::NoFocus);

    // Keys pressed in these controls arrive in eventFilter first. The grid isn't in this list
    // because it reports its keys through KeyPreview.
    for (QWidget* w : std::initializer_list<QWidget*>{m_btnAdd, m_btnShowAll, m_lstKind, m_edName, m_edKind, m_btnKind,
                                                      m_btnSave, m_btnCancel})
        w->installEventFilter(this);

    connect(m_btnAdd, &QPushButton::clicked, this, &CProjectDlg::OnButtonAdd);
    connect(m_btnShowAll, &QPushButton::clicked, this, &CProjectDlg::OnButtonShowAll);
    connect(m_btnSave, &QPushButton::clicked, this, &CProjectDlg::OnButtonSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &CProjectDlg::OnButtonCancel);
    connect(m_btnKind, &QPushButton::clicked, this, &CProjectDlg::OnKindList);
    connect(m_lstKind, &QListWidget::currentRowChanged, this, &CProjectDlg::SetFilterRow);

    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int row) {
        // A header click sorts the rows, and their colours travel with them.
        if (row == 0) {
            RepaintRows();
        } else {
            // The grid reports every click; a click that leaves the active
            // cell where it was keeps the balloon its button just showed.
            int col = 0;
            int active = 0;
            // Example: pressing the delete cell of row 5 makes OnGridActiveCell highlight row 5
            // and move the active cell to column 0. The click that follows reads column 0, row 5
            // and returns here, so the balloon stays.
            SSGetActiveCell(m_grid, &col, &active);
            if (active == m_nHighlightedRow && (col == m_nActiveCol || col == 0))
                return;
        }
        OnGridActiveCell();
    });
    connect(m_grid, &CSpreadGrid::DblClick, this, &CProjectDlg::OnGridDblClick);
    // A press on a button cell has moved the active cell already; the
    // highlight follows before the button acts.
    connect(m_grid, &CSpreadGrid::ButtonDown, this, [this](int, int) { OnGridActiveCell(); });
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CProjectDlg::OnGridButton);
    connect(m_grid, &CSpreadGrid::Scrolled, this, [this] { m_tip->HideTooltip(); });
    connect(m_grid, &CSpreadGrid::KeyPreview, this, [this](int vk, Qt::KeyboardModifiers, bool* consumed) {
        m_tip->HideTooltip();
        // ArrowStep gives 0 for keys that aren't arrows, which lets the condition fall through.
        // Enter and Escape are tested both as Windows key codes (13, 27) and as Qt keys, and are
        // consumed without any action.
        if (const int step = CashbookKeys::ArrowStep(vk)) {
            MoveGridRow(step);
            *consumed = true;
        } else if (vk == 13 || vk == 27 || vk == Qt::Key_Return || vk == Qt::Key_Enter || vk == Qt::Key_Escape) {
            *consumed = true;
        }
    });
}

void CProjectDlg::InitProjectGrid()
{
    InitGrid(m_grid, true, false, &m_main.PageFont());
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, kStartRows);
    SSSetUserResize(m_grid, 0);
    static const char16_t* const kHeaders[kColCount + 1] = {u"行号", u"项目名称", u"助记码", u"项目类别", u"停用",
                                                            u"ID",   u"IsSystem", u"操作",   u"操作"};
    for (int col = 0; col <= kColCount; ++col)
        SSSetText(m_grid, col, 0, QString::fromUtf16(kHeaders[col]));
    // The delete and modify columns share a single header cell.
    SSAddCellSpan(m_grid, kColDelete, 0, 2, 1);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, -1, kRowHeight);
    SpreadCellType text;
    SSSetTypeStaticText(m_grid, &text, 0x49);
    for (int col : {kColName, kColCode, kColKind, kColDisable, kColDelete, kColModify})
        SSSetCellType(m_grid, col, SpreadArg::kAll, &text);
    SSSetUserColAction(m_grid, SpreadArg::kColActionSort);
    SSSetColUserSortIndicator(m_grid, kColName, 1);
    m_grid->view().setRowActions(kColModify, kColDelete);
}

QString CProjectDlg::CellText(int col, int row) const { return SSGetText(m_grid, col, row); }

// Row 0, and also -1 when nothing is selected, give a null string: the same argument the
// constructor passes for the unfiltered list.
QString CProjectDlg::FilterKind() const
{
    switch (m_lstKind->currentRow()) {
    case 1:
        return CN::kIncome;
    case 2:
        return CN::kExpense;
    default:
        return QString();
    }
}

// ---- Filling ----------------------------------------------------------------

void CProjectDlg::FillProjects(const QString& kind)
{
    // The rows are about to be replaced, so an ID read from the old ones must not be acted on.
    m_nSelectedItem = -1;
    const int lastRow = SSGetMaxRows(m_grid);
    SSClearDataRange(m_grid, kColName, 1, -1, -1);
    // Rows that no longer hold an item keep neither box nor buttons.
    SpreadCellType plain;
    SSSetTypeStaticText(m_grid, &plain, 0x49);
    for (int col : {kColDisable, kColDelete, kColModify})
        SSSetCellType(m_grid, col, SpreadArg::kAll, &plain);
    SSSetColorRange(m_grid, kColName, 1, kColCount, lastRow, kNormalBack, kRowText);
    // All rows have just been given their normal colours. Without this reset, the next
    // HighlightRow would paint colours saved from the previous contents onto a row.
    m_nHighlightedRow = 0;
    m_savedColors.clear();

    SpreadCellType checkBox;
    SSSetTypeCheckBox(m_grid, &checkBox, 0);
    SpreadButtonColors colors;
    colors.face = kNormalBack;
    colors.border = kNormalBack;
    colors.shadow = kNormalBack;
    colors.highlight = kNormalBack;
    colors.text = kButtonText;
    SpreadCellType deleteButton;
    SpreadCellType modifyButton;
    SSSetTypeButton(m_grid, &deleteButton, 0x4000, QStringLiteral("删除"), colors);
    SSSetTypeButton(m_grid, &modifyButton, 0x4000, QStringLiteral("修改"), colors);

    int row = 1;
    try {
        CppSQLite3Query q = m_baseBll.GetProject(m_main.m_db, kind, m_bShowAll ? 1 : 0, m_strErr);
        for (; !q.isNull() && !q.eof(); q.nextRow(), ++row) {
            // The grid grows one row at a time when the result is longer than it. The colour range
            // set above ended at the old last row, so each added row needs its own colours.
            if (row > SSGetMaxRows(m_grid)) {
                SSSetMaxRows(m_grid, row);
                SSSetColorRange(m_grid, kColName, row, kColCount, row, kNormalBack, kRowText);
            }
            SSSetText(m_grid, kColName, row, q.getStringField("ProjectName"));
            SSSetText(m_grid, kColCode, row, q.getStringField("SearchCode"));
            SSSetText(m_grid, kColKind, row, q.getStringField("AccountType"));
            SSSetText(m_grid, kColId, row, q.getStringField("ProjectID"));
            const QString system = q.getStringField("IsSystem");
            SSSetText(m_grid, kColSystem, row, system);
            if (system == QStringLiteral("1")) {
                SSSetColorRange(m_grid, kColName, row, kColCount, row, kSystemBack, kRowText);
                // System projects get a grey row with no check box and no buttons. The loop header
                // still advances both the query and the row.
                continue;
            }
            SSSetCellType(m_grid, kColDisable, row, &checkBox);
            SSSetCellType(m_grid, kColDelete, row, &deleteButton);
            SSSetCellType(m_grid, kColModify, row, &modifyButton);
            SSSetText(m_grid, kColDisable, row, q.getStringField("IsDisable"));
        }
        if (!q.isNull())
            q.finalize();
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
    }
    m_strErr.clear();
    // One past the last filled row: three projects leave 4 here and a count of 3. LayoutPage
    // subtracts 1 to get the count back. If the query throws midway, the row being read is not
    // counted.
    m_nNextRow = row;
    const int count = row - 1;
    // Short lists are padded with empty rows down to the bottom of the grid. Those rows have no
    // ID, which is how ReadSelectedItem tells them apart.
    SSSetMaxRows(m_grid, std::max(m_nVisibleRows, count));
    for (CSkinBtn* part : {m_barTop, m_barMiddle, m_barBottom})
        part->setVisible(count <= m_nVisibleRows);

    // Keeps the cursor on the same row number after a refill, moved up to the last row if the grid
    // became shorter.
    SSSetActiveCell(m_grid, kColName, std::clamp(m_nActiveRow, 1, SSGetMaxRows(m_grid)));
    // While the edit panel is showing, the focus stays where it is, so a refill doesn't pull the
    // user out of a field.
    if (isVisible() && !m_nPanelPlaced)
        m_grid->setFocus();
    OnGridActiveCell();
}

// ---- Active row -------------------------------------------------------------

void CProjectDlg::OnGridActiveCell()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    m_tip->HideTooltip();
    // Row 0 is the header and can't be highlighted; the recorded cell stays as it was.
    if (row < 1)
        return;
    // Recorded before the button cell is left, so m_nActiveCol still names the button column while
    // the grid's active cell is already in column 0. The Click handler relies on that difference.
    m_nActiveCol = col;
    m_nActiveRow = row;
    // Button cells are never left active.
    if (col == kColDelete || col == kColModify)
        SSSetActiveCell(m_grid, 0, row);
    HighlightRow(row);
}

// Restores the old row before saving the new one. The order matters when both are the same row:
// saving first would store the highlight itself as the row's normal colour. Example: moving from
// row 2 to a grey system row 3 gives row 2 its white back, saves the grey, then paints row 3.
void CProjectDlg::HighlightRow(int row)
{
    // The grid may have shrunk since the last highlight, so a row that no longer exists is
    // skipped.
    if (m_nHighlightedRow > 0 && m_nHighlightedRow <= SSGetMaxRows(m_grid))
        for (int col = kColName; col <= kColCount && col - kColName < m_savedColors.size(); ++col) {
            const auto& saved = m_savedColors.at(col - kColName);
            SSSetColor(m_grid, col, m_nHighlightedRow, saved.first, saved.second);
        }
    m_savedColors.clear();
    for (int col = kColName; col <= kColCount; ++col) {
        COLORREF back = kNormalBack;
        COLORREF fore = kRowText;
        SSGetColor(m_grid, col, row, &back, &fore);
        m_savedColors.append({back, fore});
    }
    SSSetColorRange(m_grid, kColName, row, kColCount, row, kHighlightBack, kRowText);
    m_nHighlightedRow = row;
}

// Called after a sort, when the saved row number no longer points at the row that was highlighted.
// Colours are worked out again from the IsSystem text, which is sorted along with its row, and
// clearing the saved state makes HighlightRow start afresh.
void CProjectDlg::RepaintRows()
{
    const int last = SSGetMaxRows(m_grid);
    for (int row = 1; row <= last; ++row) {
        const bool system = SSGetText(m_grid, kColSystem, row) == QStringLiteral("1");
        SSSetColorRange(m_grid, kColName, row, kColCount, row, system ? kSystemBack : kNormalBack, kRowText);
    }
    m_nHighlightedRow = 0;
    m_savedColors.clear();
}

void CProjectDlg::MoveGridRow(int step)
{
    const int row = DebtPageParts::StepRow(m_nActiveRow, step, SSGetMaxRows(m_grid));
    // m_nActiveCol becomes 0 when OnGridActiveCell runs again after leaving a button cell, so the
    // move goes to column 1 at least.
    SSSetActiveCell(m_grid, std::max(m_nActiveCol, 1), row);
    m_nActiveRow = row;
    OnGridActiveCell();
}

// An empty or non-numeric ID cell, as on a padding row, gives -1. Callers set m_nActiveRow first,
// because the ID is taken from that row and not from the grid's active cell.
void CProjectDlg::ReadSelectedItem()
{
    const QString id = GetGridCellText(m_grid, kColId, m_nActiveRow);
    bool ok = false;
    const int value = id.toInt(&ok);
    m_nSelectedItem = ok ? value : -1;
}

void CProjectDlg::OnGridDblClick(int col, int row)
{
    // Header double clicks are ignored, and the modify column is left to OnGridButton, which
    // already acts when the button is released.
    if (row < 1 || col == kColModify)
        return;
    m_nActiveRow = row;
    ReadSelectedItem();
    // A row without a project works as a shortcut for adding one, but only for users who hold the
    // add right.
    if (m_nSelectedItem > 0)
        ModifyProject();
    else if (m_main.HasRight(PN::kRightAdd))
        OnButtonAdd();
}

void CProjectDlg::OnGridButton(int col, int row)
{
    if (row < 1)
        return;
    // The selected ID has to be refreshed before branching, since it may still belong to an
    // earlier row.
    m_nActiveRow = row;
    ReadSelectedItem();
    if (col == kColDelete)
        DeleteProject();
    else if (col == kColModify)
        ModifyProject();
    else if (col == kColDisable)
        ToggleDisable(row);
}

void CProjectDlg::ShowRowTip(const QString& text)
{
    QRect cell;
    // When the grid gives no rectangle for the name cell, the balloon points at the grid as a
    // whole.
    if (SSGetCellRect(m_grid, kColName, m_nActiveRow, &cell))
        m_tip->ShowAtRect(m_grid, cell, text);
    else
        m_tip->ShowAtWidget(m_grid, text);
}

void CProjectDlg::ShowFieldTip(QWidget* field, const QString& text)
{
    m_tip->ShowHelpTooltip(field->mapToGlobal(QPoint(10, field->height() - 10)), text);
}

void CProjectDlg::HidePopups()
{
    m_tip->HideTooltip();
    // The pointer is null as long as no kind list has been created.
    if (m_kindList)
        m_kindList->HidePopup();
}

// ---- Layout and painting ----------------------------------------------------

void CProjectDlg::LayoutPage()
{
    const int w = width();
    const int h = height();
    // m_nPanelOpen is the requested state; m_nPanelPlaced, set near the end, records what the
    // layout has applied. FillProjects checks the latter.
    const bool panel = m_nPanelOpen == 1;
    m_btnTitle->setGeometry(Edges(15, 5, 118, 30));
    m_btnAdd->setGeometry(Edges(10, 45, 90, kToolbarBottom));
    m_btnShowAll->setGeometry(Edges(100, 45, 180, kToolbarBottom));
    m_btnModify->setGeometry(Edges(190, 45, 250, kToolbarBottom));
    m_btnDelete->setGeometry(Edges(260, 45, 320, kToolbarBottom));
    m_lblName->setGeometry(Edges(10, 90, 110, 114));
    m_edName->setGeometry(Edges(110, 90, 667, 114));
    m_lblKind->setGeometry(Edges(677, 90, 750, 114));
    m_edKind->setGeometry(Edges(750, 90, 800, 114));
    m_btnKind->setGeometry(Edges(800, 90, 818, 114));
    m_btnSave->setGeometry(Edges(688, 124, 748, 149));
    m_btnCancel->setGeometry(Edges(758, 124, 818, 149));

    const int top = (panel ? kPanelBottom : kToolbarBottom) + 10;
    // Whole rows that fit. At height 600 with the panel closed, top is 80 and (600 - 5 - 80 - 26)
    // / 23 gives 21; with the panel open, top is 159 and the result is 17.
    int visible = (h - 5 - top - kHeaderHeight) / kRowHeight;
    // With more rows than fit, one further row is laid out and the window edge cuts it off. In the
    // 600 pixel example, 40 projects give 22 rows and a bottom at 612.
    if (visible > kStartRows && visible < SSGetMaxRows(m_grid))
        ++visible;
    // A very low window makes the division zero or negative; one row is kept regardless.
    m_nVisibleRows = std::max(visible, 1);
    SSSetMaxRows(m_grid, std::max(m_nVisibleRows, m_nNextRow - 1));
    const int bottom = top + m_nVisibleRows * kRowHeight + kHeaderHeight;
    m_grid->setGeometry(Edges(kListWidth, top, w, bottom));
    m_lstKind->setGeometry(Edges(0, top, kListWidth, bottom));
    SetGridColWidths(m_grid, w - kListWidth, kColCount + 1, kColShares);
    // The top and bottom pieces are 18 pixels high and the middle one takes the rest. With a
    // single row, bottom is top + 49, which leaves 12 pixels for the middle.
    m_barTop->setGeometry(Edges(w - 15, top + 1, w, top + 19));
    m_barMiddle->setGeometry(Edges(w - 15, top + 19, w, std::max(bottom - 18, top + 19)));
    m_barBottom->setGeometry(Edges(w - 15, bottom - 18, w, bottom));
    for (CSkinBtn* part : {m_barTop, m_barMiddle, m_barBottom})
        part->setVisible(m_nNextRow - 1 <= m_nVisibleRows);

    // Each layout, including one caused by a resize, returns the cursor to the first row.
    SSSetActiveCell(m_grid, kColName, 1);
    m_nActiveRow = 1;
    OnGridActiveCell();

    for (QWidget* control : std::initializer_list<QWidget*>{m_lblName, m_edName, m_lblKind, m_edKind, m_btnKind,
                                                            m_btnSave, m_btnCancel})
        control->setVisible(panel);
    m_nPanelPlaced = panel ? 1 : 0;
    m_btnAdd->setVisible(m_main.HasRight(PN::kRightAdd));
    m_btnShowAll->show();
    // Repaints from y = 45, the top of the toolbar buttons, down to the row of pixels just below
    // the grid. That includes the edge line, which moves when the panel opens or closes.
    update(QRect(0, kToolbarBottom - 25, w, bottom - kToolbarBottom + 26));
}

void CProjectDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int w = width();
    if (!m_bmpTitle.isNull())
        SkinDraw::DrawTransBitmap(p, m_bmpTitle, QRect(0, 0, w, 33), SkinColor::kMagenta, 255);
    // Drawn at full height every time. With the panel closed the grid starts at y = 80 and covers
    // nearly all of it; with it open, the band shows behind the fields down to the grid at 159.
    if (!m_bmpBand.isNull())
        SkinDraw::DrawStretchH(p, m_bmpBand, QRect(0, 79, w, 199 - 79), SkinColor::kMagenta, 255, 4);
    p.setPen(SkinColor::ToQColor(kEdgeLine));
    // Taken from the grid's real position, so the line follows the layout. It stops just short of
    // the 15 pixel strip used by the bars.
    const int y = m_grid->geometry().top() - 1;
    p.drawLine(0, y, w - 16, y);
}

void CProjectDlg::resizeEvent(QResizeEvent*)
{
    // A minimized size would give a meaningless row count and move the cursor back to row 1.
    if (!isMinimized())
        LayoutPage();
}

// ---- Events and keyboard ----------------------------------------------------

bool CProjectDlg::event(QEvent* e)
{
    // Returning true marks the event as handled, so the base class doesn't see it.
    if (e->type() == CMarluneSkinTab::PageDeactivatedEvent()) {
        HidePopups();
        return true;
    }
    return QWidget::event(e);
}

void CProjectDlg::mouseReleaseEvent(QMouseEvent* e)
{
    m_tip->HideTooltip();
    QWidget::mouseReleaseEvent(e);
}

// Enter presses the focused toolbar button or, in the name field, saves. It reports true for other
// controls too, even though nothing happens there.
bool CProjectDlg::HandleEnter(QWidget* focus)
{
    if (focus == m_btnAdd || focus == m_btnShowAll)
        static_cast<QPushButton*>(focus)->click();
    else if (focus == m_edName)
        OnButtonSave();
    return true;
}

// Every key closes the balloon, on the page and in its controls.
void CProjectDlg::keyPressEvent(QKeyEvent* e)
{
    m_tip->HideTooltip();
    if (!m_keys.TakePageKey(e, focusWidget()))
        QWidget::keyPressEvent(e);
}

bool CProjectDlg::eventFilter(QObject* watched, QEvent* e)
{
    // Returning false lets the event continue to the control, so the focus change itself still
    // takes place.
    if (DebtPageParts::ListOnFocus(watched, e, m_edKind, m_btnKind, [this] { OnKindList(); }, m_kindList))
        return false;
    if (e->type() == QEvent::KeyPress)
        m_tip->HideTooltip();
    // The base class is asked only if the key handler didn't take the event; a true result keeps
    // the event from the control.
    return m_keys.TakeControlKey(watched, e) || QWidget::eventFilter(watched, e);
}
