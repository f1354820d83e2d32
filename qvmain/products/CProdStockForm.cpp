// The product form of the products and stock page: its controls, layout,
// opening (new product, grid row), the drop-downs and the opening stock.
#include "CProdStockForm.h"
#include "ProductDrops.h"

#include "CProdStockDlg.h"
#include "CProdTypeDropDlg.h"
#include "CUnitDropDlg.h"
#include "ProdStockFormNames.h"
#include "ProdStockNames.h"
#include "ProductNames.h"

#include <CBalloonTip.h>
#include <CGrapChexBox.h>
#include <CNumEdit.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <GridView.h>
#include <NumberText.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace PS = ProdStockNames;
namespace PF = ProdStockFormNames;

namespace {

// The four rows of the form: 20 px under the tool bar, 24 high, 10 apart.
constexpr int kRowTop[4] = {89, 123, 157, 191};
constexpr int kRowHeight = 24;
constexpr int kLabelLeft = 10;
constexpr int kLabelWidth = 100;
// The band the grid clicks repaint.
const QRect kFormBand(10, 80, 808 - 10, 254 - 80);

// The arguments are the left and right edges, not a left edge and a width. A right edge at or
// before the left gives a width of 0, and Layout uses this to collapse a control: Place(m_code,
// 641, 641, ...) leaves it in place but with no area.
void Place(QWidget* w, int left, int right, int top, int height = kRowHeight)
{
    w->setGeometry(left, top, std::max(0, right - left), height);
}

// A grid number as the form shows it (the grid may group thousands).
QString GridNumber(const CSpreadGrid* grid, int col, int row, int decimals)
{
    // The commas go before the parse, so "1,234.5" is read as 1234.5. The result carries no
    // grouping, which is the form the number fields are filled with.
    QString text = SSGetText(grid, col, row);
    text.remove(QLatin1Char(','));
    return FormatDecimal(StringToDouble(text), decimals);
}

}  // namespace

// The form is a QObject child of the page, so the page deletes it. The page's m_pMainDlg and
// m_grid must be set before this runs, since both are used here without a check.
CProdStockForm::CProdStockForm(CProdStockDlg& page) : QObject(&page), m_page(page)
{
    CreateControls();
    ShowControls(false);
    // The view reports its own row number first and the column second. spreadRow turns the row
    // into the grid's numbering, where 0 is the header, and the handlers take the column first, so
    // the two arguments change places here.
    GridView* view = &m_page.m_grid->view();
    // Mouse clicks only: the grid's own Click also reports moves by keys.
    connect(view, &GridView::cellClicked, this,
            [this](int r, int c) { OnGridCellClick(c, m_page.m_grid->spreadRow(r)); });
    connect(view, &GridView::buttonReleased, this,
            [this](int r, int c) { OnGridButtonClick(c, m_page.m_grid->spreadRow(r)); });
}

// There are no controls to free here: they are children of the page, and Qt deletes them with it.
CProdStockForm::~CProdStockForm() = default;

// The controls are made in reading order, left to right and row by row, with the buttons last.
// Qt's default Tab order is the order of construction, so moving a line here also moves its field
// in the Tab order.
void CProdStockForm::CreateControls()
{
    QWidget* page = &m_page;
    CQVMainServices& main = *m_page.m_pMainDlg;
    const QFont& font = main.PageFont();
    auto label = [page](const QString& text) {
        auto* l = new CSkinLabel(text, page);
        l->SetAlignRight(true);
        return l;
    };
    auto edit = [page, &font](int maxChars) {
        auto* e = new CSkinEdit(page);
        e->setFont(font);
        e->SetMaxChars(maxChars);
        return e;
    };
    // Decimals come from the main window's settings and differ between prices and counts. The
    // digit limit is 6 for prices, in step with the 999999.999999 ceiling of the grid's price
    // columns, and 10 for stock.
    auto number = [page, &font](int decimals, int digits) {
        auto* e = new CNumEdit(page);
        e->setFont(font);
        e->SetDecimals(decimals);
        e->SetIntDigits(digits);
        return e;
    };
    // Takes the place of a real field whose value must not be read. It holds only the mask text
    // and is disabled, so the real value stays in the field it stands in for.
    auto masked = [page]() {
        auto* e = new CSkinEdit(page);
        e->setText(PF::kMasked);
        e->setEnabled(false);
        return e;
    };
    auto dropButton = [page]() {
        auto* b = new CSkinBtn(page);
        b->SetBitmaps(QStringLiteral("\\Skin2\\droparrow_normal.bmp"), QStringLiteral("\\Skin2\\droparrow_on.bmp"),
                      QStringLiteral("\\Skin2\\droparrow_press.bmp"),
                      QStringLiteral("\\Skin2\\droparrow_disable.bmp"));
        // A helper of its field, not a field: Tab passes it by.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    const int price = main.m_nPriceDecimals;
    m_nameLabel = label(QStringLiteral("品名规格(必填)："));
    m_name = edit(300);
    m_codeLabel = label(QStringLiteral("货品代码："));
    m_code = edit(30);
    m_categoryLabel = label(QStringLiteral("货品类别："));
    m_category = edit(30);
    m_category->SetPromptText(PF::kCategoryPrompt);
    // Chosen from its tree, never typed into.
    m_category->setReadOnly(true);
    m_categoryDrop = dropButton();
    m_unitLabel = label(QStringLiteral("计量单位："));
    m_unit = edit(30);
    m_unit->SetPromptText(PF::kUnitPrompt);
    m_unitDrop = dropButton();
    m_inPriceLabel = label(QStringLiteral("进货价："));
    m_inPrice = number(price, 6);
    m_maskedInPrice = masked();
    m_wholesaleLabel = label(QStringLiteral("批发价："));
    m_wholesale = number(price, 6);
    m_priceLabel = label(QStringLiteral("零售价："));
    m_price = number(price, 6);
    m_stockLabel = label(QStringLiteral("当前库存数量："));
    m_stock = number(main.m_nCountDecimals, 10);
    m_maskedStock = masked();
    m_remarkLabel = label(QStringLiteral("备注："));
    m_remark = edit(1000);
    m_initLabel = label(QStringLiteral("初始库存数量："));
    m_initStock = new CSkinLabel(QStringLiteral("0"), page);
    m_initStock->setFont(font);
    m_save = new CSkinBtn(QStringLiteral("保存(&O)"), page);
    m_save->SetBitmaps(QStringLiteral("\\Skin2\\dialog\\btn_h_normal.bmp"), QStringLiteral("\\Skin2\\dialog\\btn_h_on.bmp"),
                       QStringLiteral("\\Skin2\\dialog\\btn_h_press.bmp"),
                       QStringLiteral("\\Skin2\\dialog\\btn_h_disable.bmp"));
    m_cancel = new CSkinBtn(QStringLiteral("取消(&C)"), page);
    m_cancel->SetBitmaps(QStringLiteral("\\Skin2\\btn\\btn_normal.bmp"), QStringLiteral("\\Skin2\\btn\\btn_on.bmp"),
                         QStringLiteral("\\Skin2\\btn\\btn_press.bmp"), QStringLiteral("\\Skin2\\btn\\btn_disable.bmp"));
    // StrongFocus lets Tab as well as the mouse reach both buttons. RunEnter depends on that,
    // because it acts on the button that has the focus.
    for (CSkinBtn* b : {m_save, m_cancel})
        b->setFocusPolicy(Qt::StrongFocus);

    connect(m_save, &QPushButton::clicked, this, &CProdStockForm::OnButtonSave);
    connect(m_cancel, &QPushButton::clicked, this, &CProdStockForm::OnButtonCancel);
    connect(m_categoryDrop, &QPushButton::clicked, this, &CProdStockForm::OnButtonCategoryDrop);
    connect(m_unitDrop, &QPushButton::clicked, this, &CProdStockForm::OnButtonUnitDrop);
    // textEdited reports only the user's typing, so filling the unit from a grid row does not
    // count as typing. The stock field below uses textChanged instead, which also fires on
    // setText, so filling the form runs OnCurrentStockChange too.
    connect(m_unit, &QLineEdit::textEdited, this, &CProdStockForm::OnUnitChange);
    connect(m_stock, &QLineEdit::textChanged, this, &CProdStockForm::OnCurrentStockChange);

    // Every control listed here sends its keys and focus changes through eventFilter first. A new
    // field needs an entry here, or Enter, Escape and the hiding of the tip will not work in it.
    for (QObject* o : {static_cast<QObject*>(m_name), static_cast<QObject*>(m_code),
                       static_cast<QObject*>(m_category), static_cast<QObject*>(m_categoryDrop),
                       static_cast<QObject*>(m_unit), static_cast<QObject*>(m_unitDrop),
                       static_cast<QObject*>(m_inPrice), static_cast<QObject*>(m_wholesale),
                       static_cast<QObject*>(m_price), static_cast<QObject*>(m_stock),
                       static_cast<QObject*>(m_remark), static_cast<QObject*>(m_save),
                       static_cast<QObject*>(m_cancel)})
        o->installEventFilter(this);
}

// Gives other classes access to a control by id without handing over ownership. The type is only
// QWidget, so a caller casts it, as ReplaceFormCategory does for the category, and an unknown id
// gives null.
QWidget* CProdStockForm::Field(int id) const
{
    switch (id) {
    case kIdName: return m_name;
    case kIdCode: return m_code;
    case kIdCategory: return m_category;
    case kIdUnit: return m_unit;
    case kIdPrice: return m_price;
    case kIdInPrice: return m_inPrice;
    case kIdWholesale: return m_wholesale;
    case kIdStock: return m_stock;
    case kIdInitStock: return m_initStock;
    case kIdRemark: return m_remark;
    case kIdMaskedInPrice: return m_maskedInPrice;
    case kIdMaskedStock: return m_maskedStock;
    case kIdCategoryDrop: return m_categoryDrop;
    case kIdUnitDrop: return m_unitDrop;
    case kIdSave: return m_save;
    case kIdCancel: return m_cancel;
    default: return nullptr;
    }
}

bool CProdStockForm::HasCodes() const { return m_page.m_pMainDlg->m_bIsProdCode != 0; }

// Sets positions only, in the page's coordinates; ShowControls decides what is visible. A hidden
// form keeps its old geometry. The right-hand edges 541 and 807 are shared by several rows, so a
// change to one row should be matched in the others.
void CProdStockForm::Layout(bool show)
{
    if (!show)
        return;
    for (int i = 0; i < 4; ++i) {
        CSkinLabel* labels[4] = {m_nameLabel, m_categoryLabel, m_wholesaleLabel, m_remarkLabel};
        Place(labels[i], kLabelLeft, kLabelLeft + kLabelWidth, kRowTop[i]);
    }
    // Row 1: the name, and the code beside it when codes are kept.
    if (HasCodes()) {
        Place(m_name, 110, 541, kRowTop[0]);
        Place(m_codeLabel, 556, 641, kRowTop[0]);
        Place(m_code, 641, 807, kRowTop[0]);
    } else {
        // Without codes the name takes the whole row, 110 to 807, and the code's label and field
        // shrink to no width, so they cannot cover it.
        Place(m_name, 110, 807, kRowTop[0]);
        Place(m_codeLabel, 556, 556, kRowTop[0]);
        Place(m_code, 641, 641, kRowTop[0]);
    }
    // Row 2: category and unit with their drop buttons, the purchase price
    // (masked without the right to see costs).
    Place(m_category, 110, 270, kRowTop[1]);
    Place(m_categoryDrop, 270, 288, kRowTop[1]);
    Place(m_unitLabel, 303, 363, kRowTop[1]);
    Place(m_unit, 363, 523, kRowTop[1]);
    Place(m_unitDrop, 523, 541, kRowTop[1]);
    Place(m_inPriceLabel, 556, 641, kRowTop[1]);
    // Both boxes start at 641 and exactly one of them reaches 807; the other gets no width.
    // ShowControls must test the same right, or the visible box would be the one without an area.
    const bool costs = m_page.m_pMainDlg->HasRight(PS::kRightCosts);
    Place(m_inPrice, 641, costs ? 807 : 641, kRowTop[1]);
    Place(m_maskedInPrice, 641, costs ? 641 : 807, kRowTop[1]);
    // Row 3: wholesale, retail, current stock.
    Place(m_wholesale, 110, 288, kRowTop[2]);
    Place(m_priceLabel, 315, 363, kRowTop[2]);
    Place(m_price, 363, 541, kRowTop[2]);
    Place(m_stockLabel, 556, 641, kRowTop[2]);
    Place(m_stock, 641, 807, kRowTop[2]);
    Place(m_maskedStock, 641, 641, kRowTop[2]);
    // Row 4: remark and the opening stock (the label sits 5 px lower).
    Place(m_remark, 110, 541, kRowTop[3]);
    Place(m_initLabel, 556, 641, kRowTop[3]);
    Place(m_initStock, 641, 807, kRowTop[3] + 5);
    // The buttons start 5 px under the last row: 191 + 24 + 5 = 220. Their height is whatever is
    // left down to kFormBottom, so moving the last row down makes them shorter.
    const int buttonTop = kRowTop[3] + kRowHeight + 5;
    Place(m_cancel, 747, 807, buttonTop, kFormBottom - buttonTop);
    Place(m_save, 677, 737, buttonTop, kFormBottom - buttonTop);
}

// Controls that depend on a setting or a right are left out of the list and handled after it,
// since showing them with the rest would reveal them to users who should not see them. A new
// control of that kind belongs below the loop.
void CProdStockForm::ShowControls(bool show)
{
    for (QWidget* w : {static_cast<QWidget*>(m_nameLabel), static_cast<QWidget*>(m_name),
                       static_cast<QWidget*>(m_categoryLabel), static_cast<QWidget*>(m_category),
                       static_cast<QWidget*>(m_categoryDrop), static_cast<QWidget*>(m_unitLabel),
                       static_cast<QWidget*>(m_unit), static_cast<QWidget*>(m_unitDrop),
                       static_cast<QWidget*>(m_inPriceLabel), static_cast<QWidget*>(m_wholesaleLabel),
                       static_cast<QWidget*>(m_wholesale), static_cast<QWidget*>(m_priceLabel),
                       static_cast<QWidget*>(m_price), static_cast<QWidget*>(m_stockLabel),
                       static_cast<QWidget*>(m_stock), static_cast<QWidget*>(m_remarkLabel),
                       static_cast<QWidget*>(m_remark), static_cast<QWidget*>(m_initLabel),
                       static_cast<QWidget*>(m_initStock), static_cast<QWidget*>(m_save),
                       static_cast<QWidget*>(m_cancel)})
        w->setVisible(show);
    m_codeLabel->setVisible(show && HasCodes());
    m_code->setVisible(show && HasCodes());
    // The hidden purchase price keeps its value for the save; the masked
    // stock is never more than a place holder.
    const bool costs = m_page.m_pMainDlg->HasRight(PS::kRightCosts);
    m_inPrice->setVisible(show && costs);
    m_maskedInPrice->setVisible(show && !costs);
    m_maskedStock->setVisible(false);
}

// ShowProductForm switches these off, so the list cannot be exported, imported, printed, filtered
// or deleted in bulk while a product is being entered. The select-all box is hidden as well as
// disabled. The grid stays active, so a click on another row can still load it into the form.
void CProdStockForm::EnableListActions(bool enable)
{
    for (QWidget* w : {static_cast<QWidget*>(m_page.m_export), static_cast<QWidget*>(m_page.m_import),
                       static_cast<QWidget*>(m_page.m_print), static_cast<QWidget*>(m_page.m_preview),
                       static_cast<QWidget*>(m_page.m_hideZero), static_cast<QWidget*>(m_page.m_batchDelete),
                       static_cast<QWidget*>(m_page.m_selectAll)})
        w->setEnabled(enable);
    m_page.m_selectAll->setVisible(enable);
}

void CProdStockForm::SelectName() { m_name->selectAll(); }

void CProdStockForm::OnButtonNewProduct()
{
    // With the form already on screen this only returns the cursor to the name. What has been
    // typed stays, and an edit in progress is not turned into a new product.
    if (m_page.m_bFormShown) {
        SelectName();
        m_name->setFocus();
        return;
    }
    // The mode and the id are set before the form is filled. Filling the stock field fires
    // OnCurrentStockChange, which would otherwise look up the product edited last and overwrite
    // the new product's opening stock.
    m_bNewProduct = true;
    m_page.m_bFormOpen = true;
    m_nEditProductID = 0;
    const CQVMainServices& main = *m_page.m_pMainDlg;
    // "All types" is an entry of the tree and not a category a product can have, so it is passed
    // on as empty.
    const QString category = m_page.m_strCurType == ProductNames::kAllTypes ? QString() : m_page.m_strCurType;
    const QString price = FormatDecimal(0, main.m_nPriceDecimals);
    const QString count = FormatDecimal(0, main.m_nCountDecimals);
    ShowProductForm(QString(), QString(), category, QString(), price, price, price, count, count, QString());
}

// All ten parameters are strings, so the compiler does not notice two that are swapped. The retail
// price comes before the purchase and wholesale prices, and the opening stock before the current
// stock.
void CProdStockForm::ShowProductForm(const QString& name, const QString& code, const QString& category,
                                     const QString& unit, const QString& price, const QString& inPrice,
                                     const QString& wholesale, const QString& initStock, const QString& curStock,
                                     const QString& remark)
{
    EnableListActions(false);
    m_name->setText(name);
    m_code->setText(code);
    m_price->setText(price);
    m_inPrice->setText(inPrice);
    m_wholesale->setText(wholesale);
    // The opening stock must be set before the current stock. Setting m_stock can run
    // OnCurrentStockChange, which writes m_initStock from the database, and the reverse order
    // would replace that result with the passed value.
    m_initStock->setText(initStock);
    m_stock->setText(curStock);
    m_remark->setText(remark);
    if (!category.isEmpty())
        m_category->setText(category);
    if (!unit.isEmpty())
        m_unit->setText(unit);
    // A form that is already shown is just refilled where it stands. Otherwise the page lays
    // itself out again from m_bFormOpen, which the callers have therefore set beforehand.
    if (!m_page.m_bFormShown)
        m_page.LayoutControls(m_page.m_bFormOpen);
    m_name->setFocus();
}

// A click on a data column opens the row's product, or starts a new one on a blank row. FillGrid
// keeps at least m_nPageRows rows, so blank ones are normal below a short list.
void CProdStockForm::OnGridCellClick(int col, int row)
{
    if (row < 1)
        return;
    CSpreadGrid* grid = m_page.m_grid;
    const CQVMainServices& main = *m_page.m_pMainDlg;
    // The range runs from the code to the big-client price and relies on the order of the Col
    // values. The row number, the tick box, the ID and the two button columns lie outside it, so
    // ticking a row does not open it.
    if (col >= CProdStockDlg::kColCode && col <= CProdStockDlg::kColBigClient) {
        // An empty cell converts to 0, so a row without a product falls to the branch for adding.
        const int id = SSGetText(grid, CProdStockDlg::kColId, row).toInt();
        if (id > 0) {
            SSSetActiveCell(grid, 0, row);
            // Without the edit right the click opens nothing and gives no hint, unlike the edit
            // button, which explains the refusal.
            if (main.HasRight(PS::kRightEdit)) {
                m_page.m_bFormOpen = true;
                m_bNewProduct = false;
                m_nEditProductID = id;
                OpenRow(row);
            }
        } else if (main.HasRight(PS::kRightAdd)) {
            OnButtonNewProduct();
        }
    }
    SelectName();
    // Repaints x 10 to 808 and y 80 to 254 shortly after the click has been handled. The page is
    // the timer's context object, so Qt drops the call if the page is destroyed within the 10 ms.
    QTimer::singleShot(10, &m_page, [page = &m_page] { page->update(kFormBand); });
}

void CProdStockForm::OnGridButtonClick(int col, int row)
{
    // Reacts to the edit column alone; a button released in another column ends here, as does a
    // header row.
    if (col != CProdStockDlg::kColEdit || row < 1)
        return;
    const int id = SSGetText(m_page.m_grid, CProdStockDlg::kColId, row).toInt();
    if (id <= 0)
        return;
    // A refusal opens nothing: a form without a product id would save the
    // row's values as a new product.
    if (!m_page.m_pMainDlg->HasRight(PS::kRightEdit)) {
        m_page.ShowGridHint(PF::kNoEditRight, col, row);
        return;
    }
    m_bNewProduct = false;
    m_page.m_bFormOpen = true;
    m_nEditProductID = id;
    OpenRow(row);
}

// Loads a row into the form from the grid's texts, without a query for the row. The callers must
// first set m_bNewProduct, m_nEditProductID and m_bFormOpen, which the fill relies on. The opening
// stock and remark come from columns the user never sees, so those must stay in kColumns and keep
// their fields.
void CProdStockForm::OpenRow(int row)
{
    CSpreadGrid* grid = m_page.m_grid;
    const CQVMainServices& main = *m_page.m_pMainDlg;
    const int price = main.m_nPriceDecimals;
    const int count = main.m_nCountDecimals;
    using P = CProdStockDlg;
    // Keeps the code as it was when the row was opened, separate from m_code, which the user may
    // change.
    m_strEditCode = SSGetText(grid, P::kColCode, row);
    ShowProductForm(SSGetText(grid, P::kColName, row), m_strEditCode, SSGetText(grid, P::kColType, row),
                    SSGetText(grid, P::kColUnit, row), GridNumber(grid, P::kColPrice, row, price),
                    GridNumber(grid, P::kColInPrice, row, price), GridNumber(grid, P::kColWholesale, row, price),
                    GridNumber(grid, P::kColInitStock, row, count), GridNumber(grid, P::kColStock, row, count),
                    SSGetText(grid, P::kColRemark, row));
    SSSetActiveCell(grid, 0, row);
    // Selecting the whole name lets the first key typed replace it.
    SelectName();
}

// Shows what the opening stock becomes when the current stock is changed. With an opening stock of
// 10, a stored stock of 7 and 9 entered, it shows 9 + 10 - 7 = 12. A new product has no stored
// figures to compare with, so its opening stock is left alone.
void CProdStockForm::OnCurrentStockChange()
{
    if (m_bNewProduct || m_nEditProductID <= 0)
        return;
    const CQVMainServices& main = *m_page.m_pMainDlg;
    // The figures are read again at each change instead of being taken from the label, which this
    // method overwrites; starting from the label would add the difference once more with every
    // key. If the product no longer exists, the label keeps its text.
    CppSQLite3Query q = CProductsBLL().GetProductsByID(m_page.m_pMainDlg->m_db, m_nEditProductID);
    if (q.eof())
        return;
    const double init = q.getFloatField(QStringLiteral("InitStock"), 0.0);
    const double stored = q.getFloatField(QStringLiteral("CurStock"), 0.0);
    // Ends the statement before the label is updated, so the shared connection has no open read
    // left from here.
    q.finalize();
    // The opening stock moves with the entered stock, as the save stores it.
    const double entered = StringToDouble(m_stock->text());
    m_initStock->setText(FormatDecimal(entered + init - stored, main.m_nCountDecimals));
}

// Called through the event queue after the category got the focus, so the focus may have moved on
// by the time it runs.
void CProdStockForm::OnCategorySetFocus()
{
    // Tabbed past before the tree could open: nothing to open.
    if (m_category->hasFocus())
        OnButtonCategoryDrop();
}

void CProdStockForm::OnButtonCategoryDrop()
{
    ProductDrops::OpenCategory(m_page.m_typeDrop, &m_page, m_page.m_pMainDlg, m_category);
}

void CProdStockForm::OnButtonUnitDrop()
{
    ProductDrops::OpenUnit(m_page.m_unitDrop, &m_page, m_page.m_pMainDlg, m_unit, QString());
}

void CProdStockForm::OnUnitChange()
{
    ProductDrops::UnitTyped(m_page.m_unitDrop, &m_page, m_page.m_pMainDlg, m_unit, PF::kUnitPrompt);
}

void CProdStockForm::OnUnitKillFocus() { ProductDrops::UnitFocusLeft(m_page.m_unitDrop, m_unit); }

void CProdStockForm::DestroyUnitDrop() { ProductDrops::DestroyUnit(m_page.m_unitDrop); }

// Carries out Enter for the control that has the focus and tells whether it did anything. The
// category and the two drop buttons have no action, so they give false.
bool CProdStockForm::RunEnter(QObject* focused)
{
    if (focused == m_save) {
        OnButtonSave();
        return true;
    }
    if (focused == m_cancel) {
        OnButtonCancel();
        return true;
    }
    // Enter in the unit field only picks from an open list and never saves, even when the list is
    // closed. A press meant to choose a unit therefore cannot store the product by accident.
    if (focused == m_unit) {
        if (m_page.m_unitDrop && m_page.m_unitDrop->isVisible())
            m_page.m_unitDrop->PickCurrent();
        return true;
    }
    for (QObject* field : {static_cast<QObject*>(m_name), static_cast<QObject*>(m_code),
                           static_cast<QObject*>(m_stock), static_cast<QObject*>(m_inPrice),
                           static_cast<QObject*>(m_price), static_cast<QObject*>(m_wholesale),
                           static_cast<QObject*>(m_remark)})
        if (focused == field) {
            OnButtonSave();
            return true;
        }
    return false;
}

// Returning true stops an event here; everything else goes on to the control. The focus events are
// only observed and must pass through, or the edits would miss their own focus handling.
bool CProdStockForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // The call is queued so that the list opens after Qt has finished the focus change, not in
        // the middle of it.
        if (watched == m_category && ProductDrops::CategoryOpensOnFocus(event))
            QMetaObject::invokeMethod(this, &CProdStockForm::OnCategorySetFocus, Qt::QueuedConnection);
        break;
    case QEvent::FocusOut:
        if (watched == m_unit)
            OnUnitKillFocus();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        m_page.HideTip();
        // Enter is consumed whatever RunEnter returns, so it does not travel on to the page from a
        // control that has no action for it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunEnter(watched);
            return true;
        }
        // Escape is swallowed too. An unhandled key would go on to the parent widget, so neither
        // the form nor the page reacts to it from these fields.
        if (key == Qt::Key_Escape)
            return true;
        // The arrows move through the unit list only while it is open, with true meaning down; the
        // focus stays in the field, so typing can go on. With the list closed they reach the edit
        // as usual.
        if (watched == m_unit && (key == Qt::Key_Up || key == Qt::Key_Down) && m_page.m_unitDrop &&
            m_page.m_unitDrop->isVisible()) {
            m_page.m_unitDrop->MoveSelection(key == Qt::Key_Down);
            return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
