/*
 * Hosts the filter bar, the action buttons and three views that share one content area, and
 * switches between them. The constructor builds the controls and views, wires them, and ends by
 * showing the list. Buttons and views alike change the view through ShowView, which loads the
 * wanted view, hides the others and sets the state of the bar. The two filter edits are the source
 * for both the list and the export, each of which reads them anew when it runs. LayOut places
 * everything on a resize and applies the user's rights to the buttons.
 */
#include "CCustPriceDlg.h"

#include "CCustPriceListDlg.h"
#include "CCustProdPriceDlg.h"
#include "CustPriceNames.h"
#include "DebtPageParts.h"

#include <BllTexts.h>
#include <CCompanyPickerDlg.h>
#include <CProdCustPriceDlg.h>
#include <CProductMultiSelDlg.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <ExcelExport.h>
#include <SkinDraw.h>
#include <SpreadApi.h>

#include <QPainter>

namespace CP = CustPriceNames;
namespace P = DebtPageParts;
using BllTexts::Safe;

namespace {

// A filter edit's text as a filter: its prompt (or the "all" row's text)
// filters nothing.
QString FilterOf(const CSkinEdit* edit, const QString& all)
{
    const QString text = Safe(edit->text());
    // Only an exact match with the "all" text counts as no filter; any other text is passed on as
    // typed.
    return text == all ? QString() : text;
}

}  // namespace

CCustPriceDlg::CCustPriceDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_exportUi(&StandardExportUi())
{
    // Qt does not clear the background of such a widget, so paintEvent has to fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_titleStrip = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));

    m_btnTitle = P::MakeTitle(this, CP::kTitle);
    m_edCustomer = new CSkinEdit(this);
    m_edCustomer->SetPromptText(CP::kAllCustomers);
    m_edCustomer->setFont(main.PageFont());
    m_btnCustomerDrop = P::MakeButton(this, QString(), P::Skin::DropArrow);
    m_edProduct = new CSkinEdit(this);
    m_edProduct->SetPromptText(CP::kAllProducts);
    m_edProduct->setFont(main.PageFont());
    m_btnProductDrop = P::MakeButton(this, QString(), P::Skin::DropArrow);
    m_btnQuery = P::MakeButton(this, QStringLiteral("查询(&F)"), P::Skin::Statistics);
    m_btnAddByCustomer = P::MakeButton(this, QStringLiteral("按客户新增(&T)"), P::Skin::Plain);
    m_btnAddByProduct = P::MakeButton(this, QStringLiteral("按货品新增(&G)"), P::Skin::Plain);
    m_btnImport = P::MakeButton(this, QStringLiteral("导入(&I)"), P::Skin::Plain);
    m_btnExport = P::MakeButton(this, QStringLiteral("导出(&E)"), P::Skin::Plain);
    // The controls must exist before this loop, since Control hands back the member pointers and
    // the result is used unchecked. An id added here needs its case in Control as well. The names
    // come out as "ctl_1192" and so on, and the event filter brings the controls' keys to
    // eventFilter.
    for (int id : {kIdQuery, kIdTitle, kIdProductEdit, kIdCustomerEdit, kIdProductDrop, kIdCustomerDrop, kIdImport,
                   kIdExport, kIdAddByProduct, kIdAddByCustomer}) {
        QWidget* c = Control(id);
        c->setObjectName(QStringLiteral("ctl_%1").arg(id));
        c->installEventFilter(this);
    }
    // Shown by the layout, by rights.
    for (CSkinBtn* b : {m_btnAddByCustomer, m_btnAddByProduct, m_btnImport, m_btnExport})
        b->hide();

    // The views are children of the page, so Qt deletes them with it. All start hidden, and the
    // ShowView call at the end of the constructor brings up the list.
    m_pPriceList = new CCustPriceListDlg(main, this);
    m_pProdCustPrice = new CProdCustPriceDlg(this, &main);
    m_pCustProdPrice = new CCustProdPriceDlg(main, this);
    for (QWidget* view : std::initializer_list<QWidget*>{m_pPriceList, m_pProdCustPrice, m_pCustProdPrice})
        view->hide();

    connect(m_btnQuery, &QPushButton::clicked, this, &CCustPriceDlg::OnQuery);
    connect(m_btnAddByCustomer, &QPushButton::clicked, this, &CCustPriceDlg::OnAddByCustomer);
    connect(m_btnAddByProduct, &QPushButton::clicked, this, &CCustPriceDlg::OnAddByProduct);
    connect(m_btnImport, &QPushButton::clicked, this, &CCustPriceDlg::OnImport);
    connect(m_btnExport, &QPushButton::clicked, this, &CCustPriceDlg::OnExport);
    // The arrow passes an empty search, so a name already standing in the edit does not narrow the
    // list it opens. Typing passes the edited text instead.
    connect(m_btnCustomerDrop, &QPushButton::clicked, this, [this] { ShowCustomerList(QString()); });
    connect(m_btnProductDrop, &QPushButton::clicked, this, [this] { ShowProductList(QString()); });
    // textEdited: a name written by a list opens nothing.
    connect(m_edCustomer, &QLineEdit::textEdited, this, &CCustPriceDlg::ShowCustomerList);
    connect(m_edProduct, &QLineEdit::textEdited, this, &CCustPriceDlg::ShowProductList);
    connect(m_pPriceList, &CCustPriceListDlg::ViewRequested, this, &CCustPriceDlg::ShowView);
    connect(m_pCustProdPrice, &CCustProdPriceDlg::ViewRequested, this, &CCustPriceDlg::ShowView);
    connect(m_pProdCustPrice, &CProdCustPriceDlg::CancelRequested, this, [this] { ShowView(CP::kViewList); });

    // Comes last because it queries, lays out and focuses the list, which needs the controls, the
    // views and their connections in place.
    ShowView(CP::kViewList);
}

CCustPriceDlg::~CCustPriceDlg() = default;

QWidget* CCustPriceDlg::Control(int id) const
{
    switch (id) {
    case kIdQuery: return m_btnQuery;
    case kIdTitle: return m_btnTitle;
    case kIdProductEdit: return m_edProduct;
    case kIdCustomerEdit: return m_edCustomer;
    case kIdProductDrop: return m_btnProductDrop;
    case kIdCustomerDrop: return m_btnCustomerDrop;
    case kIdImport: return m_btnImport;
    case kIdExport: return m_btnExport;
    case kIdAddByProduct: return m_btnAddByProduct;
    case kIdAddByCustomer: return m_btnAddByCustomer;
    default: return nullptr;
    }
}

QString CCustPriceDlg::CustomerFilter() const { return FilterOf(m_edCustomer, CP::kAllCustomers); }

QString CCustPriceDlg::ProductFilter() const { return FilterOf(m_edProduct, CP::kAllProducts); }

// ---- views -------------------------------------------------------------------

void CCustPriceDlg::EnableBar(bool on, CSkinBtn* keep)
{
    // The kept button stays enabled even when the rest goes off. Pressing it then is harmless to
    // the entry, because its handler does nothing while its view is visible.
    for (QWidget* c : std::initializer_list<QWidget*>{m_edCustomer, m_btnCustomerDrop, m_edProduct,
                                                      m_btnProductDrop, m_btnQuery, m_btnAddByCustomer,
                                                      m_btnAddByProduct, m_btnImport, m_btnExport})
        c->setEnabled(on || c == keep);
}

void CCustPriceDlg::ShowView(int view, const QString& arg)
{
    if (view == CP::kViewByProduct) {
        // An empty or non-numeric argument converts to 0, which stands for no product.
        m_pProdCustPrice->SetProduct(arg.toInt());
        // The panel itself takes no keys: the caret goes into its field.
        m_pProdCustPrice->ProductEdit()->setFocus();
        // The other views are hidden after the focus has moved, because Qt passes the focus on to
        // some other widget when the one holding it is hidden.
        m_pPriceList->hide();
        m_pCustProdPrice->hide();
        EnableBar(false, m_btnAddByProduct);
    } else if (view == CP::kViewByCustomer) {
        // Splits at the first kJoin: "Acme~Pen" has it at index 4, so left(4) gives "Acme" and
        // mid(5) gives "Pen". Without a kJoin both names are empty and the entry starts blank.
        // CCustPriceListDlg::EditActivePrice builds this argument, so the two have to agree on the
        // format.
        const qsizetype join = arg.indexOf(CP::kJoin);
        const QString customer = join < 0 ? QString() : arg.left(join);
        const QString product = join < 0 ? QString() : arg.mid(join + 1);
        m_pCustProdPrice->LoadCustomer(customer, product);
        m_pCustProdPrice->CustomerEdit()->setFocus();
        m_pPriceList->hide();
        m_pProdCustPrice->hide();
        EnableBar(false, m_btnAddByCustomer);
    } else {
        // The list is queried again on each return to it, so prices changed in an entry view show
        // up at once.
        OnQuery();
        m_pPriceList->show();
        m_pPriceList->Grid()->setFocus();
        m_pProdCustPrice->hide();
        m_pCustProdPrice->hide();
        EnableBar(true, nullptr);
    }
}

// ---- buttons ---------------------------------------------------------------------

void CCustPriceDlg::OnQuery()
{
    // The order matters: filling resets the rows, then row 1 becomes active, and
    // HighlightActiveRow colours whichever row is active at that moment.
    m_pPriceList->FillList(CustomerFilter(), ProductFilter());
    SSSetActiveCell(m_pPriceList->Grid(), 0, 1);
    m_pPriceList->HighlightActiveRow();
}

void CCustPriceDlg::OnAddByCustomer()
{
    // Without this check a second press would reload the open entry with empty names, and what was
    // typed there would be lost.
    if (!m_pCustProdPrice->isVisible())
        ShowView(CP::kViewByCustomer);
}

void CCustPriceDlg::OnAddByProduct()
{
    if (!m_pProdCustPrice->isVisible())
        ShowView(CP::kViewByProduct);
}

void CCustPriceDlg::OnImport()
{
    // The list is queried again only if the import reports success; otherwise it stays as it is.
    if (m_pMainDlg->RunExcelImport(CP::kImportKind))
        OnQuery();
}

void CCustPriceDlg::OnExport()
{
    // The filters are taken from the edits as they stand now, so text changed since the last query
    // affects the export though the list still shows the old result. The callback holds copies of
    // them and queries the database it is given, not m_db. The price is the fourth column: with 2
    // price decimals the last argument reads "-1,-1,-1,2".
    CQVMainServices& main = *m_pMainDlg;
    const QString customers = CustomerFilter();
    const QString products = ProductFilter();
    ExportGridToExcel(
        this, CP::kExportTitle, main.m_db.path(),
        [customers, products](CppSQLite3DB& db, long&) {
            return CProductsBLL().GetCustPriceList(db, customers, products);
        },
        CP::kExportHeaders, CP::kExportFields, QStringLiteral("-1,-1,-1,%1").arg(main.m_nPriceDecimals),
        *m_exportUi);
}

void CCustPriceDlg::ShowCustomerList(const QString& text)
{
    // One customer filters the list: several names joined would match none.
    if (!m_pCompanyPicker)
        m_pCompanyPicker = new CCompanyPickerDlg(this, 0, m_pMainDlg, false);
    // The "all" text means no filter, so it is searched as an empty text rather than as a name.
    QString search = Safe(text);
    if (search == CP::kAllCustomers)
        search.clear();
    (void)m_pCompanyPicker->Fill(search, CCompanyPickerDlg::kCustomers, m_edCustomer, m_pMainDlg, true, false);
}

void CCustPriceDlg::ShowProductList(const QString& text)
{
    // Made on first use and then kept; until then ProductList() returns null.
    if (!m_pProductPicker)
        m_pProductPicker = new CProductMultiSelDlg(this);
    QString search = Safe(text);
    if (search == CP::kAllProducts)
        search.clear();
    (void)m_pProductPicker->ShowBelow(search, m_edProduct, m_pMainDlg, QString(), false);
}

// ---- layout and painting ---------------------------------------------------------

void CCustPriceDlg::LayOut()
{
    const int w = width();
    if (w <= 0 || height() <= 0)
        return;
    m_btnTitle->setGeometry(15, 5, 150, 24);
    // The filter bar is placed from the right edge leftwards, with right holding the next free
    // edge. For a width of 1000 the query button starts at 930, the product arrow at 902, its edit
    // at 702, the customer arrow at 674 and its edit at 474.
    int right = w - 10;
    m_btnQuery->setGeometry(right - 60, 5, 60, 24);
    right -= 60 + 10;
    m_btnProductDrop->setGeometry(right - 18, 5, 18, 24);
    right -= 18;
    m_edProduct->setGeometry(right - 200, 5, 200, 24);
    right -= 200 + 10;
    m_btnCustomerDrop->setGeometry(right - 18, 5, 18, 24);
    right -= 18;
    m_edCustomer->setGeometry(right - 200, 5, 200, 24);

    // Rights are asked on each layout, so a change in them takes effect with the next resize.
    const bool mayAdd = m_pMainDlg->HasRight(CP::kRightAdd);
    const bool mayExchange = m_pMainDlg->HasRight(CP::kRightExchange);
    m_btnAddByCustomer->setGeometry(10, 39, 90, 25);
    m_btnAddByProduct->setGeometry(110, 39, 90, 25);
    m_btnAddByCustomer->setVisible(mayAdd);
    m_btnAddByProduct->setVisible(mayAdd);
    // Import and export move left into the gap when the adding buttons are hidden: import then
    // starts at 10 and export at 80, instead of 210 and 280.
    const int x = mayAdd ? 210 : 10;
    m_btnImport->setGeometry(x, 39, 60, 25);
    m_btnExport->setGeometry(x + 70, 39, 60, 25);
    m_btnImport->setVisible(mayExchange);
    m_btnExport->setVisible(mayExchange);

    // A page lower than kContentTop gives a content height of 0 instead of a negative one. Hidden
    // views are sized too, so ShowView can switch without a new layout.
    const QRect content(0, kContentTop, w, std::max(0, height() - kContentTop));
    for (QWidget* view : std::initializer_list<QWidget*>{m_pPriceList, m_pProdCustPrice, m_pCustProdPrice})
        view->setGeometry(content);
}

void CCustPriceDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        LayOut();
}

void CCustPriceDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // When the bitmap could not be loaded, the strip simply stays white.
    if (!m_titleStrip.isNull())
        SkinDraw::DrawStretchH(p, m_titleStrip, QRect(0, 0, width(), 33), SkinColor::Rgb(255, 0, 255), 255, 0);
}

// ---- keys -------------------------------------------------------------------------

bool CCustPriceDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The pick lists take Enter, Up and Down on their edits themselves.
    if (P::TakePageKey(watched, event, m_btnTitle, {m_edCustomer, m_edProduct}))
        return true;
    return QWidget::eventFilter(watched, event);
}
