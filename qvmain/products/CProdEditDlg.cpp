/*
 * Builds the product entry panel and keeps its fields, its grid and its stock figures in step.
 * ShowProductInfo fills the fields, stores the product id and rebuilds the grid; from then on
 * signals carry the work. A changed style type reloads the grid, the grid's total goes into the
 * current stock field, and a change of that field recalculates the initial stock from the stored
 * row. These steps share m_productId, where 0 stands for a new product, so it has to be set before
 * the grid is rebuilt. Keys, wheel turns and focus changes of the fields pass through eventFilter,
 * which hands them to an open list, a button or the save action.
 */
#include "CProdEditDlg.h"

#include "CProdSkuGrid.h"
#include "CProdTypeDropDlg.h"
#include "CUnitDropDlg.h"
#include "ProdEditNames.h"
#include "ProductDrops.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CIdNameData.h>
#include <CNameListDlg.h>
#include <CNumEdit.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <C_Grid.h>
#include <SkinColor.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace PE = ProdEditNames;

namespace {
// Asked of HasRight for grid editing and for changing a stored product; the fields of a new
// product open without it.
const QString kEditRight = QStringLiteral("1002");
}  // namespace

CProdEditDlg::CProdEditDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
{
    // The controls must exist before the first resize, because LayoutControls uses them without
    // null checks.
    CreateControls();
    hide();
}

CNameListDlg* CProdEditDlg::StyleList() const { return m_styleList; }

CProdEditDlg::~CProdEditDlg()
{
    // A list that was never opened is a null pointer, which delete accepts. Deleting a child also
    // takes it out of the panel's child list, so the QWidget destructor does not delete it again.
    // A style list already given to deleteLater is no longer in m_styleList, but it is still a
    // child and goes with the panel.
    m_tip->HideTooltip();
    delete m_typeDrop;
    delete m_unitDropDlg;
    delete m_styleList;
}

void CProdEditDlg::CreateControls()
{
    const QFont& font = m_main.PageFont();
    auto label = [this](const QString& text) {
        auto* l = new CSkinLabel(text, this);
        l->SetAlignRight(true);
        return l;
    };
    // The event filter installed here is what makes Enter, Esc, the arrows and the focus handling
    // work; a field made without it would miss all of them.
    auto edit = [this, &font](const char* id, int maxChars) {
        auto* e = new CSkinEdit(this);
        e->setObjectName(QString::fromLatin1(id));
        e->setFont(font);
        e->SetMaxChars(maxChars);
        e->installEventFilter(this);
        return e;
    };
    auto number = [this, &font](const char* id, int decimals, int digits) {
        auto* e = new CNumEdit(this);
        e->setObjectName(QString::fromLatin1(id));
        e->setFont(font);
        e->SetDecimals(decimals);
        e->SetIntDigits(digits);
        e->installEventFilter(this);
        return e;
    };
    // Without focus of its own, a click on the arrow leaves the focus in the field. Otherwise each
    // click would run the field's focus-out handling, which for the style type drops the list. No
    // event filter is needed here either.
    auto dropButton = [this](const char* id) {
        auto* b = new CSkinBtn(this);
        b->setObjectName(QString::fromLatin1(id));
        b->SetBitmaps(QStringLiteral("\\Skin2\\droparrow_normal.bmp"), QStringLiteral("\\Skin2\\droparrow_on.bmp"),
                      QStringLiteral("\\Skin2\\droparrow_press.bmp"),
                      QStringLiteral("\\Skin2\\droparrow_disable.bmp"));
        // A helper of its field, not a field: Tab passes it by.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto button = [this](const QString& text, const char* id, const QString& kind) {
        auto* b = new CSkinBtn(text, this);
        b->setObjectName(QString::fromLatin1(id));
        b->SetBitmaps(QStringLiteral("\\Skin2\\btn\\%1_normal.bmp").arg(kind),
                      QStringLiteral("\\Skin2\\btn\\%1_on.bmp").arg(kind),
                      QStringLiteral("\\Skin2\\btn\\%1_press.bmp").arg(kind),
                      QStringLiteral("\\Skin2\\btn\\%1_disable.bmp").arg(kind));
        b->setFocusPolicy(Qt::StrongFocus);
        b->installEventFilter(this);
        return b;
    };
    // Read once, when the controls are made; a later change of these settings does not reach the
    // number fields already built.
    const int price = m_main.m_nPriceDecimals;
    const int count = m_main.m_nCountDecimals;
    m_nameLabel = label(QStringLiteral("品名规格(必填)："));
    m_codeLabel = label(QStringLiteral("货品代码："));
    m_categoryLabel = label(QStringLiteral("货品类别："));
    m_unitLabel = label(QStringLiteral("计量单位："));
    m_inPriceLabel = label(QStringLiteral("进货价："));
    m_wholesaleLabel = label(QStringLiteral("批发价："));
    m_priceLabel = label(QStringLiteral("零售价："));
    m_curStockLabel = label(QStringLiteral("当前库存数："));
    m_initStockLabel = label(QStringLiteral("初始库存数："));
    m_styleLabel = label(QStringLiteral("款型："));
    m_remarkLabel = label(QStringLiteral("备注："));
    m_minLabel = label(QStringLiteral("最低库存："));
    m_maxLabel = label(QStringLiteral("最高库存："));
    // The stock limits are filled by ShowProductInfo but stay hidden, which is why LayoutControls
    // gives them no place.
    m_minLabel->hide();
    m_maxLabel->hide();

    m_name = edit("ctl_2387", 300);
    m_name->setCursorPosition(0);
    m_code = edit("ctl_2395", 30);
    m_category = edit("ctl_1865", 30);
    // The text comes from the category tree, not from typing. The field still takes the focus, and
    // that opens the tree.
    m_category->setReadOnly(true);
    m_category->SetPromptText(PE::kCategoryPrompt);
    m_categoryDrop = dropButton("ctl_2417");
    m_unit = edit("ctl_1557", 30);
    m_unit->SetPromptText(PE::kUnitPrompt);
    m_unitDrop = dropButton("ctl_2079");
    m_inPrice = number("ctl_2397", price, 6);
    m_wholesale = number("ctl_2389", price, 6);
    m_price = number("ctl_2393", price, 6);
    m_curStock = number("ctl_2398", count, 10);
    m_curStockText = new CSkinLabel(QString(), this);
    m_curStockText->setObjectName(QStringLiteral("ctl_1530"));
    m_curStockText->SetFont(font);
    m_initStock = new CSkinLabel(QString(), this);
    m_initStock->setObjectName(QStringLiteral("ctl_2399"));
    m_initStock->SetFont(font);
    m_minStock = number("ctl_2394", count, 10);
    m_maxStock = number("ctl_2390", count, 10);
    m_minStock->hide();
    m_maxStock->hide();
    m_style = edit("ctl_2391", 30);
    m_styleDrop = dropButton("ctl_2081");
    m_remark = edit("ctl_2396", 1000);

    // Made before the signals are connected below, since the slots for the style type and the
    // totals use the grid at once.
    m_grid = new CProdSkuGrid(m_main, this);
    m_addSize = button(QStringLiteral("增加尺码列(&A)"), "ctl_2421", QStringLiteral("btn"));
    m_delSize = button(QStringLiteral("删除尺码列(&D)"), "ctl_1193", QStringLiteral("btn"));
    m_save = button(QStringLiteral("保存(&O)"), "ctl_2080", QStringLiteral("btns"));
    m_cancel = button(QStringLiteral("取消(&C)"), "ctl_1890", QStringLiteral("btn"));

    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);
    m_grid->SetTip(m_tip);
    m_grid->SetAnchors(m_style, m_addSize, m_delSize);
    m_grid->SetEditAllowed(m_main.HasRight(kEditRight));

    connect(m_save, &QPushButton::clicked, this, &CProdEditDlg::OnButtonSave);
    connect(m_cancel, &QPushButton::clicked, this, &CProdEditDlg::OnButtonCancel);
    connect(m_addSize, &QPushButton::clicked, m_grid, &CProdSkuGrid::OnButtonAddSize);
    connect(m_delSize, &QPushButton::clicked, m_grid, &CProdSkuGrid::OnButtonDeleteSize);
    connect(m_categoryDrop, &QPushButton::clicked, this, &CProdEditDlg::OnButtonCategoryDrop);
    connect(m_unitDrop, &QPushButton::clicked, this, &CProdEditDlg::OnButtonUnitDrop);
    connect(m_styleDrop, &QPushButton::clicked, this, &CProdEditDlg::OnButtonStyleDrop);
    // textEdited fires for typing only, textChanged also for texts set by code. So the unit and
    // style lists open only while the operator types, whereas the grid and the initial stock
    // follow a loaded value too.
    connect(m_unit, &QLineEdit::textEdited, this, &CProdEditDlg::OnUnitChange);
    connect(m_style, &QLineEdit::textChanged, this, &CProdEditDlg::OnStyleTypeChange);
    connect(m_style, &QLineEdit::textEdited, this, &CProdEditDlg::OnStyleTyped);
    connect(m_curStock, &QLineEdit::textChanged, this, &CProdEditDlg::OnCurStockChange);
    connect(m_grid, &CProdSkuGrid::TotalChanged, this, &CProdEditDlg::OnGridTotal);
    // Both stock displays share one place and start out visible, so one of them has to be hidden
    // before the panel is first shown.
    SetStockFieldMode(false);
}

void CProdEditDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), SkinColor::ToQColor(kBackColor));
}

void CProdEditDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        LayoutControls();
}

void CProdEditDlg::LayoutControls()
{
    m_grid->HideColourList();
    const int h = kRowHeight;
    auto put = [h](QWidget* w, int x1, int x2, int y) { w->setGeometry(x1, y, x2 - x1, h); };
    // Read again at each layout. Without product codes the two code controls are hidden and the
    // name field takes over their width, ending at 810 instead of 550.
    const bool codes = m_main.m_bIsProdCode;
    put(m_nameLabel, 10, 110, 4);
    put(m_name, 110, codes ? 550 : 810, 4);
    put(m_codeLabel, 550, 630, 4);
    put(m_code, 630, 810, 4);
    m_codeLabel->setVisible(codes);
    m_code->setVisible(codes);
    put(m_categoryLabel, 10, 110, 33);
    put(m_category, 110, 272, 33);
    put(m_categoryDrop, 272, 290, 33);
    put(m_unitLabel, 290, 370, 33);
    put(m_unit, 370, 532, 33);
    put(m_unitDrop, 532, 550, 33);
    put(m_inPriceLabel, 550, 630, 33);
    put(m_inPrice, 630, 810, 33);
    put(m_wholesaleLabel, 10, 110, 62);
    put(m_wholesale, 110, 290, 62);
    put(m_priceLabel, 290, 370, 62);
    put(m_price, 370, 550, 62);
    put(m_curStockLabel, 550, 630, 62);
    put(m_curStock, 630, 810, 62);
    // Sits 5 pixels lower than the edit field it replaces, as the initial stock label does in the
    // next row.
    put(m_curStockText, 630, 810, 67);
    put(m_styleLabel, 10, 110, 91);
    put(m_style, 110, 272, 91);
    put(m_styleDrop, 272, 290, 91);
    put(m_remarkLabel, 290, 370, 91);
    put(m_remark, 370, 550, 91);
    put(m_initStockLabel, 550, 630, 91);
    put(m_initStock, 630, 810, 96);
    // The grid gets what is left between the field rows and the button row. A height of 400 gives
    // 400 - 31 - 120 = 249, so it ends at 369 and the buttons start at 373. The lower bound of 0
    // keeps a very low panel from asking for a negative height.
    m_grid->setGeometry(0, kGridTop, width(), std::max(0, height() - 31 - kGridTop));
    const int y = height() - 2 - 25;
    // The buttons are placed from the right edge leftwards, 10 pixels apart. At a width of 820
    // they start at 752 (cancel), 682 (save), 587 (delete size) and 492 (add size).
    int x = width() - 8 - 60;
    m_cancel->setGeometry(x, y, 60, 25);
    x -= 10 + 60;
    m_save->setGeometry(x, y, 60, 25);
    x -= 10 + 85;
    m_delSize->setGeometry(x, y, 85, 25);
    x -= 10 + 85;
    m_addSize->setGeometry(x, y, 85, 25);
}

void CProdEditDlg::mousePressEvent(QMouseEvent* event)
{
    // Reached by a press on the bare panel or on a child that ignores the press, such as a plain
    // label.
    HidePopups();
    QWidget::mousePressEvent(event);
}

void CProdEditDlg::keyPressEvent(QKeyEvent* event)
{
    // The panel never closes on Esc; Enter elsewhere does nothing.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the key keeps it from travelling on to the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString CProdEditDlg::StyleText() const
{
    QString text = m_style->text();
    // Changes the local copy in place; the text in the field stays as typed. Style checks go
    // through this form, so a text that is empty after the call counts as no style type.
    CSysBLL::GetSafeString(text);
    return text;
}

void CProdEditDlg::ShowProductInfo(int productId, const QString& name, const QString& code, const QString& category,
                                   const QString& unit, const QString& price, const QString& inPrice,
                                   const QString& wholesale, const QString& initStock, const QString& curStock,
                                   const QString& remark, const QString& styleType, const QString& minStock,
                                   const QString& maxStock)
{
    m_name->SetText(name);
    m_code->SetText(code);
    m_category->SetText(category);
    m_unit->SetText(unit);
    m_price->SetValueText(price);
    m_inPrice->SetValueText(inPrice);
    m_wholesale->SetValueText(wholesale);
    m_initStock->setText(initStock);
    m_curStockText->setText(curStock);
    m_curStock->SetValueText(curStock);
    m_remark->SetText(remark);
    m_minStock->SetValueText(minStock);
    m_maxStock->SetValueText(maxStock);
    m_style->SetText(styleType);
    // RebuildGrid below passes this id to the grid, so it must be set by then.
    m_productId = productId;

    // A stored product that has a style type keeps it. A stored product without one may still be
    // given one, and CarryStockIntoGrid then moves its stock into the grid. A new product (id 0)
    // is free to choose.
    const bool keepsStyle = productId > 0 && !StyleText().isEmpty();
    m_style->setEnabled(!keepsStyle);
    m_styleDrop->setEnabled(!keepsStyle);
    SetStockFieldMode(!StyleText().isEmpty());
    RebuildGrid();

    // Without the right, only a new product can be edited: id 0 enables the fields, id 7 disables
    // them. With the right, a stored product leaves the enabled states as they are, including the
    // style lock set above.
    if (!m_main.HasRight(kEditRight))
        EnableEditing(productId == 0);
    else if (m_productId == 0)
        EnableEditing(true);
}

void CProdEditDlg::SetStockFieldMode(bool styled)
{
    // Exactly one of the two is visible. The hidden edit field goes on holding the total, because
    // its textChanged signal drives the initial stock.
    m_curStockText->setVisible(styled);
    m_curStock->setVisible(!styled);
    m_curStock->setReadOnly(styled);
}

void CProdEditDlg::RebuildGrid()
{
    // The order matters: LoadStyleGrid takes no arguments, so the style type and the product id
    // have to be in the grid before it runs.
    m_grid->InitSkuGrid();
    m_grid->SetStyleType(m_style->text());
    m_grid->SetProductId(m_productId);
    m_grid->SetEditAllowed(m_main.HasRight(kEditRight));
    m_grid->SetLoading(true);
    m_grid->LoadStyleGrid();
    m_grid->SetLoading(false);
    m_grid->RefreshReadOnly();
}

void CProdEditDlg::EnableEditing(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_code, m_category, m_unit, m_inPrice, m_wholesale,
                                                      m_price, m_curStock, m_remark, m_minStock, m_maxStock,
                                                      m_curStockText, m_initStock, m_categoryDrop, m_unitDrop,
                                                      m_addSize, m_delSize, m_save})
        w->setEnabled(enable);
    // An existing product keeps the style type it has.
    const bool styleFree = enable && !(m_productId > 0 && !StyleText().isEmpty());
    // Set after the loop and apart from it, so that enabling the panel does not unlock the style
    // type of a stored product.
    m_style->setEnabled(styleFree);
    m_styleDrop->setEnabled(styleFree);
}

void CProdEditDlg::FocusProductName()
{
    // The whole name is selected, so the first key typed replaces it.
    m_name->setSelection(0, int(m_name->text().size()));
    m_name->setFocus();
}

void CProdEditDlg::HidePopups()
{
    // The lists are made on first use, so either pointer may still be null here.
    if (m_unitDropDlg)
        m_unitDropDlg->HidePopup();
    if (m_styleList)
        m_styleList->HidePopup();
    m_grid->HideColourList();
    m_tip->HideTooltip();
}

// --- style type ---------------------------------------------------------------

void CProdEditDlg::ShowStyleList(const QString& key)
{
    QList<CIdNameData> items;
    QString error;
    CppSQLite3Query q = CClothingBLL().QueryStyleTypeList(m_main.m_db, key, 0, error);
    for (; !q.eof(); q.nextRow()) {
        CIdNameData item;
        item.m_nID = q.getIntField(QStringLiteral("ID"));
        item.m_strName = q.getStringField(QStringLiteral("STName"));
        items.push_back(item);
    }
    // Made on demand, and again after OnStyleKillFocus has dropped it.
    if (!m_styleList) {
        m_styleList = new CNameListDlg(this, &m_main);
        connect(m_styleList, &CNameListDlg::NameChosen, this, [this](QWidget*) { OnStyleChosen(); });
    }
    // No match closes the list, so a list from an earlier key does not stay open under a text it
    // no longer fits.
    if (items.isEmpty()) {
        m_styleList->HidePopup();
        return;
    }
    m_styleList->SetItems(items, 0);
    m_styleList->ShowBelow(m_style);
    // The focus goes back to the field so that typing continues while the list is open; the arrows
    // and Enter reach the list through eventFilter.
    m_style->setFocus();
}

void CProdEditDlg::OnButtonStyleDrop() { ShowStyleList(QString()); }

void CProdEditDlg::OnStyleTyped()
{
    // The list follows what the operator types, not texts set by a load.
    ShowStyleList(StyleText());
}

void CProdEditDlg::OnStyleTypeChange()
{
    // Runs at each change of the text, so while a name is being typed the grid is reloaded for
    // each partial name as well.
    const QString style = StyleText();
    SetStockFieldMode(!style.isEmpty());
    m_grid->SetStyleType(style);
    m_grid->SetProductId(m_productId);
    m_grid->SetLoading(true);
    m_grid->LoadStyleGrid();
    m_grid->SetLoading(false);
    m_grid->RefreshReadOnly();
    // Has to follow the load, which would otherwise replace the quantity put in here.
    CarryStockIntoGrid();
}

void CProdEditDlg::CarryStockIntoGrid()
{
    // A new product has no stored stock to carry over.
    if (m_productId <= 0)
        return;
    CppSQLite3Query q = CProductsBLL().GetProductsByID(m_main.m_db, m_productId);
    if (q.eof())
        return;
    const QString stored = q.getStringField(QStringLiteral("StyleType"));
    const QString current = StyleText();
    // Goes on only when the stored product has no style type and the field now holds one. With
    // nothing stored, "Shirt" in the field and a CurStock of 12, the first size column of row 1
    // gets 12. The stored figure is used, not the one on the panel, so repeating this at each
    // typed letter gives the same 12.
    if (!stored.isEmpty() || stored == current)
        return;
    m_grid->PutQuantity(1, CProdSkuGrid::kFirstSizeCol, m_main.FormatCount(q.getFloatField(QStringLiteral("CurStock"))));
}

void CProdEditDlg::OnStyleChosen()
{
    // Hidden before the focus moves: if the style field has the focus, the next line runs
    // OnStyleKillFocus, which clears m_styleList. Do not use the list after that.
    if (m_styleList)
        m_styleList->HidePopup();
    m_remark->setFocus();
    // textChanged stays silent when the chosen name equals the text already in the field, so the
    // reload is also called directly.
    OnStyleTypeChange();
    m_grid->Grid()->Cell(1, CProdSkuGrid::kColColour).SetFocus();
    m_grid->Grid()->Refresh();
}

void CProdEditDlg::OnStyleKillFocus()
{
    m_tip->HideTooltip();
    if (!m_styleList)
        return;
    // While the focus is in the list or in one of its children, the operator is still choosing and
    // the list must live. With no focus widget at all, as when another application becomes active,
    // the list goes.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == m_styleList || m_styleList->isAncestorOf(focus)))
        return;
    m_styleList->HidePopup();
    // Deleted later, not at once, because this can run inside the list's own NameChosen signal, by
    // way of OnStyleChosen moving the focus.
    m_styleList->deleteLater();
    m_styleList = nullptr;
}

// --- stock ---------------------------------------------------------------------

void CProdEditDlg::OnGridTotal(const QString& total)
{
    // The edit field is set although it is hidden in this mode: its change runs OnCurStockChange,
    // which brings the initial stock into line with the new total.
    m_curStock->SetValueText(total);
    m_curStockText->setText(total);
}

void CProdEditDlg::OnCurStockChange()
{
    const QString entered = m_curStock->text();
    CppSQLite3Query q = CProductsBLL().GetProductsByID(m_main.m_db, m_productId);
    // A new product, or one no longer stored, has no movements yet, so its initial stock is simply
    // what was entered.
    if (m_productId <= 0 || q.eof()) {
        m_initStock->setText(entered);
        return;
    }
    const double init = q.getFloatField(QStringLiteral("InitStock"));
    const double cur = q.getFloatField(QStringLiteral("CurStock"));
    // Moves the initial stock by the same amount as the current stock, so the difference made by
    // past movements stays. With 10 initial and 8 current stored, entering 12 gives 10 + (12 - 8)
    // = 14. An empty field counts as 0 and gives 2.
    m_initStock->setText(m_main.FormatCount(init + (entered.toDouble() - cur)));
}

// --- category and unit ---------------------------------------------------------

void CProdEditDlg::OnCategorySetFocus()
{
    // Tabbed past before the tree could open: nothing to open.
    if (m_category->hasFocus())
        OnButtonCategoryDrop();
}

void CProdEditDlg::OnButtonCategoryDrop()
{
    // Shared by the arrow button and the focus path, so both open the same tree for the field.
    ProductDrops::OpenCategory(m_typeDrop, this, &m_main, m_category);
}

void CProdEditDlg::OnButtonUnitDrop() { ProductDrops::OpenUnit(m_unitDropDlg, this, &m_main, m_unit, QString()); }

void CProdEditDlg::OnUnitChange() { ProductDrops::UnitTyped(m_unitDropDlg, this, &m_main, m_unit, PE::kUnitPrompt); }

void CProdEditDlg::OnUnitKillFocus() { ProductDrops::UnitFocusLeft(m_unitDropDlg, m_unit); }

// --- keyboard ------------------------------------------------------------------

bool CProdEditDlg::RunEnter(QObject* focused)
{
    if (focused == m_cancel) {
        OnButtonCancel();
        return true;
    }
    if (focused == m_addSize) {
        m_grid->OnButtonAddSize();
        return true;
    }
    if (focused == m_delSize) {
        m_grid->OnButtonDeleteSize();
        return true;
    }
    // Tested before the save list below, which also contains the style field: with the list open,
    // Enter takes the selected name and saves only when pressed again.
    if (focused == m_style && m_styleList && m_styleList->isVisible()) {
        m_styleList->CommitSelection();
        return true;
    }
    for (QObject* o : std::initializer_list<QObject*>{m_save, m_name, m_code, m_category, m_unit, m_inPrice, m_price,
                                                      m_wholesale, m_curStock, m_remark, m_style})
        if (focused == o) {
            OnButtonSave();
            return true;
        }
    // Enter is used up even on a control without an action, so it does not go on to the default
    // handling.
    return true;
}

bool CProdEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Queued, so the tree opens after the focus change is complete; OnCategorySetFocus then
        // checks that the field still has the focus.
        if (watched == m_category && ProductDrops::CategoryOpensOnFocus(event))
            QMetaObject::invokeMethod(this, &CProdEditDlg::OnCategorySetFocus, Qt::QueuedConnection);
        else if (watched == m_style)
            m_grid->RefreshReadOnly();
        break;
    case QEvent::FocusOut:
        if (watched == m_unit)
            OnUnitKillFocus();
        else if (watched == m_style)
            OnStyleKillFocus();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape)
            return true;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return RunEnter(watched);
        const bool down = key == Qt::Key_Down;
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            // The arrows move the selection inside the open list while the focus stays in the
            // field. With no list open they keep their normal effect.
            if (watched == m_style && m_styleList && m_styleList->isVisible()) {
                m_styleList->MoveSelection(down, false);
                return true;
            }
            if (watched == m_unit && m_unitDropDlg && m_unitDropDlg->isVisible()) {
                m_unitDropDlg->MoveSelection(down);
                return true;
            }
        }
        break;
    }
    case QEvent::Wheel:
        if (watched == m_style && m_styleList && m_styleList->isVisible()) {
            // The first wheel turn only moves the focus into the list, so that later turns can go
            // there. OnStyleKillFocus sees the focus inside the list and keeps it.
            m_styleList->setFocus();
            return true;
        }
        if (watched == m_unit && m_unitDropDlg && m_unitDropDlg->isVisible()) {
            m_unitDropDlg->setFocus();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CProdEditDlg::ShowFieldTip(QWidget* field, const QString& text)
{
    // The balloon points 10 pixels in from the left and 10 above the lower edge, at (10, 14) in a
    // field 24 high, given in screen coordinates.
    m_tip->ShowHelpTooltip(field->mapToGlobal(QPoint(10, field->height() - 10)), text);
}

bool CProdEditDlg::Refuse(QWidget* field, const QString& text)
{
    // The focus first: the balloon hides when its window takes input.
    field->setFocus();
    // Leaving the style field also hides the balloon, through OnStyleKillFocus, so a tip shown
    // before the focus moved could vanish at once.
    ShowFieldTip(field, text);
    // The constant false lets a failed check show its tip and return the refusal in one statement.
    return false;
}
