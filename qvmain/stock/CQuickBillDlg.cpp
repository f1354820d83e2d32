// The quick entry: controls, layout, new and loaded bills, the partner and
// debt fields, the discounted-amount state, commands and keys.
#include "CQuickBillDlg.h"

#include "CQuickBillGrid.h"
#include "StockFlowNames.h"

#include <CBalloonTip.h>
#include <CBusyGuard.h>
#include <CGrapChexBox.h>
#include <CNumEdit.h>
#include <CPurBLL.h>
#include <CQVMainServices.h>
#include <CSaleBLL.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <DropLinesQuestion.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <QueryFirstRow.h>
#include <SkinColor.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace {

using G = CQuickBillGrid;

// The stem is joined to each name as it stands, so it has to end with its backslash: "\Skin2\" and
// "droparrow_normal.bmp" make one path.
void SetPictures(CSkinBtn* b, const QString& stem, const char* normal, const char* on, const char* press,
                 const char* disable)
{
    b->SetBitmaps(stem + QLatin1String(normal), stem + QLatin1String(on), stem + QLatin1String(press),
                  stem + QLatin1String(disable));
}

}  // namespace

// The order matters: the controls exist before they are skinned, the grid comes after both, and
// LoadBill is last because it fills the grid and the controls alike. The bill id is still empty
// here, so the entry starts as a new bill, which also sets the prompt and the partner label for
// the bill type.
CQuickBillDlg::CQuickBillDlg(CQVMainServices& main, const QString& billType, QWidget* parent)
    : QWidget(parent), m_main(main), m_billType(billType)
{
    // Qt then does not erase the background before painting. That holds only as long as paintEvent
    // fills the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);
    CreateControls();
    SkinControls();
    m_lines = new CQuickBillGrid(main, *this, this, m_tip);
    m_lines->Grid()->installEventFilter(this);
    // The entry's Alt keys before a cell or its open editor takes them as
    // typed text.
    connect(m_lines->Grid(), &CSpreadGrid::KeyPreview, this,
            [this](int vk, Qt::KeyboardModifiers mods, bool* consumed) {
                if (!*consumed && OnAltKey(VirtualKey::ToQt(vk), mods))
                    *consumed = true;
            });
    m_partner->SetMaxChars(50);
    m_debt->setMaxLength(10);
    m_debt->SetDecimals(main.m_nMoneyDecimals);
    m_debt->SetIntDigits(12);
    ShowPartnerFields(false);
    LoadBill();
}

CQuickBillDlg::~CQuickBillDlg()
{
    // The child widgets are still alive in this body; the QWidget base deletes them afterwards.
    HidePopups();
}

bool CQuickBillDlg::IsSale() const { return m_billType == StockFlowNames::kSale; }

bool CQuickBillDlg::IsPurchase() const { return !IsSale(); }

// Both forms occur: the id is empty at the start and after a save, and "0" after DropBill.
bool CQuickBillDlg::IsNewBill() const { return m_billId.isEmpty() || m_billId == QStringLiteral("0"); }

bool CQuickBillDlg::DebtChecked() const { return m_debtBox->GetCheck() != 0; }

void CQuickBillDlg::SetDebtText(const QString& text)
{
    // The dialog's own fill: no end of the discount state.
    m_filling = true;
    m_debt->setText(text);
    m_filling = false;
}

// An edit that holds just the prompt counts as having no partner. GetSafeString changes the text
// in place, so the comparison is made on the cleaned text.
QString CQuickBillDlg::PartnerText() const
{
    QString partner = m_partner->text();
    CSysBLL::GetSafeString(partner);
    return partner == m_prompt ? QString() : partner;
}

void CQuickBillDlg::CreateControls()
{
    auto button = [this](const QString& text, int id) {
        auto* b = new CSkinBtn(text, this);
        b->setObjectName(QStringLiteral("ctl_%1").arg(id));
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    m_debtBox = new CGrapChexBox(QStringLiteral("有欠款"), CGrapChexBox::KindCheck, this);
    m_debtBox->setObjectName(QStringLiteral("ctl_%1").arg(kIdDebtBox));
    m_partnerLabel = new CSkinLabel(QStringLiteral("往来："), this);
    m_partner = new CSkinEdit(this);
    m_partner->setObjectName(QStringLiteral("ctl_%1").arg(kIdPartner));
    // Whatever brings the focus to the partner, typing names another one.
    m_partner->SetSelectOnEntry(true);
    m_picker = button(QString(), kIdPicker);
    m_debtLabel = new CSkinLabel(QStringLiteral("欠款："), this);
    m_debt = new CNumEdit(this);
    m_debt->setObjectName(QStringLiteral("ctl_%1").arg(kIdDebt));
    m_save = button(QStringLiteral("保存(&S)"), kIdSave);
    m_cancel = button(QStringLiteral("取消(&C)"), kIdCancel);
    m_discountLabel = new CSkinLabel(this);
    m_discountLabel->setObjectName(QStringLiteral("ctl_%1").arg(kIdDiscount));
    for (int i = 0; i < 3; ++i) {
        m_bar[i] = button(QString(), 2202 + i);
        // This replaces the StrongFocus given by the button helper, so Tab and clicks never land
        // on the three bar pieces.
        m_bar[i]->setFocusPolicy(Qt::NoFocus);
    }

    connect(m_debtBox, &QPushButton::clicked, this, &CQuickBillDlg::OnDebtCheck);
    connect(m_picker, &QPushButton::clicked, this, [this] { OpenCompanyPicker(QString()); });
    connect(m_save, &QPushButton::clicked, this, &CQuickBillDlg::OnSave);
    connect(m_cancel, &QPushButton::clicked, this, &CQuickBillDlg::OnCancelBill);
    // Qt sends textEdited for the user's typing and not for text set by the program. Loading a
    // bill therefore neither opens the picker nor ends the discount state.
    connect(m_partner, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString key = text;
        CSysBLL::GetSafeString(key);
        OpenCompanyPicker(key == m_prompt ? QString() : key);
        EndDiscountState();
    });
    connect(m_debt, &QLineEdit::textEdited, this, [this] { EndDiscountState(); });
    // The filter lets eventFilter see the keys of these fields before they do, and tells it when
    // the partner edit loses the focus.
    for (QWidget* w : {static_cast<QWidget*>(m_partner), static_cast<QWidget*>(m_picker),
                       static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_debt)})
        w->installEventFilter(this);
}

void CQuickBillDlg::SkinControls()
{
    SetPictures(m_picker, QStringLiteral("\\Skin2\\"), "droparrow_normal.bmp", "droparrow_on.bmp",
                "droparrow_press.bmp", "droparrow_disable.bmp");
    SetPictures(m_save, QStringLiteral("\\Skin2\\dialog\\"), "btn_h_normal.bmp", "btn_h_on.bmp", "btn_h_press.bmp",
                "btn_h_disable.bmp");
    SetPictures(m_cancel, QStringLiteral("\\Skin2\\btn\\"), "btn_normal.bmp", "btn_on.bmp", "btn_press.bmp",
                "btn_disable.bmp");
    const char* bars[] = {"verbar_up.bmp", "verbar.bmp", "verbar_down.bmp"};
    for (int i = 0; i < 3; ++i)
        SetPictures(m_bar[i], QStringLiteral("\\Skin2\\verbar\\"), bars[i], bars[i], bars[i], bars[i]);
    const QFont& font = m_main.PageFont();
    m_partner->setFont(font);
    m_debt->setFont(font);
    m_discountLabel->SetFont(font);
}

// ---- layout ------------------------------------------------------------------

void CQuickBillDlg::ArrangeLayout()
{
    // There is nothing to arrange until the constructor has made the grid.
    if (!m_lines)
        return;
    CSpreadGrid* grid = m_lines->Grid();
    CSpreadGrid* totals = m_lines->Totals();
    grid->hide();
    totals->hide();
    const int W = width();
    const int H = height();
    // The fixed parts take 153 pixels and the rest is divided into lines, never fewer than
    // kMinLines. With a line height of 25, say, a height of 600 gives 447 / 25 = 17 lines.
    int fit = std::max(kMinLines, (H - 100 - 2 - 51) / G::kLineHeight);
    // When the bill has more lines than fit, one more row is used, unless the window is already at
    // the minimum: 20 lines with room for 17 gives 18.
    if (m_lines->Lines() > fit && fit > kMinLines)
        ++fit;
    // Blank lines are added until the area is full. The test keeps this from ever shortening a
    // bill that has more lines than fit.
    if (m_lines->Lines() <= fit)
        m_lines->SetLines(fit);
    // The count is kept for the next ClearAll, which starts a bill with as many lines, and for the
    // grid, which asks through LinesThatFit.
    m_fitLines = fit;
    const int bottom = 2 + G::kLineHeight * fit + G::kHeaderHeight;
    grid->setGeometry(0, 2, W, bottom - 2);
    totals->setGeometry(0, bottom, W, G::kLineHeight);
    const int totalsBottom = bottom + G::kLineHeight;
    // This is read after SetLines, so added lines count. The bar pieces show only when there is
    // nothing to scroll to.
    const bool allFit = m_lines->Lines() <= fit;
    m_bar[0]->setGeometry(W - 15, 2, 15, 18);
    m_bar[1]->setGeometry(W - 15, 20, 15, std::max(0, totalsBottom - 18 - 20));
    m_bar[2]->setGeometry(W - 15, totalsBottom - 18, 15, 18);
    for (CSkinBtn* b : m_bar)
        b->setVisible(allFit);
    ArrangeBottomRow();
    m_lines->SetColumnWidths(W);
    grid->show();
    totals->show();
    // The pieces lie over the right 15 pixels of the grid and the totals, which both span the full
    // width, so they have to be on top.
    for (CSkinBtn* b : m_bar)
        if (allFit)
            b->raise();
}

// Fields are placed from the left by a running x, while the two buttons keep their distance from
// the right edge. In the discount state the label takes 120 pixels, moving the debt box from 15 to
// 135, and the partner and debt edits give back 20 and 10. Without it the label has no width and
// so vanishes. Every change of m_discount has to be followed by this call.
void CQuickBillDlg::ArrangeBottomRow()
{
    const int B = height();
    const int W = width();
    int x = 5;
    const int discountWidth = m_discount ? 120 : 0;
    m_discountLabel->setGeometry(x, B - 32, discountWidth, 25);
    x += discountWidth + 10;
    m_debtBox->setGeometry(x, B - 32, 60, 20);
    x += 60 + 10;
    m_partnerLabel->setGeometry(x, B - 30, 60, 20);
    x += 60 + 1;
    const int partnerWidth = m_discount ? 180 : 200;
    m_partner->setGeometry(x, B - 36, partnerWidth, 24);
    x += partnerWidth;
    m_picker->setGeometry(x, B - 36, 18, 24);
    x += 18 + 10;
    m_debtLabel->setGeometry(x, B - 36, 40, 24);
    x += 40 + 1;
    m_debt->setGeometry(x, B - 36, m_discount ? 100 : 110, 24);
    m_save->setGeometry(W - 183, B - 36, 75, 25);
    m_cancel->setGeometry(W - 93, B - 36, 75, 25);
}

void CQuickBillDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        ArrangeLayout();
}

void CQuickBillDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(178, 178, 178));
    // The line is drawn at y = 1, just above the grid, which starts at 2.
    p.drawLine(0, 1, m_lines ? m_lines->Grid()->width() : width(), 1);
}

// ---- new and loaded bills ----------------------------------------------------------

void CQuickBillDlg::NewBillCode()
{
    // The prefix must match the one WriteBill passes to UpDateBillCode after an insert, or the
    // code drawn here and the one moved on there belong to different series.
    m_billCode = CSysBLL().GetBillCode(m_main.m_db, IsSale() ? QStringLiteral("XSD") : QStringLiteral("JHD"),
                                       CSysBLL::GetTimeNowShort());
}

void CQuickBillDlg::LoadBill()
{
    if (IsNewBill()) {
        LoadNewBill();
        return;
    }
    LoadSavedBill();
    SSSetActiveCell(m_lines->Grid(), 0, 1);
    m_lines->HighlightLine();
}

void CQuickBillDlg::LoadNewBill()
{
    NewBillCode();
    m_lines->ClearAll(std::max(m_fitLines, kMinLines));
    m_debtBox->SetCheck(0);
    m_partner->SetText(QString());
    SetDebtText(QString());
    // The prompt is kept in a member as well, because PartnerText and the partner's typing handler
    // compare against it.
    m_prompt = IsSale() ? QStringLiteral("请输入客户名称") : QStringLiteral("请输入供应商名称");
    m_partner->SetPromptText(m_prompt);
    m_partnerLabel->setText(IsSale() ? QStringLiteral("客  户：") : QStringLiteral("供应商："));
    m_billDate = CSysBLL::GetTimeNowShort();
    m_loadedPartner.clear();
    m_discount = false;
    ShowPartnerFields(false);
    ArrangeBottomRow();
}

// Each row of the query is one line of the bill and also carries the bill's own fields. Lines go
// to the grid row by row; the bill's fields are simply overwritten, so the last row's values
// stand.
void CQuickBillDlg::LoadSavedBill()
{
    m_partnerLabel->setText(IsSale() ? QStringLiteral("客  户：") : QStringLiteral("供应商："));
    const int id = m_billId.toInt();
    CppSQLite3Query q;
    if (!QueryFirstRow(q, [&] {
            return IsSale() ? CSaleBLL().GetBillDataByBillID(m_main.m_db, id)
                            : CPurBLL().GetBillDataByBillID(m_main.m_db, id);
        }))
        return;
    const int cd = m_main.m_nCountDecimals;
    const int md = m_main.m_nMoneyDecimals;
    m_lines->ClearAll(std::max(m_fitLines, kMinLines));
    double qty = 0;
    double owe = 0;
    double discount = 0;
    double amount = 0;
    int n = 0;
    for (; !q.eof(); q.nextRow()) {
        ++n;
        m_billDate = q.getStringField(QStringLiteral("BillDate"));
        m_billCode = q.getStringField(QStringLiteral("BillCode"));
        // One blank line is kept below the last: the tenth row asks for 11 lines. The grid only
        // grows here.
        if (n + 1 > m_lines->Lines())
            m_lines->SetLines(n + 1);
        const struct {
            int col;
            const char* field;
        } cells[] = {{G::kColCode, "ProductCode"}, {G::kColName, "ProductName"}, {G::kColUnit, "UnitName"},
                     {G::kColPrice, "Price"},      {G::kColQty, "ItemCount"},    {G::kColAmount, "ItemAmount"},
                     {G::kColId, "ProductID"},     {G::kColRemark, "ItemRemark"}};
        for (const auto& c : cells)
            m_lines->SetCell(c.col, n, q.getStringField(QLatin1String(c.field)));
        m_loadedPartner = q.getStringField(QStringLiteral("CompanyName"));
        // Quantities are rounded before they are added, so the total agrees with the rounded
        // lines. The amount total is not summed; it comes from BillAmount.
        qty += m_lines->RoundQty(q.getFloatField(QStringLiteral("ItemCount")));
        owe = q.getFloatField(QStringLiteral("OweAmount"));
        discount = q.getFloatField(QStringLiteral("DiscountAmount"));
        amount = q.getFloatField(QStringLiteral("BillAmount"));
    }
    // The two amounts are compared as formatted text, so a difference too small for the shown
    // decimals is no discount: 100.001 against 100 at two decimals does not count.
    m_discount = FormatDecimal(discount, md) != FormatDecimal(amount, md);
    m_discountLabel->setText(QStringLiteral("折后金额:%1").arg(FormatDecimal(discount, md)));
    ArrangeBottomRow();
    // A negative debt ticks the box as well; only exactly zero leaves it clear.
    const bool owing = std::fabs(owe) > 0;
    m_debtBox->SetCheck(owing ? 1 : 0);
    ShowPartnerFields(owing);
    SetDebtText(FormatDecimal(owe, md));
    m_partner->SetText(m_loadedPartner);
    SSSetText(m_lines->Totals(), G::kColQty, 1, FormatDecimal(qty, cd));
    SSSetText(m_lines->Totals(), G::kColAmount, 1, FormatDecimal(amount, md));
}

void CQuickBillDlg::FocusFirstCell()
{
    m_lines->Grid()->view().setFocus();
    SSSetActiveCell(m_lines->Grid(), 1, 1);
    m_lines->HighlightLine();
}

// ---- partner, debt and the discount state ------------------------------------------------

void CQuickBillDlg::ShowPartnerFields(bool show)
{
    // Only the visibility changes. The texts stay, and PartnerText still reads a partner whose
    // field is hidden.
    for (QWidget* w : {static_cast<QWidget*>(m_partnerLabel), static_cast<QWidget*>(m_partner),
                       static_cast<QWidget*>(m_picker), static_cast<QWidget*>(m_debtLabel),
                       static_cast<QWidget*>(m_debt)})
        w->setVisible(show);
}

void CQuickBillDlg::OnDebtCheck()
{
    // The handler flips the box itself, and everything below reads the new state.
    m_debtBox->SetCheck(DebtChecked() ? 0 : 1);
    if (!m_billId.isEmpty())
        EndDiscountState();
    if (!DebtChecked()) {
        ShowPartnerFields(false);
        SetDebtText(QStringLiteral("0.0"));
        return;
    }
    ShowPartnerFields(true);
    // An amount already entered is kept. Unticking sets 0.0, so ticking again proposes the whole
    // bill: a total of 250 comes back as 250.00 at two decimals.
    if (StringToDouble(m_debt->text()) >= 1e-8)
        return;
    const double total = StringToDouble(GetGridCellText(m_lines->Totals(), G::kColAmount, 1));
    SetDebtText(FormatDecimal(total, m_main.m_nMoneyDecimals));
}

// Called for every edit, this does work only the first time. It matters beyond the label: while
// m_discount is set, OnSave goes back to the list without writing, so each path that changes the
// bill has to come through here.
void CQuickBillDlg::EndDiscountState()
{
    if (!m_discount)
        return;
    m_discount = false;
    ArrangeBottomRow();
}

void CQuickBillDlg::OpenCompanyPicker(const QString& text)
{
    // The picker is made on first use and then kept; each opening only fills it again.
    if (!m_companyPicker) {
        // One partner per bill: a joined choice of several would be saved
        // as one partner with a made-up name.
        m_companyPicker = new CCompanyPickerDlg(this, 0, &m_main, false);
        m_companyPicker->setObjectName(QStringLiteral("companyPicker"));
        // A partner taken: the amount owed is what the line asks next.
        m_companyPicker->SetAfterEnter([this](QWidget* anchor) {
            EndDiscountState();
            CAnchoredPopup::FocusNextField(anchor);
        });
    }
    (void)m_companyPicker->Fill(text, IsSale() ? CCompanyPickerDlg::kCustomers : CCompanyPickerDlg::kSuppliers,
                                m_partner, &m_main, false, false);
}

void CQuickBillDlg::HidePopups()
{
    if (m_lines)
        m_lines->HideProductList();
    if (m_companyPicker)
        m_companyPicker->HidePopup();
    if (m_tip)
        m_tip->HideTooltip();
}

// ---- commands ------------------------------------------------------------------------

void CQuickBillDlg::OnSave()
{
    // What is typed into the open cell belongs to the bill.
    SSSetEditMode(m_lines->Grid(), false);
    // The discount state lasts only until something is edited, so a bill still in it has nothing
    // to write, and saving just returns to the list. Writing it would lose the discount, since
    // SaveBill works the amounts out from the lines and the debt.
    if (m_discount) {
        DropBill();
        return;
    }
    // After a refusal or a failed write the entry stays as typed, for the user to correct.
    if (!SaveBill())
        return;
    m_main.UpdateProdListCache();
    // WriteBill has just put the written bill's id here. Cleared, it makes LoadBill start a fresh
    // bill instead of loading the saved one again.
    m_billId.clear();
    m_billCode.clear();
    LoadBill();
    emit ContentRequested(0, 1);
}

void CQuickBillDlg::OnCancelBill()
{
    SSSetEditMode(m_lines->Grid(), false);
    // Lines typed into a new bill are asked for before they go.
    if (IsNewBill() && m_lines->CountNamedLines() > 0 &&
        !DropLinesQuestion::Ask(IsSale() ? QStringLiteral("销售单") : QStringLiteral("进货单"))) {
        m_lines->Grid()->view().setFocus();
        return;
    }
    DropBill();
}

// The "0" id makes LoadBill take the new-bill path. The busy guard covers only the loading and
// ends before the signal, so whoever receives ContentRequested runs without it.
void CQuickBillDlg::DropBill()
{
    m_billId = QStringLiteral("0");
    {
        CBusyGuard busy(m_main);
        LoadBill();
    }
    emit ContentRequested(0, 1);
}

void CQuickBillDlg::OnBackToList() { emit ContentRequested(0, 0); }

// ---- keys ------------------------------------------------------------------------------

bool CQuickBillDlg::OnAltKey(int key, Qt::KeyboardModifiers mods)
{
    // The keypad flag is ignored, but any further modifier, such as Ctrl or Shift with Alt, means
    // the key is not ours.
    if ((mods & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    switch (key) {
    case Qt::Key_Q: OnBackToList(); return true;
    case Qt::Key_S: OnSave(); return true;
    case Qt::Key_C: OnCancelBill(); return true;
    default: return false;
    }
}

// True means the key is used up and the widget never sees it. That goes for Esc in each filtered
// field, and for Enter even where nothing is done with it, as in the debt edit.
bool CQuickBillDlg::OnEditKey(QWidget* w, int key)
{
    const bool pickerShown = m_companyPicker && m_companyPicker->isVisible();
    if (key == Qt::Key_Escape)
        return true;
    // The arrows move the picker's selection while the focus stays in the partner edit. With the
    // picker hidden they go on to the edit itself.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && w == m_partner) {
        if (!pickerShown)
            return false;
        (void)m_companyPicker->MoveSelection(key == Qt::Key_Down ? 1 : -1);
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter in the partner edit is the list's (see OpenCompanyPicker).
    if (w == m_picker) {
        OpenCompanyPicker(QString());
    } else if (w == m_save) {
        OnSave();
    } else if (w == m_cancel) {
        OnCancelBill();
    }
    return true;
}

bool CQuickBillDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The grid's keys are left out because its KeyPreview signal already brings them to OnAltKey.
    if (event->type() == QEvent::KeyPress && watched != m_lines->Grid()) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (w && (OnAltKey(key->key(), key->modifiers()) || OnEditKey(w, key->key())))
            return true;
    }
    // Losing the focus to the picker itself must not close it, or a click in the list would find
    // it gone. It is hidden only when the focus went elsewhere.
    if (event->type() == QEvent::FocusOut && watched == m_partner && m_companyPicker &&
        m_companyPicker->isVisible() && !m_companyPicker->isActiveWindow() && !m_partner->hasFocus())
        m_companyPicker->HidePopup();
    return QWidget::eventFilter(watched, event);
}

bool CQuickBillDlg::event(QEvent* event)
{
    // The entry's own Alt keys win over the page's while it has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the combination as an ordinary key press instead
        // of firing a shortcut. The command then runs through OnAltKey, so this list of keys has
        // to match the switch there.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::AltModifier &&
            (key->key() == Qt::Key_Q || key->key() == Qt::Key_S || key->key() == Qt::Key_C)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void CQuickBillDlg::keyPressEvent(QKeyEvent* event)
{
    if (OnAltKey(event->key(), event->modifiers()))
        return;
    // Neither Enter nor Esc ever closes the entry.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CQuickBillDlg::mousePressEvent(QMouseEvent* event)
{
    m_lines->HideProductList();
    if (m_companyPicker)
        m_companyPicker->HidePopup();
    QWidget::mousePressEvent(event);
}
