// The products and stock page of the clothing mode: its controls, the
// layout of the two views, the commands it routes to the list panel and
// the keys.
#include "CClothProdStockDlg.h"
#include <SysSettings.h>

#include "CProdEditDlg.h"
#include "CProdTypePanelDlg.h"
#include "ClothProdNames.h"
#include "ProdStockNames.h"
#include "ProductListOutput.h"

#include <CGrapChexBox.h>
#include <CProductMultiSelDlg.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <NumberText.h>

#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTimer>

namespace PS = ProdStockNames;

namespace {
// These are both the links' captions and the names handed to OpenFunction, so a change of wording
// also changes which function is asked for.
const QString kStyleSizeData = QStringLiteral("款码资料");
const QString kColorData = QStringLiteral("颜色资料");
}  // namespace

CClothProdStockDlg::CClothProdStockDlg(CQVMainServices& main, QWidget* parent)
    : CChildPageDlg(parent), m_pMainDlg(&main)
{
    setFocusPolicy(Qt::StrongFocus);
    // The page has to open even when the setting cannot be read; it then lists products without
    // stock too.
    try {
        m_bHideZero = SysSettings::ReadInt(main.m_db, SysSettings::kHideZeroStock) > 0;
    } catch (const CppSQLite3Exception&) {
        m_bHideZero = false;
    }
    CreateControls();
    // The button names what a click will do, not the present state: while zero stock is hidden it
    // offers to show everything.
    m_top.hideZero->setText(m_bHideZero ? PS::kShowAllText : PS::kHideZeroText);
    // Both views are made once and kept; the layout shows one of them.
    m_panel = new CProdTypePanelDlg(main, this);
    m_panel->hide();
    m_edit = new CProdEditDlg(main, this);
    m_edit->hide();
    connect(m_panel, &CProdTypePanelDlg::OpenRequested, this, &CClothProdStockDlg::OnEditProduct);
    connect(m_edit, &CProdEditDlg::EditFinished, this, &CClothProdStockDlg::OnEditFinished);
    resize(900, 560);
    // Needs both views, since it shows one and hides the other; the resize above sends no event
    // while the page is hidden.
    LayoutControls(m_bEditMode);
}

CClothProdStockDlg::~CClothProdStockDlg()
{
    // An open popup of the form must not be left on screen once the page is gone.
    if (m_edit)
        m_edit->HidePopups();
}

void CClothProdStockDlg::CreateControls()
{
    m_top.Create(this, m_pMainDlg->PageFont());
    // Makes either half of a bottom entry: with an icon name a picture button that looks the same
    // in its four states, without one a text link.
    auto link = [this](const QString& text, const QString& icon) {
        auto* b = new CSkinBtn(text, this);
        b->setFocusPolicy(Qt::StrongFocus);
        if (icon.isEmpty()) {
            ProductsPageBar::MakeLink(b);
        } else {
            const QString picture = QStringLiteral("\\Skin2\\FunIcon\\") + icon;
            b->SetBitmaps(picture, picture, picture, picture);
        }
        return b;
    };
    m_styleIcon = link(QString(), QStringLiteral("km_mini.bmp"));
    m_styleLink = link(kStyleSizeData, QString());
    m_colorIcon = link(QString(), QStringLiteral("color_mini.bmp"));
    m_colorLink = link(kColorData, QString());

    const ProductsPageBar& t = m_top;
    connect(t.find, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonFind);
    connect(t.add, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonNewProduct);
    connect(t.import, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonImport);
    connect(t.exportButton, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonExport);
    connect(t.print, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonPrint);
    connect(t.preview, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonPreview);
    connect(t.hideZero, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonHideZeroStock);
    connect(t.batchDelete, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonBatchDelete);
    connect(t.selectAll, &QPushButton::clicked, this, &CClothProdStockDlg::OnCheckSelectAll);
    connect(t.dropArrow, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonDropList);
    for (CSkinBtn* b : {t.reportIcon, t.reportLink})
        connect(b, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonStockReport);
    for (CSkinBtn* b : {m_styleIcon, m_styleLink})
        connect(b, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonStyleSizeData);
    for (CSkinBtn* b : {m_colorIcon, m_colorLink})
        connect(b, &QPushButton::clicked, this, &CClothProdStockDlg::OnButtonColorData);
    // textEdited reports the user's typing and not setText, so text the program writes into the
    // edit opens no suggestions.
    connect(t.search, &QLineEdit::textEdited, this, &CClothProdStockDlg::OnSearchChange);

    // The page routes the keys of its own controls before they act on them.
    QList<QWidget*> keyed = t.KeyControls();
    // The filter sees just the controls in this list. OnSearchKillFocus depends on it too, because
    // it is called from eventFilter.
    keyed << m_styleIcon << m_styleLink << m_colorIcon << m_colorLink;
    for (QWidget* w : keyed)
        w->installEventFilter(this);
}

QRect CClothProdStockDlg::WorkArea() const
{
    // QRect built from two points includes the second. At a height of 560 the area ends in row
    // 503, and the bottom links start at 513.
    return QRect(QPoint(0, kWorkTop), QPoint(width() - 1, height() - 57));
}

// Places everything for the list or the form and makes m_bFormShown match. The view that leaves is
// disabled and hidden before the other is shown, so the two never overlap on screen.
void CClothProdStockDlg::LayoutControls(bool formView)
{
    const int W = width();
    const int H = height();
    const CQVMainServices& main = *m_pMainDlg;
    m_top.LayoutTop(W);
    // The rights are asked again on every layout: the operator may change.
    m_top.LayoutTools(main, true);

    const QRect work = WorkArea();
    m_bFormShown = formView;
    if (formView) {
        m_edit->setGeometry(work);
        m_panel->setEnabled(false);
        m_panel->hide();
        m_edit->setEnabled(true);
        m_edit->show();
    } else {
        m_edit->setEnabled(false);
        m_edit->hide();
        m_panel->setGeometry(work);
        m_panel->setEnabled(true);
        m_panel->show();
    }

    const int top = H - 47;
    // Without the report right its icon and link are hidden but the others do not move up: the
    // style entry stays at 145.
    const bool report = main.HasRight(PS::kRightReport);
    m_top.reportIcon->setGeometry(10, top, 35, 35);
    m_top.reportLink->setGeometry(55, top, 80, 35);
    m_top.reportIcon->setVisible(report);
    m_top.reportLink->setVisible(report);
    m_styleIcon->setGeometry(145, top, 35, 35);
    m_styleLink->setGeometry(190, top, 57, 35);
    m_colorIcon->setGeometry(257, top, 35, 35);
    m_colorLink->setGeometry(302, top, 57, 35);
    update();
}

// Locks the list's commands while the form is open. The button for a new product is not among
// them, which is why OnButtonNewProduct also copes with a form already shown. 全选 is hidden as
// well, not just disabled.
void CClothProdStockDlg::EnableControls(bool enable)
{
    const ProductsPageBar& t = m_top;
    for (QWidget* w : {static_cast<QWidget*>(t.search), static_cast<QWidget*>(t.dropArrow),
                       static_cast<QWidget*>(t.find), static_cast<QWidget*>(t.exportButton),
                       static_cast<QWidget*>(t.import), static_cast<QWidget*>(t.print),
                       static_cast<QWidget*>(t.preview), static_cast<QWidget*>(t.hideZero),
                       static_cast<QWidget*>(t.batchDelete), static_cast<QWidget*>(t.selectAll)})
        w->setEnabled(enable);
    t.selectAll->setVisible(enable);
}

void CClothProdStockDlg::FocusForView()
{
    // Goes by m_bEditMode, so callers set that flag before they ask for the focus.
    if (m_bEditMode)
        m_edit->FocusProductName();
    else
        m_top.search->setFocus();
}

void CClothProdStockDlg::resizeEvent(QResizeEvent* event)
{
    CChildPageDlg::resizeEvent(event);
    // A minimised size is no use for a layout; the controls keep their places until the next real
    // size.
    if (isMinimized())
        return;
    LayoutControls(m_bEditMode);
    FocusForView();
}

void CClothProdStockDlg::showEvent(QShowEvent* event)
{
    CChildPageDlg::showEvent(event);
    // The tab strip showing the page refreshes the list; the window coming
    // back from minimised (a spontaneous show) does not.
    if (!event->spontaneous())
        OnButtonFind();
}

void CClothProdStockDlg::hideEvent(QHideEvent* event)
{
    CChildPageDlg::hideEvent(event);
    // Mirrors showEvent: popups go when the program hides the page, for example for another one,
    // not when the window system reports the hide.
    if (!event->spontaneous())
        m_edit->HidePopups();
}

void CClothProdStockDlg::mousePressEvent(QMouseEvent* event)
{
    // A click on the bare page counts as a click outside, so the suggestions and the form's popups
    // close.
    if (m_prodDrop)
        m_prodDrop->HidePopup();
    m_edit->HidePopups();
    CChildPageDlg::mousePressEvent(event);
}

// --- commands ------------------------------------------------------------------

void CClothProdStockDlg::OnButtonFind()
{
    // Filling, exporting and printing share RunCommand with the same search edit and zero-stock
    // switch; only the mode differs, so the output follows the filter on screen.
    m_panel->RunCommand(m_top.search, m_bHideZero, CProdTypePanelDlg::kModeFill);
    // The list has just been filled again, so the old 全选 state no longer applies.
    m_top.selectAll->SetCheck(0);
}

void CClothProdStockDlg::OnButtonNewProduct()
{
    if (!m_edit)
        return;
    // The commands are locked and m_bEditMode is set before the form appears, so a resize in
    // between already lays out the form.
    EnableControls(false);
    m_bEditMode = true;
    const QString price = FormatDecimal(0, m_pMainDlg->m_nPriceDecimals);
    const QString count = FormatDecimal(0, m_pMainDlg->m_nCountDecimals);
    // Product 0 stands for a new one. The texts are empty and the numbers are zeros in the
    // configured decimals, which also wipes what an earlier edit left in the form.
    m_edit->ShowProductInfo(0, QString(), QString(), QString(), QString(), price, price, price, count, count, QString(),
                            QString(), count, count);
    // With the form already open the fields are just reset, without another layout.
    if (!m_bFormShown)
        LayoutControls(true);
    m_edit->FocusProductName();
}

void CClothProdStockDlg::OnEditProduct(int productId, const QString& record)
{
    // The panel asks for a new product by passing 0; the record is not read then.
    if (productId == 0) {
        // 新增货品 is hidden without the right to add; so is this way in.
        if (m_pMainDlg->HasRight(PS::kRightAdd))
            OnButtonNewProduct();
        return;
    }
    // A request while the form is open is dropped: its edits stay.
    if (m_bFormShown)
        return;
    QStringList f = record.split(ClothProdNames::kRecordSeparator);
    // Field 10 is the highest one read below, so a short record is padded to 11 fields: one with 3
    // gets 8 empty ones instead of an index past the end.
    while (f.size() < 11)
        f.append(QString());
    EnableControls(false);
    m_bEditMode = true;
    const QString zero = FormatDecimal(0, m_pMainDlg->m_nCountDecimals);
    // The form takes the fields in another order than the record holds them, so a change to either
    // order has to be made here too. The last two counts are not in the record and start at zero.
    m_edit->ShowProductInfo(productId, f[1], f[0], f[2], f[4], f[10], f[8], f[9], f[7], f[6], f[5], f[3], zero, zero);
    LayoutControls(true);
    m_edit->FocusProductName();
}

void CClothProdStockDlg::OnEditFinished(int refresh)
{
    // Both flags drop first, so the layout and any resize it causes already see the list view.
    m_bEditMode = false;
    m_bFormShown = false;
    m_edit->hide();
    LayoutControls(false);
    EnableControls(true);
    // After EnableControls, because a disabled edit cannot take the focus.
    m_top.search->setFocus();
    // Any other value, such as after a cancel, keeps the list and its 全选 state as they were.
    if (refresh == 1)
        OnButtonFind();
}

void CClothProdStockDlg::OnButtonImport()
{
    (void)m_pMainDlg->RunExcelImport(kImportProducts);
    // Done whatever the import returned, since rows may have been added before it stopped; the
    // category tree is read again for the same reason.
    OnButtonFind();
    m_panel->LoadCategoryTree();
}

void CClothProdStockDlg::OnButtonExport()
{
    // The export kind follows the main window's mode at the moment of the click.
    m_panel->RunCommand(m_top.search, m_bHideZero,
                        m_pMainDlg->IsClothingMode() ? CProdTypePanelDlg::kModeStyleExport
                                                     : CProdTypePanelDlg::kModeExport);
}

void CClothProdStockDlg::OnButtonPrint()
{
    m_panel->RunCommand(m_top.search, m_bHideZero, CProdTypePanelDlg::kModePrint);
}

void CClothProdStockDlg::OnButtonPreview()
{
    m_panel->RunCommand(m_top.search, m_bHideZero, CProdTypePanelDlg::kModePreview);
}

void CClothProdStockDlg::OnButtonHideZeroStock()
{
    // m_bHideZero still holds the old value here and in the write below. If zero stock was hidden,
    // it is about to be shown, so the button now offers to hide it.
    m_top.hideZero->setText(m_bHideZero ? PS::kHideZeroText : PS::kShowAllText);
    try {
        (void)SysSettings::WriteFlag(m_pMainDlg->m_db, SysSettings::kHideZeroStock, !m_bHideZero);
    } catch (const CppSQLite3Exception&) {
        // The switch still holds for as long as the page lives.
    }
    // Flipped after its old value has been used twice; moved further up, it would turn round both
    // the caption and the stored flag.
    m_bHideZero = !m_bHideZero;
    OnButtonFind();
}

void CClothProdStockDlg::OnButtonBatchDelete()
{
    // A negative result means no deletion was carried out, so 全选 stays; from 0 up it is cleared.
    if (m_panel->BatchDelete() >= 0)
        m_top.selectAll->SetCheck(0);
}

void CClothProdStockDlg::OnCheckSelectAll()
{
    // The check state is switched by hand: 0 becomes 1, anything else becomes 0. The panel gets
    // the same value, so the box and the rows agree.
    const int state = m_top.selectAll->GetCheck() == 0 ? 1 : 0;
    m_top.selectAll->SetCheck(state);
    m_panel->SelectAll(state);
}

void CClothProdStockDlg::OnButtonDropList() { ShowProductSuggest(QString()); }

void CClothProdStockDlg::OnButtonStockReport() { m_pMainDlg->OpenFunction(4, PS::kStockReport, 1); }

void CClothProdStockDlg::OnButtonStyleSizeData() { m_pMainDlg->OpenFunction(4, kStyleSizeData, 1); }

void CClothProdStockDlg::OnButtonColorData() { m_pMainDlg->OpenFunction(4, kColorData, 1); }

// --- search and keys -----------------------------------------------------------

void CClothProdStockDlg::OnSearchChange()
{
    // Runs for each edit the user makes, and the text goes through the same Keyword rule that
    // OnSearchKillFocus uses for the panel.
    ShowProductSuggest(ProductListOutput::Keyword(m_top.search->text(), true));
}

void CClothProdStockDlg::ShowProductSuggest(const QString& text)
{
    m_top.ShowSuggest(m_prodDrop, this, m_pMainDlg, text);
}

void CClothProdStockDlg::OnSearchKillFocus()
{
    // Losing the focus to the drop-down itself must not close it, or the user could never pick a
    // row. It goes only when neither the list's window is active nor the edit has the focus again.
    if (m_prodDrop && m_prodDrop->isVisible() && QApplication::activeWindow() != m_prodDrop &&
        QApplication::focusWidget() != m_top.search) {
        // deleteLater, because the list may still be handling the event that led here; the pointer
        // is cleared at once so nothing uses it in the meantime.
        m_prodDrop->deleteLater();
        m_prodDrop = nullptr;
        // The list covered 全选: hidden and shown again, it repaints.
        QTimer::singleShot(10, this, [this] {
            m_top.selectAll->hide();
            // EnableControls switches the search edit and 全选 together, so asking the edit keeps 全选
            // hidden if the form opened during the delay.
            QTimer::singleShot(10, this, [this] { m_top.selectAll->setVisible(m_top.search->isEnabled()); });
        });
    }
    // The panel learns the keyword on each loss of focus, also when the list stays open.
    m_panel->SetKeyword(ProductListOutput::Keyword(m_top.search->text(), true));
}

void CClothProdStockDlg::keyPressEvent(QKeyEvent* event)
{
    // A child page never closes on Esc; Enter acts by the focused control.
    if (event->key() == Qt::Key_Escape) {
        // Accepted, so the key does not travel on to the parent, which might act on it.
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        RunEnter(QApplication::focusWidget());
        event->accept();
        return;
    }
    CChildPageDlg::keyPressEvent(event);
}

// Does what Enter means for the given control and tells whether it knew it. The page passes the
// focused widget, the event filter the one that got the key.
bool CClothProdStockDlg::RunEnter(QObject* focused)
{
    // Enter in the search edit searches, as on the ordinary products page.
    if (focused == m_top.search || focused == m_top.find) {
        // A row chosen in the list has to be in the edit before the search reads it.
        if (focused == m_top.search)
            ProductsPageBar::TakeSuggestion(m_prodDrop);
        if (m_top.find->isEnabled())
            OnButtonFind();
        return true;
    }
    // One row per control whose Enter runs a command; a control that is not listed gives false and
    // nothing runs.
    const struct {
        QObject* control;
        void (CClothProdStockDlg::*action)();
    } actions[] = {{m_top.add, &CClothProdStockDlg::OnButtonNewProduct},
                   {m_top.exportButton, &CClothProdStockDlg::OnButtonExport},
                   {m_top.import, &CClothProdStockDlg::OnButtonImport},
                   {m_top.print, &CClothProdStockDlg::OnButtonPrint},
                   {m_top.preview, &CClothProdStockDlg::OnButtonPreview},
                   {m_top.hideZero, &CClothProdStockDlg::OnButtonHideZeroStock},
                   {m_top.reportIcon, &CClothProdStockDlg::OnButtonStockReport},
                   {m_colorLink, &CClothProdStockDlg::OnButtonColorData},
                   {m_styleLink, &CClothProdStockDlg::OnButtonStyleSizeData}};
    for (const auto& a : actions)
        if (focused == a.control) {
            // Calling the action directly bypasses the button, so its disabled state must be
            // checked here. A disabled one still counts as handled.
            if (static_cast<QWidget*>(a.control)->isEnabled())
                (this->*a.action)();
            return true;
        }
    return false;
}

bool CClothProdStockDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Just watched, not consumed: the event goes on to the base class below, and the edit still
    // gets its own focus handling.
    if (watched == m_top.search && event->type() == QEvent::FocusOut)
        OnSearchKillFocus();
    if (event->type() != QEvent::KeyPress)
        return CChildPageDlg::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The result is ignored and the key swallowed either way, so the control does not act on
        // Enter a second time.
        RunEnter(watched);
        return true;
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Up and Down keep their usual meaning on the buttons.
        if (watched != m_top.search)
            return false;
        // The arrows move an existing selection and never start one: at row -1 nothing happens. In
        // the search edit the key is consumed regardless, with or without an open list.
        if (m_prodDrop && m_prodDrop->isVisible() && m_prodDrop->CurrentRow() > -1)
            m_prodDrop->MoveSelection(key->key() == Qt::Key_Down ? 1 : -1);
        return true;
    default:
        return false;
    }
}
