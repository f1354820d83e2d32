/*
 * Searches products for a typed text, lists the hits and hands the chosen ones to a text box or a
 * grid cell. Each Show method records the mode, target and cell, fills the list through Search and
 * then places it; the mode later decides the layout, where the caret returns and which clicks
 * deliver at once. Choices are turned into record texts that pass through Deliver, which emits
 * ProductsChosen, hides the list and forgets the target, so another Show call must come before the
 * next delivery.
 */
#include "CProductMultiSelDlg.h"

#include "CProductsBLL.h"
#include "CQVMainServices.h"
#include "CSkinBtn.h"
#include "CSkinLabel.h"
#include "CSpreadGrid.h"
#include "CSuperLog.h"
#include "CSysBLL.h"
#include "C_Grid.h"
#include "PickGridCell.h"
#include "ProductIcons.h"
#include "SplitString.h"
#include "SpreadApi.h"

#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int kNameCol = 0;  // shown: the name with the row's mark
constexpr int kCodeCol = 1;  // hidden: the name again
constexpr int kUnitCol = 2;
constexpr int kPriceCol = 3;
const QString kAllProducts = QStringLiteral("全部货品");
// The business library's name for "every category".
const QString kAllTypes = QStringLiteral("全部类别");

}  // namespace

CProductMultiSelDlg::CProductMultiSelDlg(QWidget* parent)
    : CPickListBase(parent, kRowHeight, true)
    , m_okButton(new CSkinBtn(QStringLiteral("确定"), this))
    , m_tipLabel(new CSkinLabel(QStringLiteral("按Ctrl或Shift键可多选货品"), this))
    , m_icons{ProductIcons::Icon(ProductIcons::kCatalogue), ProductIcons::Icon(ProductIcons::kLocal)}
{
    SetColumns({QStringLiteral("品名规格"), QStringLiteral("货号"), QStringLiteral("单位"), QStringLiteral("货价")});
    SetColumnWidth(kNameCol, kNameWidth);
    HideColumn(kCodeCol);
    HideColumn(kUnitCol);
    HideColumn(kPriceCol);
    m_okButton->SetBitmaps(QStringLiteral("\\Skin2\\dialog\\btn_h_normal.bmp"),
                           QStringLiteral("\\Skin2\\dialog\\btn_h_on.bmp"),
                           QStringLiteral("\\Skin2\\dialog\\btn_h_press.bmp"),
                           QStringLiteral("\\Skin2\\dialog\\btn_h_disable.bmp"));
    // The caret stays in the box or cell: the button never takes the focus.
    m_okButton->setFocusPolicy(Qt::NoFocus);
    connect(m_okButton, &QPushButton::clicked, this, &CProductMultiSelDlg::DeliverSelected);
    LayOut();
}

CProductMultiSelDlg::~CProductMultiSelDlg() = default;

QStringList CProductMultiSelDlg::Search(const QString& text, const QString& category) const
{
    QStringList results;
    m_main->SearchProdCache(text, kMaxHits, results, category, false);
    // Once the cache holds products, an empty result is final; the database is asked only while
    // the cache itself is empty.
    if (!results.isEmpty() || !m_main->ProdCacheListA().isEmpty())
        return results;
    // No product in the cache yet (not loaded, or skipped): the shop's own
    // products from the database.
    CppSQLite3Query q = CProductsBLL().GetProductForPop(m_main->m_db, text, false,
                                                        category.isEmpty() ? kAllTypes : category);
    for (; !q.eof(); q.nextRow()) {
        // Database rows are put into the same four fields as the cache entries, so FillList can
        // split both sources alike.
        results.append(q.fieldValue(QStringLiteral("SearchCode")) + QLatin1Char('|') +
                       q.fieldValue(QStringLiteral("ProductName")) + QLatin1Char('|') +
                       q.fieldValue(QStringLiteral("TypeName")) + QStringLiteral("|1"));
    }
    return results;
}

int CProductMultiSelDlg::FillList(const QString& text, const QString& category)
{
    // The mode may have changed since the last showing, and with it the strip for the button and
    // hint.
    LayOut();
    ClearRows();
    QStringList results;
    try {
        // The setting is read from the database too, hence inside the try: if this read throws,
        // the search is skipped and m_includeIndustry keeps its earlier value.
        m_includeIndustry = CSysBLL().GetIsIncludeNetProd(m_main->m_db) == 1;
        results = Search(text, category);
    } catch (const CppSQLite3Exception& e) {
        // A failed search lists nothing; the page goes on.
        CSuperLog::WriteLog(QStringLiteral("CProductMultiSelDlg::FillList ") + e.errorMessage(), LOG_LEVEL_INFO,
                            true);
    }
    // The "全部货品" row only heads real hits, so a search without any still gives zero rows and
    // PlaceAndShow hides the list.
    if (!results.isEmpty() && m_allRow)
        AddRow({kAllProducts, kAllProducts}, m_icons[ProductIcons::kLocal]);
    QStringList fields;
    for (const QString& entry : results) {
        SplitString(entry, QLatin1Char('|'), fields);
        const QString name = fields.value(1);
        // Values other than kLocal fall back to the catalogue icon, so the index into m_icons is
        // one of the two known kinds whatever the entry holds.
        const int icon = fields.value(3).toInt() == ProductIcons::kLocal ? ProductIcons::kLocal
                                                                         : ProductIcons::kCatalogue;
        // The name goes into the hidden code column as well, and the entry's search code is not
        // kept. An entry "AB|Cup|Ware|1" becomes the cells Cup, Cup, empty and 0, which RecordOf
        // later turns into "Cup,Cup,,0~".
        AddRow({name, name, QString(), QStringLiteral("0")}, m_icons[icon]);
    }
    ApplyFont(m_main);
    // RowNamed gives -1 when no name equals the typed text; max turns that into row 0.
    if (Rows() > 0)
        SelectOnly(std::max(0, RowNamed(text, kNameCol)));
    return Rows();
}

int CProductMultiSelDlg::ShowBelow(const QString& text, QLineEdit* box, CQVMainServices* main,
                                   const QString& category, bool allRow)
{
    if (!box || !main)
        return 0;
    HidePopup();
    m_mode = kBelowEdit;
    m_target = box;
    m_main = main;
    m_allRow = allRow;
    FillList(text, category);
    PlaceAndShow();
    return 0;
}

int CProductMultiSelDlg::ShowForGrid(const QString& text, C_Grid* grid, int row, int col, bool /*flag*/)
{
    if (!grid || !g_pMainDlg)
        return 0;
    HidePopup();
    m_mode = kCGridCell;
    m_target = grid;
    m_gridRow = row;
    m_gridCol = col;
    m_main = g_pMainDlg;
    m_allRow = false;
    // The empty category means no narrowing; the database fallback replaces it with kAllTypes.
    const int rows = FillList(text, QString());
    PlaceAndShow();
    return rows;
}

int CProductMultiSelDlg::ShowFiltered(const QString& text, CSpreadGrid* grid, int col, CQVMainServices* main,
                                      bool /*flag*/)
{
    if (!grid || !main)
        return 0;
    HidePopup();
    m_mode = kSpreadCell;
    m_target = grid;
    // Only the column is stored here. The row is read from the grid's active cell whenever it is
    // needed, so m_gridRow plays no part in this mode.
    m_gridCol = col;
    m_main = main;
    m_allRow = false;
    const int rows = FillList(text, QString());
    PlaceAndShow();
    return rows;
}

void CProductMultiSelDlg::LayOut()
{
    const int w = width();
    const int h = height();
    const bool withButton = m_mode == kSpreadCell;
    m_okButton->setGeometry(w - 60, h - 33, 50, 25);
    m_tipLabel->setGeometry(5, h - 28, 200, 25);
    m_okButton->setVisible(withButton);
    m_tipLabel->setVisible(withButton);
    // With the button the list ends 40 pixels above the bottom edge, clear of the button, which
    // starts at 33, and of the hint, which starts at 28. Changing one of these offsets means
    // checking the others.
    List()->setGeometry(kInset, kInset, w - 2 * kInset, h - kInset - (withButton ? 40 : kInset));
}

void CProductMultiSelDlg::resizeEvent(QResizeEvent* event)
{
    CPickListBase::resizeEvent(event);
    LayOut();
}

void CProductMultiSelDlg::HideToTarget()
{
    HidePopup();
    QWidget* target = m_target;
    if (!target)
        return;
    if (m_mode == kBelowEdit) {
        target->setFocus();
    } else if (m_mode == kSpreadCell) {
        auto* grid = static_cast<CSpreadGrid*>(target);
        int col = 0;
        int row = 0;
        SSGetActiveCell(grid, &col, &row);
        // The Spread overload takes column before row, the C_Grid one row before column. All are
        // plain ints, so swapped arguments would still compile.
        PickGridCell::ResumeEditing(grid, m_gridCol, row);
    } else if (m_mode == kCGridCell) {
        PickGridCell::ResumeEditing(static_cast<C_Grid*>(target), m_gridRow, m_gridCol);
    }
}

void CProductMultiSelDlg::PlaceAndShow()
{
    QWidget* target = m_target;
    if (!target)
        return;
    // An empty list is not shown; the target gets its focus or caret back so that typing can go
    // on.
    if (Rows() == 0) {
        HideToTarget();
        return;
    }
    const QSize gridSize(kMinWidth, kListHeight);
    if (m_mode == kBelowEdit) {
        // A box 320 wide gives a 338 wide list, while one of 299 gives exactly 300.
        const int width = target->width() >= kMinWidth ? target->width() + 18 : kMinWidth;
        target->setFocus();
        CAnchoredPopup::ShowBelow(target, QSize(width, kListHeight));
    } else if (m_mode == kSpreadCell) {
        auto* grid = static_cast<CSpreadGrid*>(target);
        int col = 0;
        int row = 0;
        SSGetActiveCell(grid, &col, &row);
        // Editing is resumed first because ShowUnder needs the editor that this call returns.
        QWidget* editor = PickGridCell::ResumeEditing(grid, m_gridCol, row);
        PickGridCell::ShowUnder(this, grid, editor, PickGridCell::CellRect(grid, m_gridCol, row), gridSize);
    } else if (m_mode == kCGridCell) {
        auto* grid = static_cast<C_Grid*>(target);
        QWidget* editor = PickGridCell::ResumeEditing(grid, m_gridRow, m_gridCol);
        PickGridCell::ShowUnder(this, grid, editor, PickGridCell::CellRect(grid, m_gridRow, m_gridCol), gridSize);
    }
    // A pop-up shown again at its old size gets no resize event, so the layout is not left to
    // resizeEvent alone.
    LayOut();
}

QString CProductMultiSelDlg::RecordOf(int row) const
{
    // One arg call with four texts fills the markers in a single pass, so a product name that
    // itself contains "%1" is not expanded again.
    return QStringLiteral("%1,%2,%3,%4~")
        .arg(CellText(row, kCodeCol), CellText(row, kNameCol), CellText(row, kUnitCol), CellText(row, kPriceCol));
}

void CProductMultiSelDlg::DeliverSelected()
{
    QString records;
    for (const int row : SelectedRows())
        records += RecordOf(row);
    if (!records.isEmpty())
        Deliver(records);
}

void CProductMultiSelDlg::Deliver(const QString& records)
{
    QWidget* target = m_target;
    if (!target)
        return;
    // The box takes one product: from "A,A,,0~B,B,,0~" the first record is "A,A,,0" and its first
    // field, "A", is written. The signal below still carries all the records.
    if (m_mode == kBelowEdit) {
        QStringList parts;
        SplitString(records, QLatin1Char('~'), parts);
        QStringList fields;
        SplitString(parts.value(0), QLatin1Char(','), fields);
        WriteAnchorText(target, fields.value(0));
        FocusAndSelectAll(target);
    }
    emit ProductsChosen(target, records);
    HidePopup();
    // Without a target, a further Deliver returns at its null check until a Show method sets one
    // again.
    m_target = nullptr;
}

void CProductMultiSelDlg::Commit(int /*row*/) { DeliverSelected(); }

void CProductMultiSelDlg::RowClicked(int row, bool doubleClick)
{
    // Passing false makes the base treat a double click like a single one, so with Ctrl or Shift
    // held it stops at the extended-click check. The double click is handled below and delivers
    // the clicked row alone, not the whole selection. In the grid modes a plain click only
    // selects; Enter, a double click or, in mode 2, the button delivers.
    CPickListBase::RowClicked(row, false);
    if (doubleClick || (m_mode == kBelowEdit && !LastClickExtended()))
        Deliver(RecordOf(row));
}
