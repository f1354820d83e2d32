// The products and stock page: the frame (controls, start-up, layout by
// size and rights, key routing, painting).
#include "CProdStockDlg.h"

#include "CProdStockForm.h"
#include "CProdTypeDropDlg.h"
#include "CUnitDropDlg.h"
#include "ProdStockNames.h"
#include "ProductNames.h"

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
constexpr int kBottomBand = 77;
constexpr int kOverlayWidth = 15;
constexpr int kArrowHeight = 18;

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

CProdStockDlg::CProdStockDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_exportUi(&StandardExportUi())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_bgLine = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\bgline.bmp"));
    m_elseOperate = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\elseoprate.bmp"));
    m_childTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    m_bShowAllStock = true;
    m_strDefaultType = QStringLiteral("其他类别");
    m_strCurType = ProductNames::kAllTypes;
    try {
        m_strDefaultType = CBaseBLL().GetDefaultTypeName(m_pMainDlg->m_db);
        m_bShowAllStock = CSysBLL().GetSysSettingForint(m_pMainDlg->m_db, PS::kHideZeroKey, 0) <= 0;
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
    }
    CreateControls();
    SkinControls();
    m_form = new CProdStockForm(*this);
    m_hideZero->setText(m_bShowAllStock ? PS::kHideZeroText : PS::kShowAllStartText);
    SetupGrid();

    m_tip = new CBalloonTip(this);
    m_tip->SetBorder(CBalloonTip::kBorder, 1);
    m_tip->SetColorBk(CBalloonTip::kBackTop, CBalloonTip::kBackMiddle, CBalloonTip::kBackBottom);
    m_tip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);

    resize(900, 560);
    LayoutControls(m_bFormOpen);
    ReloadCategoryTree();
}

CProdStockDlg::~CProdStockDlg()
{
    // The drop-downs are the page's children; their anchor goes with them.
    OnHidePopups();
}

void CProdStockDlg::CreateControls()
{
    auto button = [this](const QString& text) {
        auto* b = new CSkinBtn(text, this);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    m_title = button(QStringLiteral("货品库存"));
    m_searchLabel = new CSkinLabel(QStringLiteral("货品："), this);
    m_search = new CSkinEdit(this);
    m_dropArrow = button(QString());
    m_find = button(QStringLiteral("查找(&F)"));
    m_add = button(QStringLiteral("新增货品(&N)"));
    m_import = button(QStringLiteral("导入(&I)"));
    m_export = button(QStringLiteral("导出(&E)"));
    m_print = button(QStringLiteral("打印(&P)"));
    m_preview = button(QStringLiteral("预览"));
    m_hideZero = button(PS::kHideZeroText);
    m_batchDelete = button(QStringLiteral("批量删除(&D)"));
    m_selectAll = new CGrapChexBox(CGrapChexBox::KindCheck, this);
    m_selectAll->setText(QStringLiteral("全选"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setFont(m_pMainDlg->PageFont());
    m_grid = new CSpreadGrid(this);
    m_addType = button(QStringLiteral("新增类别"));
    m_reportIcon = button(QString());
    m_reportLink = button(QStringLiteral("其他相关操作"));
    m_barUp = button(QString());
    m_bar = button(QString());
    m_barDown = button(QString());
    for (CSkinBtn* b : {m_barUp, m_bar, m_barDown})
        b->setFocusPolicy(Qt::NoFocus);

    m_search->setFont(m_pMainDlg->PageFont());
    m_search->SetPromptText(PS::kSearchPrompt);
    m_searchLabel->SetAlignRight(true);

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
    connect(m_search, &QLineEdit::textEdited, this, &CProdStockDlg::OnSearchChange);

    // The page routes the keys of its own controls before they act on them.
    for (QWidget* w : {static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_find),
                       static_cast<QWidget*>(m_dropArrow), static_cast<QWidget*>(m_add),
                       static_cast<QWidget*>(m_import), static_cast<QWidget*>(m_export),
                       static_cast<QWidget*>(m_print), static_cast<QWidget*>(m_preview),
                       static_cast<QWidget*>(m_hideZero), static_cast<QWidget*>(m_batchDelete),
                       static_cast<QWidget*>(m_addType), static_cast<QWidget*>(m_reportIcon),
                       static_cast<QWidget*>(m_reportLink), static_cast<QWidget*>(m_tree)})
        w->installEventFilter(this);
}

void CProdStockDlg::SkinControls()
{
    m_title->SetFontStyle(800, false);
    m_title->SetTextColors(SkinColor::Rgb(43, 73, 104), SkinColor::Rgb(43, 73, 104));
    m_title->SetAlignLeft(true);
    m_reportLink->setText(QStringLiteral("库存统计报告"));
    m_reportLink->SetAlignLeft(true);
    m_reportLink->SetTextColors(SkinColor::Rgb(40, 55, 100), SkinColor::Rgb(0, 0, 250));
    m_reportIcon->setText(QString());
    const QString mini = QStringLiteral("\\Skin2\\FunIcon\\stockreport_mini.bmp");
    m_reportIcon->SetBitmaps(mini, mini, mini, mini);
    SetFour(m_barUp, QStringLiteral("\\Skin2\\verbar\\"), "verbar_up.bmp", "verbar_up.bmp", "verbar_up.bmp",
            "verbar_up.bmp");
    SetFour(m_bar, QStringLiteral("\\Skin2\\verbar\\"), "verbar.bmp", "verbar.bmp", "verbar.bmp", "verbar.bmp");
    SetFour(m_barDown, QStringLiteral("\\Skin2\\verbar\\"), "verbar_down.bmp", "verbar_down.bmp",
            "verbar_down.bmp", "verbar_down.bmp");
    for (CSkinBtn* b : {m_add, m_hideZero, m_addType, m_import, m_export, m_batchDelete})
        b->SetBitmaps(kBtn[0], kBtn[1], kBtn[2], kBtn[3]);
    m_find->SetBitmaps(QStringLiteral("\\Skin2\\btn_statics_normal.bmp"), QStringLiteral("\\Skin2\\btn_statics_on.bmp"),
                       QStringLiteral("\\Skin2\\btn_statics_press.bmp"),
                       QStringLiteral("\\Skin2\\btn_statics_normal.bmp"));
    SetFour(m_print, QStringLiteral("\\Skin2\\btn\\"), "btn_printl_nomal.bmp", "btn_printl_on.bmp",
            "btn_printl_press.bmp", "btn_printl_disable.bmp");
    SetFour(m_preview, QStringLiteral("\\Skin2\\btn\\"), "btn_printr_nomal.bmp", "btn_printr_on.bmp",
            "btn_printr_press.bmp", "btn_printr_disable.bmp");
    SetFour(m_dropArrow, QStringLiteral("\\Skin2\\"), "droparrow_normal.bmp", "droparrow_on.bmp",
            "droparrow_press.bmp", "droparrow_disable.bmp");
}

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

void CProdStockDlg::ReloadCategoryTree()
{
    // The tree holds its root; the category commands fill in the rest.
    m_tree->clear();
    m_rootItem = new QTreeWidgetItem(m_tree, QStringList(ProductNames::kAllTypes));
    m_tree->setCurrentItem(m_rootItem);
    m_strCurType = ProductNames::kAllTypes;
    m_strParentType.clear();
    FillGrid(m_strCurType);
    m_search->setFocus();
}

void CProdStockDlg::ShowCategory(const QString& name)
{
    m_strCurType = name.isEmpty() ? ProductNames::kAllTypes : name;
    FillGrid(m_strCurType);
}

void CProdStockDlg::LayoutControls(bool showForm)
{
    const int W = width();
    const int H = height();
    const CQVMainServices& main = *m_pMainDlg;

    // Title and search row.
    m_title->setGeometry(15, 5, 118 - 15, 30 - 5);
    m_find->setGeometry(W - 70, 5, 60, 24);
    const int arrowRight = W - 70 - 10;
    m_dropArrow->setGeometry(arrowRight - 18, 5, 18, 24);
    m_search->setGeometry(arrowRight - 18 - 200, 5, 200, 24);
    m_searchLabel->setGeometry(arrowRight - 18 - 240, 5, 40, 24);

    // Tool bar: each present button 10 px after the previous one; a button
    // whose right is missing stays at the current position, zero wide.
    int right = 0;
    auto place = [&](QWidget* w, int widthPx, bool present) {
        if (present) {
            w->setGeometry(right + 10, kToolTop, widthPx, kToolBottom - kToolTop);
            right += 10 + widthPx;
        } else {
            w->setGeometry(right, kToolTop, 0, kToolBottom - kToolTop);
        }
    };
    place(m_add, 80, main.HasRight(PS::kRightAdd));
    place(m_import, 60, main.HasRight(PS::kRightImport));
    place(m_export, 60, main.HasRight(PS::kRightExport));
    const bool tools = main.HasRight(PS::kRightTools);
    place(m_print, 60, tools);
    if (tools) {
        // 预览 is the right half of the print pair: directly after 打印.
        m_preview->setGeometry(right, kToolTop, 40, kToolBottom - kToolTop);
        right += 40;
    } else {
        m_preview->setGeometry(right, kToolTop, 0, kToolBottom - kToolTop);
    }
    place(m_hideZero, 85, tools);
    place(m_batchDelete, 85, tools);
    if (tools)
        m_selectAll->setGeometry(right + 2, kToolBottom - 15, 85, 15);
    else
        m_selectAll->setGeometry(right, kToolBottom - 15, 0, 15);

    m_bFormShown = showForm;
    m_form->Layout(showForm);
    m_nGridTop = (showForm ? kFormBottom : kToolBottom) + 10;

    // Grid and the page-rows rule.
    m_nPageRows = (H - kBottomBand - m_nGridTop - kHeaderHeight) / kRowHeight;
    if (showForm)
        --m_nPageRows;
    m_nPageRows = std::max(m_nPageRows, 5);
    const int gridRows = SSGetMaxRows(m_grid);
    if (m_nPageRows < gridRows && m_nPageRows > 15)
        ++m_nPageRows;
    SSSetMaxRows(m_grid, std::max(m_nPageRows, m_nNextRow - 1));
    const int gridBottom = m_nGridTop + 1 + m_nPageRows * kRowHeight + kHeaderHeight;
    m_nGridWidth = std::max(0, W - kGridLeft);
    m_grid->setGeometry(kGridLeft, m_nGridTop + 1, m_nGridWidth, gridBottom - m_nGridTop - 1);

    // The drawn scroll bar while every row fits.
    m_barUp->setGeometry(W - kOverlayWidth, m_nGridTop + 1, kOverlayWidth, kArrowHeight);
    m_bar->setGeometry(W - kOverlayWidth, m_nGridTop + 1 + kArrowHeight, kOverlayWidth,
                       std::max(0, gridBottom - kArrowHeight - (m_nGridTop + 1 + kArrowHeight)));
    m_barDown->setGeometry(W - kOverlayWidth, gridBottom - kArrowHeight, kOverlayWidth, kArrowHeight);
    UpdateOverlay();

    // Bottom band.
    const bool report = main.HasRight(PS::kRightReport);
    m_reportIcon->setGeometry(10, H - 47, 35, 35);
    m_reportLink->setGeometry(55, H - 47, 80, 35);
    m_reportIcon->setVisible(report);
    m_reportLink->setVisible(report);

    // Tree strip.
    m_tree->setGeometry(0, m_nGridTop + 1, kGridLeft, std::max(0, gridBottom - 26 - (m_nGridTop + 1)));
    m_addType->setGeometry(0, gridBottom - 25, kGridLeft, 25);

    update(QRect(0, kToolBottom, W, gridBottom - kToolBottom));
    SSSetActiveCell(m_grid, 1, 1);
    SetColumnWidths();
    ShowFormControls(showForm);
    m_grid->update();
}

void CProdStockDlg::UpdateOverlay()
{
    const bool fits = m_nPageRows >= SSGetMaxRows(m_grid);
    for (CSkinBtn* b : {m_barUp, m_bar, m_barDown}) {
        b->setVisible(fits);
        if (fits)
            b->raise();
    }
}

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
    ApplyRights();
}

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
    if (!m_elseOperate.isNull()) {
        SkinDraw::DrawStretchV(p, m_elseOperate, QRect(0, 79, W, 299 - 79), SkinColor::kBlack, 255, 4);
        SkinDraw::DrawStretchV(p, m_elseOperate, QRect(0, H - 55, W, 55), SkinColor::kBlack, 255, 4);
    }
    if (!m_childTitle.isNull())
        SkinDraw::DrawStretchH(p, m_childTitle, QRect(0, 0, W, 33), SkinColor::kMagenta, 255, 4);
    const QRect g = m_grid->geometry();
    p.setPen(QColor(178, 178, 178));
    p.drawLine(kGridLeft - 1, g.top(), kGridLeft - 1, g.bottom());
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
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        return;
    }
    ReloadCategoryTree();
}

void CProdStockDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        OnHidePopups();
}

void CProdStockDlg::OnHidePopups()
{
    HideTip();
    if (m_prodDrop)
        m_prodDrop->HidePopup();
    if (m_unitDrop)
        m_unitDrop->HidePopup();
    if (m_typeDrop) {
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
    if (SSGetCellRect(m_grid, col, row, &cell))
        m_tip->ShowAtRect(&m_grid->view(), cell, text);
    else
        m_tip->ShowAtWidget(m_grid, text);
}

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
        RunEnter(QApplication::focusWidget());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CProdStockDlg::RunEnter(QObject* focused)
{
    if (focused == m_search || focused == m_find) {
        OnButtonFind();
        return true;
    }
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
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    HideTip();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RunEnter(watched);
        return true;
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

void CProdStockDlg::ShowDbError(const QString& text)
{
    SkinMsgBox(ProductNames::kMsgCaption, text, 48, 0);
}
