#include "CProdCustPriceDlg.h"

#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CCustomerBLL.h>
#include <CProductMultiSelDlg.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <ProgramFolder.h>
#include <SkinFont.h>
#include <SpreadApi.h>
#include <SplitString.h>
#include <VirtualKey.h>

#include <QKeyEvent>
#include <QPainter>

namespace {

QString Safe(QString text)
{
    CSysBLL::GetSafeString(text);
    return text;
}

// A rectangle given by its edges, the right and bottom ones outside it.
QRect FromLTRB(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

const QString kEllipsis = QStringLiteral("…");
const QString kPriceLabel = QStringLiteral("零售价：%1，批发价：%2");

}  // namespace

CProdCustPriceDlg::CProdCustPriceDlg(QWidget* parent, CQVMainServices* main)
    : QWidget(parent)
    , m_main(main ? main : g_pMainDlg)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);

    m_lblProduct = new CSkinLabel(QStringLiteral("货品："), this);
    m_lblProduct->setObjectName(QStringLiteral("ctl_2333"));
    m_edProduct = new CSkinEdit(this);
    m_edProduct->setObjectName(QStringLiteral("ctl_2064"));
    m_edProduct->SetPromptText(PromptText());
    if (m_main)
        m_edProduct->setFont(m_main->PageFont());
    m_btnDrop = new CSkinBtn(this);
    m_btnDrop->setObjectName(QStringLiteral("ctl_2318"));
    m_btnPrices = new CSkinBtn(this);
    m_btnPrices->setObjectName(QStringLiteral("ctl_2319"));
    m_btnPrices->setFocusPolicy(Qt::NoFocus);
    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_2317"));
    m_btnSave = new CSkinBtn(QStringLiteral("保存(&S)"), this);
    m_btnSave->setObjectName(QStringLiteral("ctl_2080"));
    m_btnCancel = new CSkinBtn(QStringLiteral("取消(&C)"), this);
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
    // The price line is a button only to be drawn like the others: plain
    // black text on the panel.
    m_btnPrices->SetBitmaps(QString(), QString(), QString(), QString());
    m_btnPrices->SetAlignLeft(true);
    m_btnPrices->SetTextColors(SkinColor::kBlack, SkinColor::kBlack);
    for (CSkinBtn* button : {m_btnDrop, m_btnSave, m_btnCancel}) {
        // Enter is the panel's to decide (keyPressEvent).
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    m_tip = new CBalloonTip(this);
    m_tip->SetBorder(CBalloonTip::kBorder, 1);
    m_tip->SetColorBk(CBalloonTip::kBackTop, CBalloonTip::kBackMiddle, CBalloonTip::kBackBottom);
    m_tip->SetAutoPopDelay(kTipDelay);

    InitGrid();

    connect(m_btnSave, &QPushButton::clicked, this, &CProdCustPriceDlg::OnSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &CProdCustPriceDlg::OnCancel);
    connect(m_btnDrop, &QPushButton::clicked, this, [this] { ShowProductList(QString()); });
    // textEdited: a name written by the list or by SetProduct opens nothing.
    connect(m_edProduct, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString name = Safe(text);
        ShowProductList(name == PromptText() ? QString() : name);
    });
    m_edProduct->installEventFilter(this);

    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { OnGridClick(); });
    connect(m_grid, &CSpreadGrid::KeyUp, this, &CProdCustPriceDlg::OnGridKeyUp);
    // An input method delivers its text without key events: what is typed
    // into the name cell's editor counts as well.
    connect(&m_grid->model(), &GridModel::cellTextChanged, this, [this](int row, int col) {
        if (col == kColName && m_grid->view().isEditing() && m_grid->spreadRow(row) > 0 &&
            m_grid->view().currentRow() == row && m_grid->view().currentColumn() == col)
            OnCustomerTyped();
    });
    connect(m_grid, &CSpreadGrid::KeyPreview, this, &CProdCustPriceDlg::OnGridKeyPreview);
    connect(m_grid, &CSpreadGrid::LeaveCell, this,
            [this](int col, int row, int newCol, int newRow, bool*) {
                OnLeaveCell(col, row);
                if (newCol > 0 && newRow > 0)
                    HideCustomerList();
            });
    connect(m_grid, &CSpreadGrid::Scrolled, this, &CProdCustPriceDlg::HideCustomerList);
}

CProdCustPriceDlg::~CProdCustPriceDlg() = default;

QString CProdCustPriceDlg::PromptText()
{
    return QStringLiteral("请直接输入或选择货品");
}

void CProdCustPriceDlg::InitGrid()
{
    ::InitGrid(m_grid, true, false);
    SSSetMaxCols(m_grid, kDataCols);
    SSSetMaxRows(m_grid, kDefaultRows);
    SSSetText(m_grid, 0, 0, QStringLiteral("行号"));
    SSSetText(m_grid, kColName, 0, QStringLiteral("客户名称"));
    SSSetText(m_grid, kColPick, 0, QStringLiteral("客户名称"));
    SSSetText(m_grid, kColPrice, 0, QStringLiteral("大客户批发价"));
    SSSetText(m_grid, kColProductID, 0, QStringLiteral("ID"));
    SSAddCellSpan(m_grid, kColName, 0, 2, 1);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);

    SpreadCellType name;
    SSSetTypeEdit(m_grid, &name, 0, 0);
    SSSetCellType(m_grid, kColName, SpreadArg::kAll, &name);
    SpreadCellType pick;
    SSSetTypeStaticText(m_grid, &pick, SpreadArg::kTextCenter);
    SSSetCellType(m_grid, kColPick, SpreadArg::kAll, &pick);
    // "楷体_GB2312", 16 pixels high, light: the "…" reads as a button.
    SSSetFont(m_grid, kColPick, SpreadArg::kAll, SkinFont::Make(QStringLiteral("楷体_GB2312"), 16, 300));
    SpreadCellType price;
    SSSetTypeNumberEx(m_grid, &price, 0, m_main ? m_main->m_nPriceDecimals : 2, 0, kMaxPrice, u'.', u',', true);
    SSSetCellType(m_grid, kColPrice, SpreadArg::kAll, &price);
    SpreadCellType id;
    SSSetTypeStaticText(m_grid, &id, 0);
    SSSetCellType(m_grid, kColProductID, SpreadArg::kAll, &id);
    for (int row = 1; row <= kDefaultRows; ++row)
        PaintRow(row, false);
    SSSetActiveCell(m_grid, kColName, 1);
}

// ---- layout ------------------------------------------------------------------

int CProdCustPriceDlg::FitRows() const
{
    int rows = (height() - kBottomRoom - kGridTop - kHeaderHeight) / kRowHeight + 1;
    if (m_main && m_main->m_bSmallScreen)
        rows = std::max(rows - 2, kMinSmallScreenRows);
    if (rows < SSGetMaxRows(m_grid) && rows > kDefaultRows)
        ++rows;
    return rows;
}

int CProdCustPriceDlg::LastFilledRow() const
{
    for (int row = SSGetMaxRows(m_grid); row >= 1; --row) {
        if (!GetGridCellText(m_grid, kColName, row).isEmpty())
            return row;
    }
    return 0;
}

void CProdCustPriceDlg::SetRowCount(int rows)
{
    // Rows that hold a customer stay, whatever fits.
    rows = std::max(rows, LastFilledRow());
    const int before = SSGetMaxRows(m_grid);
    if (rows == before)
        return;
    SSSetMaxRows(m_grid, rows);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    for (int row = before + 1; row <= rows; ++row)
        PaintRow(row, row == m_nRow);
    if (m_nRow > rows)
        m_nRow = 1;
}

void CProdCustPriceDlg::LayOut()
{
    m_lblProduct->setGeometry(FromLTRB(10, 0, 50, 24));
    m_edProduct->setGeometry(FromLTRB(50, 0, 250, 24));
    m_btnDrop->setGeometry(FromLTRB(250, 0, 268, 24));
    m_btnPrices->setGeometry(FromLTRB(278, 0, 578, 24));

    const int w = width();
    m_nFitRows = FitRows();
    if (m_nFitRows >= SSGetMaxRows(m_grid))
        SetRowCount(m_nFitRows);
    else
        SetRowCount(std::max(m_nFitRows, int(kDefaultRows)));
    const int gridBottom = kGridTop + kHeaderHeight + m_nFitRows * kRowHeight;
    m_grid->setGeometry(FromLTRB(0, kGridTop, w, gridBottom));
    static constexpr double kShares[kDataCols + 1] = {0.06, -1, 0.06, 0.3, 0};
    SetGridColWidths(m_grid, w, kDataCols + 1, kShares);
    m_btnCancel->setGeometry(FromLTRB(w - 70, gridBottom + 10, w - 10, gridBottom + 35));
    m_btnSave->setGeometry(FromLTRB(w - 140, gridBottom + 10, w - 80, gridBottom + 35));
}

void CProdCustPriceDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        LayOut();
}

void CProdCustPriceDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(SkinColor::ToQColor(kLineColor));
    p.drawLine(0, kGridTop - 1, width() - 16, kGridTop - 1);
}

// ---- product -----------------------------------------------------------------

QString CProdCustPriceDlg::FormatPrice(double value) const
{
    return FormatDecimal(value, m_main ? m_main->m_nPriceDecimals : 2);
}

void CProdCustPriceDlg::ShowPrices(double retail, double wholesale)
{
    m_btnPrices->setText(kPriceLabel.arg(FormatPrice(retail), FormatPrice(wholesale)));
}

QString CProdCustPriceDlg::PriceText() const
{
    return m_btnPrices->text();
}

QString CProdCustPriceDlg::ProductName() const
{
    const QString name = Safe(m_edProduct->text());
    return name == PromptText() ? QString() : name;
}

void CProdCustPriceDlg::SetProduct(int productId)
{
    m_btnPrices->setText(QString());
    m_edProduct->SetText(QString());
    if (m_main) {
        CppSQLite3Query q = CProductsBLL().GetProductsByID(m_main->m_db, productId);
        if (!q.eof()) {
            ShowPrices(q.getFloatField(QStringLiteral("Price")), q.getFloatField(QStringLiteral("WholesalePrice")));
            m_edProduct->SetText(q.getStringField(QStringLiteral("ProductName")));
        }
    }
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (row <= 0 || col <= 0) {
        row = m_nRow;
        col = m_nCol;
    }
    Highlight(row, col);
    show();
}

void CProdCustPriceDlg::OnProductChosen()
{
    m_btnPrices->setText(QString());
    if (!m_main)
        return;
    CppSQLite3Query q = CProductsBLL().GetProductByName(m_main->m_db, Safe(m_edProduct->text()));
    if (!q.eof())
        ShowPrices(q.getFloatField(QStringLiteral("Price")), q.getFloatField(QStringLiteral("WholesalePrice")));
}

void CProdCustPriceDlg::ShowProductList(const QString& search)
{
    if (!m_main)
        return;
    if (!m_prodList) {
        m_prodList = new CProductMultiSelDlg(this);
        connect(m_prodList, &CProductMultiSelDlg::ProductsChosen, this,
                [this](QWidget*, const QString&) { OnProductChosen(); });
    }
    m_prodList->ShowBelow(search, m_edProduct, m_main, QString(), false);
}

void CProdCustPriceDlg::HideProductList()
{
    if (m_prodList && m_prodList->isVisible())
        m_prodList->HidePopup();
}

// ---- grid ----------------------------------------------------------------------

void CProdCustPriceDlg::PaintRow(int row, bool selected)
{
    if (row < 1 || row > SSGetMaxRows(m_grid))
        return;
    const COLORREF back = selected ? kSelectedBack : kNormalBack;
    // The name cell and its "…" cell read as one field: lines above and
    // below, none between them.
    SSSetBorder(m_grid, kColName, row, SpreadArg::kBorderBottom, SpreadArg::kBorderStyleSolid, kLineColor);
    SSSetBorder(m_grid, kColPick, row, SpreadArg::kBorderBottom | SpreadArg::kBorderTop,
                SpreadArg::kBorderStyleSolid, kLineColor);
    SSSetBorder(m_grid, kColName, row, SpreadArg::kBorderRight, SpreadArg::kBorderStyleSolid, back);
    SSSetColorRange(m_grid, 1, row, kDataCols, row, back, kRowText);
}

void CProdCustPriceDlg::Highlight(int row, int col)
{
    if (row <= 0 || col <= 0 || row > SSGetMaxRows(m_grid))
        return;
    if (m_nRow != row)
        SSSetText(m_grid, kColPick, m_nRow, QString());
    SSSetText(m_grid, kColPick, row, kEllipsis);
    PaintRow(m_nRow, false);
    PaintRow(row, true);
    m_nRow = row;
    m_nCol = col;
}

void CProdCustPriceDlg::OnGridClick()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (col <= 0 || row <= 0)
        return;
    Highlight(row, col);
    if (col == kColPick)
        ShowCustomerList(QString());
}

void CProdCustPriceDlg::ShowCustomerList(const QString& search)
{
    if (!m_main)
        return;
    if (!m_custList) {
        m_custList = new CCompanyPickerDlg(this, 0, m_main);
        connect(m_custList, &CCompanyPickerDlg::NamesChosen, this,
                [this](QWidget*, const QString& names) { OnCustomersChosen(names); });
    }
    m_custList->FillForOwner(search, m_grid, kColName, CCompanyPickerDlg::kCustomers, false, false);
}

void CProdCustPriceDlg::HideCustomerList()
{
    if (m_custList && m_custList->isVisible())
        m_custList->HidePopup();
}

void CProdCustPriceDlg::OnGridKeyUp(int vk)
{
    // The arrows were the list's or the grid's on the way down.
    if (vk == VirtualKey::kLeft || vk == VirtualKey::kRight || vk == VirtualKey::kUp || vk == VirtualKey::kDown)
        return;
    OnCustomerTyped();
}

void CProdCustPriceDlg::OnCustomerTyped()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (col != kColName || row <= 0)
        return;
    const QString text = SSGetText(m_grid, kColName, row);
    if (text == m_strLastCustomer && !text.isEmpty())
        return;
    m_strLastCustomer = text;
    ShowCustomerList(text);
}

void CProdCustPriceDlg::OnGridKeyPreview(int vk, Qt::KeyboardModifiers /*mods*/, bool* consumed)
{
    // While the customer list is open under the cell's editor, the list
    // takes Up, Down and Enter before the grid sees them.
    const bool listShown = m_custList && m_custList->isVisible();
    switch (vk) {
    case VirtualKey::kEscape:
    case VirtualKey::kReturn:
        *consumed = true;
        break;
    case VirtualKey::kUp:
    case VirtualKey::kDown:
        *consumed = true;
        if (!listShown)
            MoveRow(vk == VirtualKey::kDown ? 1 : -1);
        break;
    default:
        break;
    }
}

void CProdCustPriceDlg::MoveRow(int step)
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    const int rows = SSGetMaxRows(m_grid);
    if (rows <= 0)
        return;
    // A move by code tells the grid's handlers nothing: leave the cell here.
    SSSetEditMode(m_grid, false);
    OnLeaveCell(col, row);
    int next = row + step;
    if (next > rows)
        next = 1;
    else if (next < 1)
        next = rows;
    SSSetActiveCell(m_grid, std::max(col, 1), next);
    Highlight(next, std::max(col, 1));
}

void CProdCustPriceDlg::OnLeaveCell(int col, int row)
{
    if (col == kColName && row > 0)
        UpdateRowFromCustomer(row);
}

void CProdCustPriceDlg::UpdateRowFromCustomer(int row)
{
    if (!m_main)
        return;
    const QString product = ProductName();
    const QString customer = Safe(SSGetText(m_grid, kColName, row));
    if (customer.isEmpty()) {
        SSSetText(m_grid, kColProductID, row, QString());
        return;
    }
    try {
        QString error;
        CppSQLite3Query company = CCustomerBLL().QueryCompanyByName(m_main->m_db, customer, error);
        if (!company.eof()) {
            CppSQLite3Query q = CProductsBLL().GetCustProductByProdName(m_main->m_db, product, customer, true);
            if (!q.eof()) {
                SSSetText(m_grid, kColPrice, row, FormatPrice(q.getFloatField(QStringLiteral("CompPrice"))));
                SSSetText(m_grid, kColProductID, row, q.getStringField(QStringLiteral("ProductID")));
            }
        } else if (!SSGetText(m_grid, kColProductID, row).isEmpty()) {
            SSSetText(m_grid, kColPrice, row, QStringLiteral("0"));
            SSSetText(m_grid, kColProductID, row, QString());
        }
    } catch (const CppSQLite3Exception& e) {
        // The row keeps what it showed; the save checks the name again.
        CSuperLog::WriteLog(QStringLiteral("CProdCustPriceDlg:") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
}

void CProdCustPriceDlg::OnCustomersChosen(const QString& names)
{
    QStringList entries;
    SplitString(names, QLatin1Char('~'), entries);
    QStringList chosen;
    for (const QString& entry : entries) {
        QStringList fields;
        SplitString(entry, QLatin1Char(','), fields);
        if (!entry.isEmpty())
            chosen.append(fields.value(0));
    }
    if (chosen.isEmpty())
        return;
    // The open editor holds the typed search text: close it first, or it
    // would write that text back over the chosen name.
    SSSetEditMode(m_grid, false);
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    row = std::max(row, 1);
    if (row + int(chosen.size()) - 1 >= SSGetMaxRows(m_grid))
        SetRowCount(row + int(chosen.size()));
    for (int i = 0; i < chosen.size(); ++i) {
        SSSetText(m_grid, kColName, row, chosen.at(i));
        m_strLastCustomer = chosen.at(i);
        UpdateRowFromCustomer(row);
        if (i + 1 == chosen.size()) {
            SSSetActiveCell(m_grid, kColPrice, row);
            Highlight(row, kColPrice);
            SSSetEditSel(m_grid, 0, -1);
        } else {
            ++row;
            SSSetActiveCell(m_grid, kColName, row);
        }
    }
}

void CProdCustPriceDlg::ClearGrid()
{
    SSSetEditMode(m_grid, false);
    SSClearDataRange(m_grid, 1, 1, kDataCols, SpreadArg::kAll);
    m_strLastCustomer.clear();
}

// ---- save and cancel ------------------------------------------------------------

void CProdCustPriceDlg::TipAtProduct(const QString& text)
{
    const QPoint at = m_edProduct->mapToGlobal(QPoint(10, 5));
    m_tip->SetAutoPopDelay(kTipDelay);
    m_tip->ShowHelpTooltip(at, text);
    m_edProduct->setFocus();
}

void CProdCustPriceDlg::TipAtCell(int row, int dx, const QString& text)
{
    QRect cell;
    SSGetCellRect(m_grid, kColName, row, &cell);
    const QPoint at = m_grid->mapToGlobal(QPoint(cell.left() + cell.width() + dx, cell.top() + 10));
    m_tip->SetAutoPopDelay(kTipDelay);
    m_tip->ShowHelpTooltip(at, text);
}

void CProdCustPriceDlg::OnSave()
{
    if (!m_main)
        return;
    // What is typed into a cell counts.
    SSSetEditMode(m_grid, false);
    const QString product = ProductName();
    if (product.isEmpty()) {
        TipAtProduct(QStringLiteral("请输入货品名称!"));
        return;
    }
    // Each record keeps its grid row, so that a refused customer is shown
    // where it stands, whatever blank rows lie before it.
    QList<QStringList> records;
    QList<int> gridRows;
    CCustomerBLL customers;
    for (int row = 1; row <= SSGetMaxRows(m_grid); ++row) {
        const QString name = Safe(SSGetText(m_grid, kColName, row));
        if (name.isEmpty())
            continue;
        double price = 0;
        SSGetFloat(m_grid, kColPrice, row, &price);
        // The stored company code is the code of the partner the name
        // names (none for a name that is no partner; the save refuses it).
        QString code;
        QString error;
        CppSQLite3Query company = customers.QueryCompanyByName(m_main->m_db, name, error);
        if (!company.eof())
            code = company.getStringField(QStringLiteral("CompanyCode"));
        records.append({code, name, FormatPrice(price), SSGetText(m_grid, kColProductID, row)});
        gridRows.append(row);
    }
    if (records.isEmpty()) {
        TipAtCell(1, -10, QStringLiteral("请输入客户资料!"));
        SSSetActiveCell(m_grid, kColName, 1);
        return;
    }
    QString error;
    int errorRow = -1;
    const int result = CProductsBLL().InsertCustPriceByProd(m_main->m_db, records, int(records.size()), product,
                                                            error, errorRow);
    if (result < 0) {
        if (errorRow < 0 || errorRow >= gridRows.size())
            TipAtProduct(error);
        else
            TipAtCell(gridRows.at(errorRow), 10, error);
        return;
    }
    ClearGrid();
    SSSetText(m_grid, kColPick, m_nRow, kEllipsis);
}

void CProdCustPriceDlg::OnCancel()
{
    HideCustomerList();
    HideProductList();
    ClearGrid();
    SetRowCount(m_nFitRows);
    emit CancelRequested();
    if (QWidget* host = parentWidget())
        host->setFocus();
}

// ---- keys and mouse ---------------------------------------------------------------

void CProdCustPriceDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == m_btnDrop)
            ShowProductList(QString());
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CProdCustPriceDlg::mousePressEvent(QMouseEvent* event)
{
    m_tip->HideTooltip();
    HideProductList();
    QWidget::mousePressEvent(event);
}

bool CProdCustPriceDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edProduct && event->type() == QEvent::FocusOut)
        m_tip->HideTooltip();
    return QWidget::eventFilter(watched, event);
}
