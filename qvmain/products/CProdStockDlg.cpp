// The products and stock page: the frame (controls, start-up, layout by
// size and rights, key routing, painting).
#include "CProdStockDlg.h"
#include <SysSettings.h>

#include "CProdStockForm.h"
#include "CProdTypeDropDlg.h"
#include "CUnitDropDlg.h"
#include "ProdStockNames.h"
#include "ProductNames.h"
#include "ProductsPageBar.h"

#include <CBalloonTip.h>
#include <CBaseBLL.h>
#include <CGrapChexBox.h>
#include <CProductMultiSelDlg.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <ExportUi.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTreeWidget>

namespace PS = ProdStockNames;

namespace {

constexpr int kToolTop = 44;
constexpr int kToolBottom = 69;
constexpr int kFormBottom = CProdStockForm::kFormBottom;
// LayoutControls takes this off the page height before it counts rows, which leaves room for the
// report buttons.
constexpr int kBottomBand = 77;
constexpr int kOverlayWidth = 15;
constexpr int kArrowHeight = 18;

// The order is normal, on, press, disable, as SetBitmaps takes them.
const QString kBtn[4] = {QStringLiteral("\\Skin2\\btn\\btn_normal.bmp"), QStringLiteral("\\Skin2\\btn\\btn_on.bmp"),
                         QStringLiteral("\\Skin2\\btn\\btn_press.bmp"),
                         QStringLiteral("\\Skin2\\btn\\btn_disable.bmp")};

void SetFour(CSkinBtn* b, const QString& stem, const char* normal, const char* on, const char* press,
             const char* disable)
{
    b->SetBitmaps(stem + QLatin1String(normal), stem + QLatin1String(on), stem + QLatin1String(press),
                  stem + QLatin1String(disable));
}

}  // namespace

// The order of the steps matters: settings are read first, then the controls are made, then the
// form and set-up steps that use them, then layout, and the first fill comes last.
CProdStockDlg::CProdStockDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_exportUi(&StandardExportUi())
{
    // Qt no longer clears the background with this attribute, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_bgLine = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\bgline.bmp"));
    m_elseOperate = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\elseoprate.bmp"));
    m_childTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    // These values stand if the database read below throws, so the page still opens with usable
    // defaults.
    m_bShowAllStock = true;
    m_strDefaultType = QStringLiteral("其他类别");
    m_strCurType = ProductNames::kAllTypes;
    try {
        m_strDefaultType = CBaseBLL().GetDefaultTypeName(m_pMainDlg->m_db);
        // A stored 0 or less shows all products; 1 hides those with zero stock.
        m_bShowAllStock = SysSettings::ReadInt(m_pMainDlg->m_db, SysSettings::kHideZeroStock) <= 0;
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
    }
    CreateControls();
    SkinControls();
    // The form works on the page's controls, so it comes after CreateControls, and LayoutControls
    // calls it, so it must exist before that.
    m_form = new CProdStockForm(*this);
    // The button names what a click will do, not the present state: while all stock is shown it
    // offers to hide the zero rows.
    m_hideZero->setText(m_bShowAllStock ? PS::kHideZeroText : PS::kShowAllStartText);
    SetupGrid();
    SetupTree();
    SetupDeleteCommands();

    m_tip = new CBalloonTip(this);
    m_tip->SetBorder(CBalloonTip::kBorder, 1);
    m_tip->SetColorBk(CBalloonTip::kBackTop, CBalloonTip::kBackMiddle, CBalloonTip::kBackBottom);
    m_tip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);

    resize(900, 560);
    // Qt holds back the resize event of a widget that is not shown yet, so the layout is called
    // directly.
    LayoutControls(m_bFormOpen);
    ReloadCategoryTree();
}

CProdStockDlg::~CProdStockDlg()
{
    // The drop-downs are the page's children; their anchor goes with them.
    OnHidePopups();
}

// The m_top bar makes the shared controls, and the page's own pointers are second names for the
// same widgets. The controls made here have the page as parent, so Qt deletes them with it.
void CProdStockDlg::CreateControls()
{
    m_top.Create(this, m_pMainDlg->PageFont());
    m_title = m_top.title;
    m_searchLabel = m_top.searchLabel;
    m_search = m_top.search;
    m_dropArrow = m_top.dropArrow;
    m_find = m_top.find;
    m_add = m_top.add;
    m_import = m_top.import;
    m_export = m_top.exportButton;
    m_print = m_top.print;
    m_preview = m_top.preview;
    m_hideZero = m_top.hideZero;
    m_batchDelete = m_top.batchDelete;
    m_selectAll = m_top.selectAll;
    m_reportIcon = m_top.reportIcon;
    m_reportLink = m_top.reportLink;
    // Strong focus lets a button be reached by click and by Tab, which Enter needs, since it acts
    // on the focused control.
    auto button = [this](const QString& text) {
        auto* b = new CSkinBtn(text, this);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setFont(m_pMainDlg->PageFont());
    m_grid = new CSpreadGrid(this);
    m_addType = button(QStringLiteral("新增类别"));
    m_barUp = button(QString());
    m_bar = button(QString());
    m_barDown = button(QString());
    // The drawn scroll bar must not take the focus away from the grid when it is clicked.
    for (CSkinBtn* b : {m_barUp, m_bar, m_barDown})
        b->setFocusPolicy(Qt::NoFocus);

    // The batch delete button and the select-all box are missing here because SetupDeleteCommands
    // connects them.
    connect(m_find, &QPushButton::clicked, this, &CProdStockDlg::OnButtonFind);
    connect(m_add, &QPushButton::clicked, this, &CProdStockDlg::OnButtonNewProduct);
    connect(m_dropArrow, &QPushButton::clicked, this, &CProdStockDlg::OnButtonDropList);
    connect(m_import, &QPushButton::clicked, this, &CProdStockDlg::OnButtonImport);
    connect(m_export, &QPushButton::clicked, this, &CProdStockDlg::OnButtonExport);
    connect(m_print, &QPushButton::clicked, this, &CProdStockDlg::OnButtonPrint);
    connect(m_preview, &QPushButton::clicked, this, &CProdStockDlg::OnButtonPreview);
    connect(m_hideZero, &QPushButton::clicked, this, &CProdStockDlg::OnButtonHideZeroStock);
    connect(m_reportIcon, &QPushButton::clicked, this, &CProdStockDlg::OnButtonStockReport);
    connect(m_reportLink, &QPushButton::clicked, this, &CProdStockDlg::OnButtonStockReport);
    // textEdited fires only for the user's own typing, so text set by the program does not start a
    // search suggestion.
    connect(m_search, &QLineEdit::textEdited, this, &CProdStockDlg::OnSearchChange);

    // The page routes the keys of its own controls before they act on them.
    QList<QWidget*> keyed = m_top.KeyControls();
    // The tree needs the filter for its loss of focus as well as for its keys.
    keyed << m_addType << m_tree;
    for (QWidget* w : keyed)
        w->installEventFilter(this);
}

// The three scroll bar parts use one picture for all four states, so they do not change under the
// mouse.
void CProdStockDlg::SkinControls()
{
    SetFour(m_barUp, QStringLiteral("\\Skin2\\verbar\\"), "verbar_up.bmp", "verbar_up.bmp", "verbar_up.bmp",
            "verbar_up.bmp");
    SetFour(m_bar, QStringLiteral("\\Skin2\\verbar\\"), "verbar.bmp", "verbar.bmp", "verbar.bmp", "verbar.bmp");
    SetFour(m_barDown, QStringLiteral("\\Skin2\\verbar\\"), "verbar_down.bmp", "verbar_down.bmp",
            "verbar_down.bmp", "verbar_down.bmp");
    m_addType->SetBitmaps(kBtn[0], kBtn[1], kBtn[2], kBtn[3]);
}

// Gives nullptr for an id without a case, so a caller with an arbitrary id has to check the
// result.
CSkinBtn* CProdStockDlg::Button(int id) const
{
    switch (id) {
    case kIdTitle: return m_title;
    case kIdFind: return m_find;
    case kIdDropArrow: return m_dropArrow;
    case kIdAdd: return m_add;
    case kIdImport: return m_import;
    case kIdExport: return m_export;
    case kIdPrint: return m_print;
    case kIdPreview: return m_preview;
    case kIdHideZero: return m_hideZero;
    case kIdBatchDelete: return m_batchDelete;
    case kIdAddType: return m_addType;
    case kIdReportIcon: return m_reportIcon;
    case kIdReportLink: return m_reportLink;
    case kIdBarUp: return m_barUp;
    case kIdBar: return m_bar;
    case kIdBarDown: return m_barDown;
    default: return nullptr;
    }
}

QString CProdStockDlg::CategoryOrAll() const
{
    return m_strCurType.isEmpty() ? ProductNames::kAllTypes : m_strCurType;
}

void CProdStockDlg::ShowCategory(const QString& name)
{
    // An empty name is stored as kAllTypes, so the tree, the fill and later refills work with a
    // real category name.
    m_strCurType = name.isEmpty() ? ProductNames::kAllTypes : name;
    FillGrid(m_strCurType);
}

// Works from top to bottom: the form decides where the grid starts, that and the page height give
// the row count, and the row count gives gridBottom, on which the scroll bar and the tree strip
// depend.
void CProdStockDlg::LayoutControls(bool showForm)
{
    const int W = width();
    const int H = height();
    const CQVMainServices& main = *m_pMainDlg;

    // Title and search row, and the tool bar.
    m_top.LayoutTop(W);
    m_top.LayoutTools(main, false);

    m_bFormShown = showForm;
    m_form->Layout(showForm);
    // Without the form this is 69 + 10 = 79, the starting value of m_nGridTop.
    m_nGridTop = (showForm ? kFormBottom : kToolBottom) + 10;

    // Grid and the page-rows rule.
    m_nPageRows = (H - kBottomBand - m_nGridTop - kHeaderHeight) / kRowHeight;
    if (showForm)
        --m_nPageRows;
    // At a height of 560 without the form, (560 - 77 - 79 - 26) / 23 gives 16 rows. A very low
    // page still gets 5.
    m_nPageRows = std::max(m_nPageRows, 5);
    const int gridRows = SSGetMaxRows(m_grid);
    // When the list is longer than the page, one more row is shown: 16 becomes 17 and gridBottom
    // moves from 474 to 497, still above the report buttons at 513.
    if (m_nPageRows < gridRows && m_nPageRows > 15)
        ++m_nPageRows;
    // Blank rows fill up a short list, and the loaded rows set the lower limit, so shrinking the
    // page never cuts products off.
    SSSetMaxRows(m_grid, std::max(m_nPageRows, m_nNextRow - 1));
    const int gridBottom = m_nGridTop + 1 + m_nPageRows * kRowHeight + kHeaderHeight;
    m_nGridWidth = std::max(0, W - kGridLeft);
    m_grid->setGeometry(kGridLeft, m_nGridTop + 1, m_nGridWidth, gridBottom - m_nGridTop - 1);

    // The drawn scroll bar while every row fits.
    m_barUp->setGeometry(W - kOverlayWidth, m_nGridTop + 1, kOverlayWidth, kArrowHeight);
    // The bar fills the space between the two arrows; with the grid from 80 to 474 it is 474 - 18
    // - 98 = 358 high.
    m_bar->setGeometry(W - kOverlayWidth, m_nGridTop + 1 + kArrowHeight, kOverlayWidth,
                       std::max(0, gridBottom - kArrowHeight - (m_nGridTop + 1 + kArrowHeight)));
    m_barDown->setGeometry(W - kOverlayWidth, gridBottom - kArrowHeight, kOverlayWidth, kArrowHeight);
    // Has to follow SSSetMaxRows, because it compares the page rows with the grid's row count.
    UpdateOverlay();

    // Bottom band.
    const bool report = main.HasRight(PS::kRightReport);
    m_reportIcon->setGeometry(10, H - 47, 35, 35);
    m_reportLink->setGeometry(55, H - 47, 80, 35);
    m_reportIcon->setVisible(report);
    m_reportLink->setVisible(report);

    // Tree strip.
    m_tree->setGeometry(0, m_nGridTop + 1, kGridLeft, std::max(0, gridBottom - 26 - (m_nGridTop + 1)));
    // The button is 25 high and the tree ends 26 above gridBottom, which leaves a gap of one
    // pixel.
    m_addType->setGeometry(0, gridBottom - 25, kGridLeft, 25);

    update(QRect(0, kToolBottom, W, gridBottom - kToolBottom));
    // Every layout, a plain resize included, moves the active cell back to the first row and
    // column.
    SSSetActiveCell(m_grid, 1, 1);
    SetColumnWidths();
    ShowFormControls(showForm);
    m_grid->update();
}

// LayoutControls never sets fewer grid rows than page rows, so after it this holds only when
// nothing is left to scroll. With 16 page rows, 10 products show the drawn bar and 20 hide it. The
// parts lie over the grid, hence the raise.
void CProdStockDlg::UpdateOverlay()
{
    const bool fits = m_nPageRows >= SSGetMaxRows(m_grid);
    for (CSkinBtn* b : {m_barUp, m_bar, m_barDown}) {
        b->setVisible(fits);
        if (fits)
            b->raise();
    }
}

// isHidden looks at the bar's own state, so the answer is also right while the page itself is not
// on screen.
bool CProdStockDlg::OverlayShown() const { return !m_bar->isHidden(); }

QRect CProdStockDlg::GridRect() const { return m_grid->geometry(); }

void CProdStockDlg::ShowFormControls(bool show)
{
    // The product form's own controls join with the form; the list's
    // controls are always there.
    m_form->ShowControls(show);
    for (QWidget* w : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_import),
                       static_cast<QWidget*>(m_export), static_cast<QWidget*>(m_search),
                       static_cast<QWidget*>(m_find), static_cast<QWidget*>(m_hideZero),
                       static_cast<QWidget*>(m_batchDelete), static_cast<QWidget*>(m_grid),
                       static_cast<QWidget*>(m_addType), static_cast<QWidget*>(m_tree)})
        w->setVisible(true);
    // Must come last: the loop above shows every control in its list, and this hides again those
    // the user has no right to.
    ApplyRights();
}

// Sets visibility both ways, so it can be called again after a change of rights. Import and export
// need every right of their set, the other two a single one.
void CProdStockDlg::ApplyRights()
{
    const CQVMainServices& main = *m_pMainDlg;
    m_add->setVisible(main.HasRight(PS::kRightAdd));
    m_import->setVisible(main.HasAllRights(PS::kRightsImport));
    m_export->setVisible(main.HasAllRights(PS::kRightsExport));
    m_addType->setVisible(main.HasRight(PS::kRightAddType));
}

void CProdStockDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        LayoutControls(m_bFormOpen);
}

void CProdStockDlg::paintEvent(QPaintEvent* /*event*/)
{
    // Painted in one go: Qt buffers the widget, the page's ground is white.
    QPainter p(this);
    const int W = width();
    const int H = height();
    p.fillRect(rect(), Qt::white);
    // A picture that failed to load is left out, and the white ground shows in its place.
    if (!m_elseOperate.isNull()) {
        SkinDraw::DrawStretchV(p, m_elseOperate, QRect(0, 79, W, 299 - 79), SkinColor::kBlack, 255, 4);
        SkinDraw::DrawStretchV(p, m_elseOperate, QRect(0, H - 55, W, 55), SkinColor::kBlack, 255, 4);
    }
    if (!m_childTitle.isNull())
        SkinDraw::DrawStretchH(p, m_childTitle, QRect(0, 0, W, 33), SkinColor::kMagenta, 255, 4);
    const QRect g = m_grid->geometry();
    p.setPen(QColor(178, 178, 178));
    p.drawLine(kGridLeft - 1, g.top(), kGridLeft - 1, g.bottom());
    // The line stops 15 pixels short of the right edge, the width of the drawn scroll bar.
    p.drawLine(kGridLeft - 1, g.top(), kGridLeft - 1 + std::max(0, m_nGridWidth - 15), g.top());
}

void CProdStockDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tab strip showing the page refreshes it; the window coming back
    // from minimised (a spontaneous show) does not. The first show follows
    // the start-up's own fill.
    if (event->spontaneous())
        return;
    // The constructor has already filled the grid, so a reload on the first show would read the
    // same list twice.
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        return;
    }
    ReloadCategoryTree();
}

void CProdStockDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising the window is a spontaneous hide and leaves the drop-downs alone; switching to
    // another page closes them.
    if (!event->spontaneous())
        OnHidePopups();
}

// Also runs from the destructor, while the child widgets still exist. Each pointer is tested
// because the drop-downs are made on first use.
void CProdStockDlg::OnHidePopups()
{
    HideTip();
    if (m_prodDrop)
        m_prodDrop->HidePopup();
    if (m_unitDrop)
        m_unitDrop->HidePopup();
    if (m_typeDrop) {
        // This drop-down is destroyed, while the other two are only hidden and kept. Clearing the
        // pointer keeps a second call from deleting it again.
        delete m_typeDrop;
        m_typeDrop = nullptr;
    }
}

void CProdStockDlg::HideTip()
{
    if (m_tip)
        m_tip->HideTooltip();
}

void CProdStockDlg::ShowGridHint(const QString& text, int col, int row)
{
    QRect cell;
    // The cell rectangle belongs to the grid's inner view, so the balloon is anchored there. If
    // the cell has no rectangle, the hint points at the whole grid.
    if (SSGetCellRect(m_grid, col, row, &cell))
        m_tip->ShowAtRect(&m_grid->view(), cell, text);
    else
        m_tip->ShowAtWidget(m_grid, text);
}

// Gets the clicks that no child control has taken, such as those on the empty ground of the page.
void CProdStockDlg::mouseReleaseEvent(QMouseEvent* event)
{
    HideTip();
    if (m_prodDrop)
        m_prodDrop->HidePopup();
    if (m_unitDrop)
        m_unitDrop->HidePopup();
    QWidget::mouseReleaseEvent(event);
}

void CProdStockDlg::keyPressEvent(QKeyEvent* event)
{
    HideTip();
    // The page never closes by Esc, and Enter acts by the focused control.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The result is not used: Enter is accepted even when no action ran, so it does not travel
        // on to the parent window.
        RunEnter(QApplication::focusWidget());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Shared by keyPressEvent and eventFilter; one passes the widget with the focus, the other the
// watched control.
bool CProdStockDlg::RunEnter(QObject* focused)
{
    if (focused == m_search || focused == m_find) {
        // The suggestion has to be taken before the search runs, so that the search can use it.
        // From the find button the typed text stands as it is.
        if (focused == m_search)
            ProductsPageBar::TakeSuggestion(m_prodDrop);
        OnButtonFind();
        return true;
    }
    // Pairs each control with the same method its click runs, so Enter and the mouse do the same.
    // A control outside the table gives false.
    const struct {
        QObject* control;
        void (CProdStockDlg::*action)();
    } actions[] = {{m_import, &CProdStockDlg::OnButtonImport},       {m_export, &CProdStockDlg::OnButtonExport},
                   {m_hideZero, &CProdStockDlg::OnButtonHideZeroStock}, {m_dropArrow, &CProdStockDlg::OnButtonDropList},
                   {m_print, &CProdStockDlg::OnButtonPrint},         {m_preview, &CProdStockDlg::OnButtonPreview},
                   {m_reportIcon, &CProdStockDlg::OnButtonStockReport}, {m_add, &CProdStockDlg::OnButtonNewProduct}};
    for (const auto& a : actions)
        if (focused == a.control) {
            (this->*a.action)();
            return true;
        }
    return false;
}

void CProdStockDlg::OnButtonNewProduct() { m_form->OnButtonNewProduct(); }

bool CProdStockDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The focus change is only noted here; the event still goes on to the tree.
    if (watched == m_tree && event->type() == QEvent::FocusOut)
        OnTreeKillFocus();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    HideTip();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RunEnter(watched);
        // True stops the key here, so the control cannot act on the same Enter a second time.
        return true;
    case Qt::Key_Escape:
        // Esc is swallowed so that it cannot reach a parent window and close it.
        return true;
    default:
        // Other keys go on to the control, which keeps typing and tree navigation working.
        return false;
    }
}

// The constructor may call this before any control exists, so it must not rely on them.
void CProdStockDlg::ShowDbError(const QString& text)
{
    SkinMsgBox(ProductNames::kMsgCaption, text, 48, 0);
}
