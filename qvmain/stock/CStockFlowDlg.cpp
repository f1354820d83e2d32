// The stock-flow page: the filter and button rows, the content area and
// the commands.
#include "CStockFlowDlg.h"

#include "CQuickBillDlg.h"
#include "CStockFlowListDlg.h"
#include "StockFlowNames.h"

#include <CBusyGuard.h>
#include <CCompanyPickerDlg.h>
#include <CProductMultiSelDlg.h>
#include <CQVMainServices.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinDateEdit.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <SkinColor.h>
#include <SkinDraw.h>

#include <QDateEdit>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>

namespace SF = StockFlowNames;

namespace {

// The filter row spans y 5 to 29 and the button row y 40 to 65, so both end above the content
// area, which starts at kContentTop (71). A taller or lower row needs that constant moved too.
constexpr int kFilterTop = 5;
constexpr int kFilterHeight = 24;
constexpr int kButtonTop = 40;
constexpr int kButtonHeight = 25;
constexpr int kDropWidth = 18;
constexpr int kLinkHeight = 35;

// Puts the stem in front of each file name. SetBitmaps tells the states apart by position alone,
// so the order normal, on, press, disable has to be kept.
void SetFour(CSkinBtn* b, const QString& stem, const char* normal, const char* on, const char* press,
             const char* disable)
{
    b->SetBitmaps(stem + QLatin1String(normal), stem + QLatin1String(on), stem + QLatin1String(press),
                  stem + QLatin1String(disable));
}

}  // namespace

// These two days bound both ClampDate and the date range set on the pickers in CreateControls, so
// a clamped date is one the pickers accept.
const QDate CStockFlowDlg::kFirstDay(2000, 1, 1);
const QDate CStockFlowDlg::kLastDay(2099, 12, 31);

// Brings a date into kFirstDay..kLastDay, both included: 1999-06-01 gives 2000-01-01 and
// 2100-01-01 gives 2099-12-31. An invalid date also gives the first day, so the result is a valid
// date whatever comes in.
QDate CStockFlowDlg::ClampDate(const QDate& date)
{
    if (!date.isValid() || date < kFirstDay)
        return kFirstDay;
    return date > kLastDay ? kLastDay : date;
}

// The order of the steps matters: the controls must exist before they are skinned, filled or laid
// out, and the list and entries before LayoutControls places the current child. The closing
// ShowContent reads the filter texts and dates, so these are set before it.
CStockFlowDlg::CStockFlowDlg(CQVMainServices& main, QWidget* parent) : QWidget(parent), m_pMainDlg(&main)
{
    // With this attribute Qt does not clear the background before painting, so paintEvent has to
    // cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_childTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    m_elseOperate = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\elseoprate.bmp"));
    CreateControls();
    SkinControls();

    m_list = new CStockFlowListDlg(main, this);
    m_list->hide();
    m_current = m_list;
    // Requests from a child are normalised first: a kind below 1 means the list, and a negative
    // billId becomes 0. Kind -1 with bill 7 thus refills the list and brings it forward.
    connect(m_list, &CStockFlowListDlg::ContentRequested, this,
            [this](int kind, int billId) { (void)ShowContent(kind < 1 ? 0 : kind, billId > 0 ? billId : 0); });
    // Both entries are built up front and stay hidden children of the page. ShowContent switches
    // between them and never creates one.
    for (const QString& type : {SF::kSale, SF::kPurchase}) {
        auto* entry = new CQuickBillDlg(main, type, this);
        entry->setObjectName(type == SF::kSale ? QStringLiteral("saleEntry") : QStringLiteral("purchaseEntry"));
        entry->hide();
        connect(entry, &CQuickBillDlg::ContentRequested, this,
                [this](int kind, int billId) { (void)ShowContent(kind < 1 ? 0 : kind, billId > 0 ? billId : 0); });
        (type == SF::kSale ? m_saleEntry : m_purchaseEntry) = entry;
    }

    // The texts describe the period and kind that the page opens with, and SetPickers then sets
    // dates to match. It holds off the change slots, which would otherwise replace this text with
    // the custom one.
    m_dateEdit->SetText(SF::kThisMonth);
    m_kindEdit->SetText(SF::kAllKinds);
    // On 2024-05-17 the period becomes 2024-05-01 to 2024-05-17. If the time text does not parse,
    // both dates are invalid and ClampDate turns each into 2000-01-01.
    const QDate today = CSysBLL::CString2CTime(CSysBLL::GetTimeNowShort()).date();
    SetPickers(QDate(today.year(), today.month(), 1), today);
    ApplyRights();

    // Resizing a widget that is not yet shown only defers its resize event, so the layout is run
    // by hand here. It also sets m_contentRect, which SwitchTo relies on.
    resize(900, 560);
    LayoutControls();
    (void)ShowContent(kContentList, 0);
}

CStockFlowDlg::~CStockFlowDlg()
{
    // The children are still alive here, as the QWidget destructor deletes them afterwards. The
    // explicit call is needed because hideEvent of this class can no longer be reached from the
    // base destructor.
    ClosePopups();
}

// Builds the controls with the page as parent, which therefore owns them, and then wires them up.
// The change signals are connected last, so setting the range and font of a picker does not run
// OnStartChanged or OnEndChanged.
void CStockFlowDlg::CreateControls()
{
    auto button = [this](const QString& text) {
        auto* b = new CSkinBtn(text, this);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    auto edit = [this]() {
        auto* e = new CSkinEdit(this);
        e->setFont(m_pMainDlg->PageFont());
        return e;
    };
    auto picker = [this]() {
        auto* d = new CSkinDateEdit(this);
        d->setDateRange(kFirstDay, kLastDay);
        d->setFont(m_pMainDlg->PageFont());
        return d;
    };
    m_title = button(SF::kTitle);
    m_kindEdit = edit();
    m_kindEdit->setReadOnly(true);
    m_kindDrop = button(QString());
    m_companyLabel = new CSkinLabel(QStringLiteral("往来:"), this);
    m_companyEdit = edit();
    m_companyEdit->SetPromptText(SF::kAllCompanies);
    m_companyDrop = button(QString());
    m_productLabel = new CSkinLabel(QStringLiteral("货品:"), this);
    m_productEdit = edit();
    m_productEdit->SetPromptText(SF::kAllProducts);
    m_productDrop = button(QString());
    m_dateLabel = new CSkinLabel(QStringLiteral("日期"), this);
    m_dateEdit = edit();
    m_dateEdit->setReadOnly(true);
    m_dateDrop = button(QString());
    m_fromLabel = new CSkinLabel(QStringLiteral("从"), this);
    m_from = picker();
    m_toLabel = new CSkinLabel(QStringLiteral("至"), this);
    m_to = picker();
    m_query = button(QStringLiteral("查询(&Q)"));
    m_sale = button(QStringLiteral("记销售(&X)"));
    m_purchase = button(QStringLiteral("记进货(&J)"));
    m_print = button(QStringLiteral("打印(&P)"));
    m_preview = button(QStringLiteral("预览"));
    m_export = button(QStringLiteral("导出(&E)"));
    m_productsIcon = button(QString());
    m_productsLink = button(SF::kProductsPage);
    m_customersIcon = button(QString());
    m_customersLink = button(SF::kCustomersPage);
    m_suppliersIcon = button(QString());
    m_suppliersLink = button(SF::kSuppliersPage);

    connect(m_query, &QPushButton::clicked, this, &CStockFlowDlg::OnQuery);
    connect(m_sale, &QPushButton::clicked, this, &CStockFlowDlg::OnRecordSale);
    connect(m_purchase, &QPushButton::clicked, this, &CStockFlowDlg::OnRecordPurchase);
    connect(m_print, &QPushButton::clicked, this, &CStockFlowDlg::OnPrint);
    connect(m_preview, &QPushButton::clicked, this, &CStockFlowDlg::OnPreview);
    connect(m_export, &QPushButton::clicked, this, &CStockFlowDlg::OnExport);
    // Returns a click handler for one page name. The name is captured by value because the handler
    // outlives the call of open, and a reference to its parameter would not.
    auto open = [this](const QString& name) { return [this, name] { m_pMainDlg->OpenFunction(4, name, 0); }; };
    connect(m_productsIcon, &QPushButton::clicked, this, open(SF::kProductsPage));
    connect(m_productsLink, &QPushButton::clicked, this, open(SF::kProductsPage));
    connect(m_customersIcon, &QPushButton::clicked, this, open(SF::kCustomersPage));
    connect(m_customersLink, &QPushButton::clicked, this, open(SF::kCustomersPage));
    connect(m_suppliersIcon, &QPushButton::clicked, this, open(SF::kSuppliersPage));
    connect(m_suppliersLink, &QPushButton::clicked, this, open(SF::kSuppliersPage));

    // textEdited fires for typing but not for text set by code, so writing a value into the edit
    // does not reopen the picker. The drop button passes an empty filter instead of the text in
    // the edit.
    connect(m_companyEdit, &QLineEdit::textEdited, this, [this](const QString& text) { ShowCompanyPicker(text); });
    connect(m_companyDrop, &QPushButton::clicked, this, [this] { ShowCompanyPicker(QString()); });
    connect(m_productEdit, &QLineEdit::textEdited, this, [this](const QString& text) { ShowProductPicker(text); });
    connect(m_productDrop, &QPushButton::clicked, this, [this] { ShowProductPicker(QString()); });
    connect(m_dateDrop, &QPushButton::clicked, this, &CStockFlowDlg::ShowDateList);
    connect(m_kindDrop, &QPushButton::clicked, this, &CStockFlowDlg::ShowKindList);
    connect(m_from, &QDateEdit::dateChanged, this, &CStockFlowDlg::OnStartChanged);
    connect(m_to, &QDateEdit::dateChanged, this, &CStockFlowDlg::OnEndChanged);
    // The casts give the list a single element type. The date drop button is watched for its keys,
    // the four edits for gaining focus; see eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(m_dateEdit), static_cast<QWidget*>(m_kindEdit),
                       static_cast<QWidget*>(m_companyEdit), static_cast<QWidget*>(m_productEdit),
                       static_cast<QWidget*>(m_dateDrop)})
        w->installEventFilter(this);

    // The save and cancel keys of the shown entry.
    auto* save = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    // The shortcut works only while the focus is on the page or one of its children, so Alt+S in
    // another page of the same window does not reach this entry. The same holds for Alt+C below.
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &CStockFlowDlg::OnSaveShownEntry);
    auto* cancel = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
    cancel->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancel, &QShortcut::activated, this, &CStockFlowDlg::OnCancelShownEntry);
}

// Gives the buttons made in CreateControls their bitmaps, colours and alignment. It sets no
// geometry and no visibility; these belong to LayoutControls and ApplyRights.
void CStockFlowDlg::SkinControls()
{
    m_title->SetFontStyle(800, false);
    m_title->SetTextColors(SkinColor::Rgb(43, 73, 104), SkinColor::Rgb(43, 73, 104));
    m_title->SetAlignLeft(true);
    // The title is a button used as a caption with no click handler, so it gives up the strong
    // focus that the button factory set and stays out of the tab order.
    m_title->setFocusPolicy(Qt::NoFocus);
    for (CSkinBtn* b : {m_kindDrop, m_companyDrop, m_productDrop, m_dateDrop})
        SetFour(b, QStringLiteral("\\Skin2\\"), "droparrow_normal.bmp", "droparrow_on.bmp", "droparrow_press.bmp",
                "droparrow_disable.bmp");
    for (CSkinBtn* b : {m_sale, m_purchase, m_export})
        SetFour(b, QStringLiteral("\\Skin2\\btn\\"), "btn_normal.bmp", "btn_on.bmp", "btn_press.bmp",
                "btn_disable.bmp");
    SetFour(m_query, QStringLiteral("\\Skin2\\btn\\"), "btnl_normal.bmp", "btnl_on.bmp", "btnl_press.bmp",
            "btnl_disable.bmp");
    SetFour(m_print, QStringLiteral("\\Skin2\\btn\\"), "btn_printl_nomal.bmp", "btn_printl_on.bmp",
            "btn_printl_press.bmp", "btn_printl_disable.bmp");
    SetFour(m_preview, QStringLiteral("\\Skin2\\btn\\"), "btn_printr_nomal.bmp", "btn_printr_on.bmp",
            "btn_printr_press.bmp", "btn_printr_disable.bmp");
    for (CSkinBtn* b : {m_print, m_preview})
        b->SetTextColors(SkinColor::Rgb(40, 55, 100), SkinColor::Rgb(0, 0, 250));
    // The same picture serves for the four states, so an icon looks alike when hovered, pressed or
    // disabled.
    auto icon = [](CSkinBtn* b, const char* file) {
        const QString path = QStringLiteral("\\Skin2\\FunIcon\\") + QLatin1String(file);
        b->SetBitmaps(path, path, path, path);
    };
    icon(m_productsIcon, "product_mini.bmp");
    icon(m_customersIcon, "rec_mini.bmp");
    icon(m_suppliersIcon, "pay_mini.bmp");
    for (CSkinBtn* b : {m_productsLink, m_customersLink, m_suppliersLink}) {
        b->SetAlignLeft(true);
        b->SetTextColors(SkinColor::Rgb(0, 0, 0), SkinColor::Rgb(0, 0, 0));
    }
}

// Maps a control id to its button. An unknown id gives null, so a caller with an id from elsewhere
// has to test the result.
CSkinBtn* CStockFlowDlg::Button(int id) const
{
    switch (id) {
    case kIdTitle: return m_title;
    case kIdKindDrop: return m_kindDrop;
    case kIdCompanyDrop: return m_companyDrop;
    case kIdProductDrop: return m_productDrop;
    case kIdDateDrop: return m_dateDrop;
    case kIdQuery: return m_query;
    case kIdSale: return m_sale;
    case kIdPurchase: return m_purchase;
    case kIdPrint: return m_print;
    case kIdPreview: return m_preview;
    case kIdExport: return m_export;
    case kIdProductsIcon: return m_productsIcon;
    case kIdCustomersIcon: return m_customersIcon;
    case kIdSuppliersIcon: return m_suppliersIcon;
    case kIdProductsLink: return m_productsLink;
    case kIdCustomersLink: return m_customersLink;
    case kIdSuppliersLink: return m_suppliersLink;
    default: return nullptr;
    }
}

// Sets visibility only and moves nothing: a button that appears or goes leaves the row as it was
// until LayoutControls runs. LayoutControls calls this first, so rights are read again at each
// layout.
void CStockFlowDlg::ApplyRights()
{
    const CQVMainServices& main = *m_pMainDlg;
    m_sale->setVisible(main.HasRight(SF::kRightEditSale));
    m_purchase->setVisible(main.HasRight(SF::kRightEditPurchase));
    // One right of the two is enough, since the list can hold sale and purchase lines; printing
    // and previewing go together.
    const bool print = main.HasRight(SF::kRightPrintSale) || main.HasRight(SF::kRightPrintPurchase);
    m_print->setVisible(print);
    m_preview->setVisible(print);
    m_export->setVisible(main.HasRight(SF::kRightExportSale) || main.HasRight(SF::kRightExportPurchase));
    // An icon and its link must depend on the same right, because the link layout tests the icon
    // alone and places both by it.
    m_productsIcon->setVisible(main.HasRight(SF::kRightProducts));
    m_productsLink->setVisible(main.HasRight(SF::kRightProducts));
    m_customersIcon->setVisible(main.HasRight(SF::kRightCustomers));
    m_customersLink->setVisible(main.HasRight(SF::kRightCustomers));
    m_suppliersIcon->setVisible(main.HasRight(SF::kRightSuppliers));
    m_suppliersLink->setVisible(main.HasRight(SF::kRightSuppliers));
}

// Places the filter row from the right edge leftwards, the button and link rows from the left, and
// gives the current child what remains between the bands. Visibility must be settled first, as
// hidden buttons take no room.
void CStockFlowDlg::LayoutControls()
{
    ApplyRights();
    const int W = width();
    const int H = height();
    const int y = kFilterTop;
    const int h = kFilterHeight;
    m_title->setGeometry(20, y, 100, h);
    // x is the left edge of the control placed last. With W = 900 the query button lands at 830,
    // the end date at 730, the start date at 626 and the kind edit at 214. The title ends at 120,
    // so below a width of 806 the two would overlap.
    int x = W - 10 - 60;
    m_query->setGeometry(x, y, 60, h);
    x -= 10 + 90;
    m_to->setGeometry(x, y, 90, h);
    x -= 1 + 12;
    m_toLabel->setGeometry(x, y, 12, h);
    x -= 1 + 90;
    m_from->setGeometry(x, y, 90, h);
    // A label of width 0 shows nothing and takes no room. In this row only the label between the
    // two dates gets a width.
    m_fromLabel->setGeometry(x, y, 0, h);
    // Places the drop button first and its edit to the left of it, so the two touch. It moves x by
    // reference, and the next control continues from there.
    auto dropPair = [&](CSkinEdit* edit, CSkinBtn* drop, int editWidth) {
        x -= kDropWidth;
        drop->setGeometry(x, y, kDropWidth, h);
        x -= editWidth;
        edit->setGeometry(x, y, editWidth, h);
    };
    x -= 5;
    dropPair(m_dateEdit, m_dateDrop, 50);
    x -= 5;
    m_dateLabel->setGeometry(x, y, 0, h);
    dropPair(m_productEdit, m_productDrop, 100);
    x -= 5;
    m_productLabel->setGeometry(x, y, 0, h);
    dropPair(m_companyEdit, m_companyDrop, 100);
    x -= 5;
    m_companyLabel->setGeometry(x, y, 0, h);
    dropPair(m_kindEdit, m_kindDrop, 70);

    // The button row runs from the left; a button without its right
    // takes no room.
    int pos = 0;
    // isHidden reads the button's own flag and not that of the page, so the row comes out right
    // even before the page is shown. With both record rights, sale starts at 10, purchase at 95
    // and print at 180; without the sale right purchase moves to 10.
    auto place = [&pos](QWidget* w, int width, bool gap) {
        if (w->isHidden()) {
            w->setGeometry(pos, kButtonTop, 0, kButtonHeight);
            return;
        }
        if (gap)
            pos += 10;
        w->setGeometry(pos, kButtonTop, width, kButtonHeight);
        pos += width;
    };
    place(m_sale, 75, true);
    place(m_purchase, 75, true);
    place(m_print, 60, true);
    // No gap here: preview starts where print ends, so the pair reads as one divided button.
    place(m_preview, 40, false);
    place(m_export, 75, true);

    pos = 0;
    const int linkTop = H - 47;
    // A pair is a 35 pixel icon, 1 pixel of space and the text, after a gap of 10. The first icon
    // sits at 10 and its text at 46; the second icon follows at 116, or at 10 if the first pair is
    // hidden.
    auto link = [&pos, linkTop](CSkinBtn* icon, CSkinBtn* text, int width) {
        if (icon->isHidden()) {
            icon->setGeometry(pos, linkTop, 0, kLinkHeight);
            text->setGeometry(pos, linkTop, 0, kLinkHeight);
            return;
        }
        pos += 10;
        icon->setGeometry(pos, linkTop, 35, kLinkHeight);
        pos += 35 + 1;
        text->setGeometry(pos, linkTop, width, kLinkHeight);
        pos += width;
    };
    link(m_productsIcon, m_productsLink, 60);
    link(m_customersIcon, m_customersLink, 60);
    link(m_suppliersIcon, m_suppliersLink, 80);

    // At a height of 560 the content is 429 high (560 - 60 - 71). The lower bound of 0 keeps the
    // height from going negative in a page shorter than 131.
    m_contentRect = QRect(0, kContentTop, W, std::max(0, H - kBottomBand - kContentTop));
    if (m_current) {
        m_current->setGeometry(m_contentRect);
        if (m_current == m_list)
            m_list->ArrangeLayout();
        m_current->show();
    }
}

// Any kind other than purchase gives the sale entry. The result is null only if that entry has
// been destroyed, since the guarded pointer then clears itself.
QWidget* CStockFlowDlg::Entry(int kind) const
{
    return kind == kContentPurchase ? m_purchaseEntry.data() : m_saleEntry.data();
}

// Hides the old child and flattens it to height 0, then sizes and shows the new one. The geometry
// comes before ArrangeLayout so that the child arranges itself for its final size. Entries are
// held as plain QWidget pointers, hence the call by name.
void CStockFlowDlg::SwitchTo(QWidget* child)
{
    if (m_current && m_current != child) {
        m_current->hide();
        m_current->setGeometry(m_contentRect.left(), m_contentRect.top(), m_contentRect.width(), 0);
    }
    m_current = child;
    child->setGeometry(m_contentRect);
    child->show();
    if (child == m_list)
        m_list->ArrangeLayout();
    else
        QMetaObject::invokeMethod(child, "ArrangeLayout");
}

// For the list, the filters are collected before FillList, which takes no arguments and works from
// the fields they set. The refill happens even while an entry is in front; billId then acts only
// as a flag to bring the list forward, and its value is not used.
int CStockFlowDlg::ShowContent(int kind, int billId)
{
    if (kind == kContentList) {
        CollectFilters();
        const int rows = m_list->FillList();
        if (billId > 0 && m_current != m_list) {
            SwitchTo(m_list);
            for (QWidget* w : {static_cast<QWidget*>(m_sale), static_cast<QWidget*>(m_purchase),
                               static_cast<QWidget*>(m_print), static_cast<QWidget*>(m_preview),
                               static_cast<QWidget*>(m_export)})
                w->setEnabled(true);
            m_list->FocusFirstRow();
        }
        return rows;
    }
    // The quick entries come with their own pages; a kind without one
    // shows nothing.
    QWidget* entry = Entry(kind);
    if (!entry)
        return 0;
    // The entry loads its bill on the main connection.
    CBusyGuard busy(*m_pMainDlg);
    // Asking for the entry that is already in front skips the switch, but the bill is still loaded
    // and the focus still set.
    if (m_current != entry)
        SwitchTo(entry);
    // The bill number travels as a text property because LoadBill is called by name without
    // arguments, so it must be set before the call. With billId 0 neither happens, and the entry
    // keeps what it holds.
    if (billId > 0) {
        entry->setProperty("billId", QString::number(billId));
        QMetaObject::invokeMethod(entry, "LoadBill");
    }
    (kind == kContentPurchase ? m_purchase : m_sale)->setEnabled(true);
    // These commands act on the list only. They are enabled again when ShowContent brings the list
    // back.
    for (CSkinBtn* b : {m_print, m_preview, m_export})
        b->setEnabled(false);
    QMetaObject::invokeMethod(entry, "FocusFirstCell");
    return 0;
}

// Works on copies, so the texts in the edits stay as the user sees them. A prompt or an "all"
// choice becomes an empty filter for company and product, while the kind text is handed on as it
// stands, including the one for all kinds.
void CStockFlowDlg::CollectFilters()
{
    QString company = m_companyEdit->text();
    QString product = m_productEdit->text();
    QString kind = m_kindEdit->text();
    CSysBLL::GetSafeString(company);
    CSysBLL::GetSafeString(product);
    CSysBLL::GetSafeString(kind);
    // The wording of the "all" row depends on the picker type, which follows the rights, so the
    // three variants are each compared.
    if (company == m_companyEdit->GetPromptText() ||
        company == CCompanyPickerDlg::AllRowText(CCompanyPickerDlg::kAllCompanies) ||
        company == CCompanyPickerDlg::AllRowText(CCompanyPickerDlg::kCustomers) ||
        company == CCompanyPickerDlg::AllRowText(CCompanyPickerDlg::kSuppliers))
        company.clear();
    if (product == m_productEdit->GetPromptText() || product == SF::kAllProducts)
        product.clear();
    m_list->m_strCompany = company;
    m_list->m_strProduct = product;
    m_list->m_strStart = m_from->date().toString(QStringLiteral("yyyy-MM-dd"));
    m_list->m_strEnd = m_to->date().toString(QStringLiteral("yyyy-MM-dd"));
    m_list->m_strKindText = kind;
}

void CStockFlowDlg::OnQuery() { (void)ShowContent(kContentList, 0); }

void CStockFlowDlg::OnRecordSale()
{
    // The button is hidden without the right, and its key needs it too.
    if (m_pMainDlg->HasRight(SF::kRightEditSale))
        (void)ShowContent(kContentSale, 0);
}

void CStockFlowDlg::OnRecordPurchase()
{
    if (m_pMainDlg->HasRight(SF::kRightEditPurchase))
        (void)ShowContent(kContentPurchase, 0);
}

// Prints without running the query again from here, unlike OnExport. The test matters because the
// method is public and can be called while an entry is shown and the button is disabled.
void CStockFlowDlg::OnPrint()
{
    if (m_current == m_list)
        m_list->PrintList();
}

void CStockFlowDlg::OnPreview()
{
    if (m_current == m_list)
        m_list->PreviewList();
}

void CStockFlowDlg::OnExport()
{
    if (m_current != m_list)
        return;
    // Refills first, so the export follows the filters as they are now and not as they were at the
    // last query. With no rows nothing is exported.
    if (ShowContent(kContentList, 0) > 0)
        (void)m_list->ExportList();
}

// Reached by Alt+S, which is active for the list as well; there it does nothing. The entry is
// addressed by slot name, so renaming its slot breaks this without a compile error.
void CStockFlowDlg::OnSaveShownEntry()
{
    if (m_current && m_current != m_list)
        QMetaObject::invokeMethod(m_current, "OnSave");
}

void CStockFlowDlg::OnCancelShownEntry()
{
    if (m_current && m_current != m_list)
        QMetaObject::invokeMethod(m_current, "OnCancelBill");
}

// The flag mutes OnStartChanged and OnEndChanged while both dates are set. Without it the first
// setDate would run a slot against the old second date and change the period text to custom.
void CStockFlowDlg::SetPickers(const QDate& start, const QDate& end)
{
    m_bSettingDates = true;
    m_from->setDate(ClampDate(start));
    m_to->setDate(ClampDate(end));
    m_bSettingDates = false;
}

// A start after the end pulls the end along: with 05-10 as the end, choosing 05-20 as the start
// gives 05-20 to 05-20. The period thus never runs backwards, and its text changes to custom.
void CStockFlowDlg::OnStartChanged()
{
    if (m_bSettingDates)
        return;
    const QDate start = ClampDate(m_from->date());
    const QDate end = m_to->date();
    m_dateEdit->SetText(SF::kCustom);
    SetPickers(start, start > end ? start : end);
}

// The mirror of OnStartChanged: an end before the start pulls the start back to the same day.
void CStockFlowDlg::OnEndChanged()
{
    if (m_bSettingDates)
        return;
    const QDate end = ClampDate(m_to->date());
    const QDate start = m_from->date();
    m_dateEdit->SetText(SF::kCustom);
    SetPickers(start > end ? end : start, end);
}

// With just one of the two rights the picker is narrowed to that side. Both rights, or neither,
// give the list of all companies.
int CStockFlowDlg::CompanyPickerType() const
{
    const bool sales = m_pMainDlg->HasRight(SF::kRightSales);
    const bool purchases = m_pMainDlg->HasRight(SF::kRightPurchases);
    if (sales && !purchases)
        return CCompanyPickerDlg::kCustomers;
    if (purchases && !sales)
        return CCompanyPickerDlg::kSuppliers;
    return CCompanyPickerDlg::kAllCompanies;
}

// The picker is made on the first call and reused. An empty filter, or one equal to the prompt
// text, gives an empty key, so the prompt is not searched for as a name.
void CStockFlowDlg::ShowCompanyPicker(const QString& filter)
{
    if (m_dateList)
        m_dateList->HidePopup();
    if (!m_companyPicker) {
        // The filter names one company: a search with several names joined
        // would match none.
        m_companyPicker = new CCompanyPickerDlg(this, 0, m_pMainDlg, false);
        m_companyPicker->setObjectName(QStringLiteral("companyPicker"));
    }
    QString key = filter;
    CSysBLL::GetSafeString(key);
    if (key == m_companyEdit->GetPromptText())
        key.clear();
    (void)m_companyPicker->Fill(key, CompanyPickerType(), m_companyEdit, m_pMainDlg, true, true);
}

void CStockFlowDlg::ShowProductPicker(const QString& filter)
{
    if (m_dateList)
        m_dateList->HidePopup();
    if (!m_productPicker) {
        m_productPicker = new CProductMultiSelDlg(this);
        m_productPicker->setObjectName(QStringLiteral("productPicker"));
    }
    QString key = filter;
    CSysBLL::GetSafeString(key);
    if (key == SF::kAllProducts)
        key.clear();
    (void)m_productPicker->ShowBelow(key, m_productEdit, m_pMainDlg, QString(), true);
}

// Hands both date pickers to the list along with the edit, whereas ShowKindList passes null for
// them because a kind has no period.
void CStockFlowDlg::ShowDateList()
{
    if (!m_dateList) {
        m_dateList = new CQueryCondListDlg(this);
        m_dateList->setObjectName(QStringLiteral("dateList"));
        connect(m_dateList, &CQueryCondListDlg::ConditionChosen, this, [this] { m_dateEdit->setFocus(); });
    }
    (void)m_dateList->ShowBelow(m_dateEdit, m_from, m_to, m_pMainDlg, CQueryCondListDlg::kDateRange);
}

void CStockFlowDlg::ShowKindList()
{
    if (m_dateList)
        m_dateList->HidePopup();
    if (!m_kindList) {
        m_kindList = new CQueryCondListDlg(this);
        m_kindList->setObjectName(QStringLiteral("kindList"));
    }
    (void)m_kindList->ShowBelow(m_kindEdit, nullptr, nullptr, m_pMainDlg, CQueryCondListDlg::kBusinessKind);
}

// Each pop-up is tested because it exists only after its first use. The pickers of a shown entry
// are its own, so the entry is asked by name to hide them.
void CStockFlowDlg::ClosePopups()
{
    if (m_companyPicker)
        m_companyPicker->HidePopup();
    if (m_productPicker)
        m_productPicker->HidePopup();
    if (m_dateList)
        m_dateList->HidePopup();
    if (m_kindList)
        m_kindList->HidePopup();
    if (m_current && m_current != m_list)
        QMetaObject::invokeMethod(m_current, "HidePopups");
}

bool CStockFlowDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Esc open the date list from its drop button. Returning true consumes the key, so
    // the button and the page do not see it.
    if (watched == m_dateDrop && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            ShowDateList();
            return true;
        }
    }
    // Focus entering the date edit opens its list, and focus entering the company or product edit
    // closes it. The event still goes on to the edit, which needs it for its own focus handling.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_dateEdit) {
            ShowDateList();
        } else if (watched == m_kindEdit) {
            // Passing the focus on to the button, which is not watched here, means the edit does
            // not keep it, so the next click on the edit gives a new FocusIn and opens the list
            // again.
            m_kindDrop->setFocus();
            ShowKindList();
        } else if ((watched == m_companyEdit || watched == m_productEdit) && m_dateList) {
            m_dateList->HidePopup();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CStockFlowDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A minimised window keeps its last layout.
    if (!isMinimized())
        LayoutControls();
}

void CStockFlowDlg::hideEvent(QHideEvent* event)
{
    ClosePopups();
    QWidget::hideEvent(event);
}

void CStockFlowDlg::mousePressEvent(QMouseEvent* event)
{
    ClosePopups();
    QWidget::mousePressEvent(event);
}

void CStockFlowDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc never close the page.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // Accepting the event stops Qt from passing the key on to the parent widget, where a
        // dialog would react to it.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CStockFlowDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    const int W = width();
    const int H = height();
    // Fills the whole area first, as the page is opaque and either bitmap may be missing. The
    // upper strip is 33 high and the lower one 55, which fits in the 60 pixels that kBottomBand
    // keeps free of content.
    p.fillRect(rect(), Qt::white);
    if (!m_childTitle.isNull())
        SkinDraw::DrawStretchH(p, m_childTitle, QRect(0, 0, W, 33), SkinColor::kMagenta, 255, 4);
    if (!m_elseOperate.isNull())
        SkinDraw::DrawStretchV(p, m_elseOperate, QRect(0, H - 55, W, 55), SkinColor::kMagenta, 255, 4);
}
