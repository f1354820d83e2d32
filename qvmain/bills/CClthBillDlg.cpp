/*
 * Runs the entry page of one clothing bill: it builds the controls, starts or loads a bill, and
 * keeps code, date, amounts and pop-ups in step. The constructor creates the controls, captions
 * them, sets up the grid and only then prepares a bill, because each step uses what the one before
 * made. Choices made in the pop-ups come back through signals or callbacks, are written into grid
 * cells, and end by restarting a short timer or by moving into the grid. The totals row feeds the
 * due amount and discount rate, which rewrite each other. The two date strings and the start code
 * remembered by PrepareBill decide later whether a changed date needs another bill code.
 */
#include "CClthBillDlg.h"
#include <DiscountRate.h>

#include "BillKinds.h"
#include "BillPageLayout.h"
#include "CBalloonTip.h"
#include "CCompanyPickerDlg.h"
#include "CGrapRadioBox.h"
#include "FocusFrame.h"
#include "CNumEdit.h"
#include "CProductMultiSelDlg.h"
#include "CQVMainServices.h"
#include "CSizeListDlg.h"
#include "CSkinBtn.h"
#include "CSkinDateEdit.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CStyleColorSelDlg.h"
#include "C_Grid.h"
#include "NumberText.h"
#include "PrintTemplateRequest.h"
#include "SkinDraw.h"
#include "SkinPictures.h"
#include "SplitString.h"

#include <QDateEdit>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

CClthBillDlg::CClthBillDlg(CQVMainServices& main, const QString& mode, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_mode(mode)
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first. A
    // change that leaves part of the page unpainted would show stale pixels there.
    setAttribute(Qt::WA_OpaquePaintEvent);
    CreateControls();
    SetCaptions();
    InitGrid();
    WatchKeys();
    // The keyboard user sees which control takes the keys.
    new CFocusRing(this);
    m_codeMonthDate = CSysBLL::GetTimeNowShort();
    // No identifier has been set yet, so this takes the new-bill branch.
    PrepareBill();
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(3000);
    resize(900, 600);
}

CClthBillDlg::~CClthBillDlg()
{
    // The grid goes with the base's children and may still tell of cells
    // then; this page is no listener any more by that time.
    m_grid->disconnect(this);
    m_date->disconnect(this);
    // The pop-ups are top-level windows of the page: gone before it.
    delete m_styleColourPicker.data();
    // These are QPointers, null for a pop-up that was not opened or has already gone; deleting
    // null does nothing.
    delete m_sizeEditor.data();
    delete m_partnerPicker.data();
    delete m_productPicker.data();
}

void CClthBillDlg::CreateControls()
{
    // Names the control after its number, for example "ctl_2097" for the due amount, and hands
    // back the same typed pointer so that creating and naming fit in one expression.
    const auto named = [](auto* w, int id) {
        w->setObjectName(QStringLiteral("ctl_%1").arg(id));
        return w;
    };
    const auto button = [&](int id, const QString& text) { return named(new CSkinBtn(text, this), id); };
    const auto label = [&](int id, const QString& text) { return named(new CSkinLabel(text, this), id); };
    // Decimals follow the shop's money setting. The digits before the point are chosen per field:
    // 12 for amounts, 3 for the rate, so that 100 still fits.
    const auto number = [&](int id, int intDigits) {
        auto* e = named(new CNumEdit(this), id);
        e->SetDecimals(m_main.m_nMoneyDecimals);
        e->SetIntDigits(intDigits);
        e->setFont(m_main.PageFont());
        return e;
    };
    m_title = button(kIdTitle, m_mode + QStringLiteral("单"));
    // The title is a button used as a heading, so it must not take the focus from the entry
    // controls.
    m_title->setFocusPolicy(Qt::NoFocus);
    m_title->SetFontStyle(800, false);
    m_title->SetTextColors(0x68492B, 0x68492B);
    m_title->SetAlignLeft(true);
    m_codeLabel = label(kIdCodeLabel, QStringLiteral("单据编号："));
    m_code = label(kIdCode, QString());
    m_history = button(kIdHistory, QStringLiteral("查看历史单据(&L)"));
    m_out = named(new CGrapRadioBox(QString(), this), kIdOut);
    m_return = named(new CGrapRadioBox(QString(), this), kIdReturn);
    m_partnerLabel = label(kIdPartnerLabel, QString());
    m_partner = named(new CSkinEdit(this), kIdPartner);
    m_partner->SetMaxChars(50);
    m_partner->setFont(m_main.PageFont());
    // Whatever brings the focus to the partner, typing names another one.
    m_partner->SetSelectOnEntry(true);
    m_partnerDrop = button(kIdPartnerDrop, QString());
    m_dateLabel = label(kIdDateLabel, QStringLiteral("日  期"));
    m_date = named(new CSkinDateEdit(this), kIdDate);
    m_date->setFont(m_main.PageFont());
    m_grid = named(new C_Grid(this), kIdGrid);
    m_remarkLabel = label(kIdRemarkLabel, QStringLiteral("  说      明"));
    m_remarkLabel->setFont(m_main.PageFont());
    m_remark = named(new CSkinEdit(this), kIdRemark);
    m_remark->SetMaxChars(100);
    m_remark->setFont(m_main.PageFont());
    m_dueLabel = label(kIdDueLabel, QString());
    m_due = number(kIdDue, 12);
    m_rateLabel = label(kIdRateLabel, QStringLiteral("折扣率"));
    m_rate = number(kIdRate, 3);
    m_percent = label(kIdPercent, QStringLiteral("%"));
    m_paidButton = button(kIdPaidButton, QString());
    m_paid = number(kIdPaid, 12);
    m_cashier = button(kIdCashier, QString());
    m_saveNew = button(kIdSaveNew, QStringLiteral("保存并新增(&S)"));
    m_print = button(kIdPrint, QStringLiteral("打印(&P)"));
    m_preview = button(kIdPreview, QStringLiteral("预览"));
    m_clear = button(kIdClear, QStringLiteral("清空(&C)"));
    m_printOnSave = button(kIdPrintOnSave, QStringLiteral("保存时打印"));
    m_printOnSave->hide();

    // HeadAndFoot copies the pointers as they stand, so this must come after the last control has
    // been created.
    BillPageLayout::DressButtons(HeadAndFoot(), !IsSale());
    m_titleStrip = SkinPictures::Picture(QStringLiteral("\\Skin2\\childtitle.bmp"));

    // textEdited reports the user's typing, not SetText, so filling in a partner from code does
    // not open the list. The prompt text counts as no key and gives the unfiltered list.
    connect(m_partner, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString key = text;
        CSysBLL::GetSafeString(key);
        if (key == m_prompt)
            key.clear();
        ShowPartnerPicker(key);
    });
    connect(m_partnerDrop, &QPushButton::clicked, this, [this] {
        m_partner->setFocus();
        ShowPartnerPicker(QString());
    });
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (!m_settingDate)
            OnDateChange();
    });
    // The number edits answer the user's typing only, never a text set here.
    connect(m_due, &QLineEdit::textEdited, this, &CClthBillDlg::OnAmountAfterDiscountChange);
    // Due and rate each write the other's field. Listening to textChanged instead would make the
    // two handlers call each other and overwrite the number being typed.
    connect(m_rate, &QLineEdit::textEdited, this, &CClthBillDlg::OnDiscountRateChange);
    connect(m_paidButton, &QPushButton::clicked, this, &CClthBillDlg::OnPayInFull);
    connect(m_clear, &QPushButton::clicked, this, &CClthBillDlg::OnClear);
    connect(m_out, &QPushButton::clicked, this, &CClthBillDlg::OnOutRadio);
    connect(m_return, &QPushButton::clicked, this, &CClthBillDlg::OnReturnRadio);
    connect(m_printOnSave, &QPushButton::clicked, m_printOnSave, &CSkinBtn::ToggleCheck);
    connect(m_saveNew, &QPushButton::clicked, this, &CClthBillDlg::OnButtonSaveNew);
    connect(m_print, &QPushButton::clicked, this, [this] { PreparePrint(PrintTemplateRequest::kModePrint); });
    connect(m_preview, &QPushButton::clicked, this, [this] { PreparePrint(PrintTemplateRequest::kModePreview); });
    connect(m_cashier, &QPushButton::clicked, this, &CClthBillDlg::OnButtonCashier);
    // The pop-ups are top-level windows and would stay on screen over the bill list, so they are
    // hidden before the container is asked to swap pages.
    connect(m_history, &QPushButton::clicked, this, [this] {
        HidePickers();
        emit ContentRequested(1, -1);
    });

    connect(m_grid, &C_Grid::RowEntered, this, &CClthBillDlg::OnGridRowEntered);
    connect(m_grid, &C_Grid::LeaveCell, this, &CClthBillDlg::OnGridLeaveCell);
    connect(m_grid, &C_Grid::TextChanged, this, &CClthBillDlg::OnGridCellChange);
    connect(m_grid, &C_Grid::ComboChosen, this, &CClthBillDlg::OnGridComboChosen);
    connect(m_grid, &C_Grid::KeyEvent, this, &CClthBillDlg::OnGridKey);
    connect(m_grid, &C_Grid::CellEntered, this, [this](int row, int) { MarkActiveRow(row); });
}

void CClthBillDlg::SetCaptions()
{
    // Any other mode keeps neutral captions and draws no bill code.
    const BillKinds::ModeTexts texts = BillKinds::TextsOf(m_mode);
    // Kept as a member because it is compared later too: the partner edit and IsDefaultPartner
    // both treat this text as no partner named.
    m_prompt = texts.prompt;
    m_partnerLabel->setText(texts.partnerLabel);
    m_dueLabel->setText(texts.dueLabel);
    m_out->setText(texts.out);
    m_return->setText(texts.ret);
    m_partner->SetPromptText(m_prompt);
}

bool CClthBillDlg::IsReturn() const { return m_return->GetCheck() != 0; }

// Cleans a copy, so the text in the edit stays as the user typed it.
QString CClthBillDlg::PartnerText() const
{
    QString partner = m_partner->text();
    CSysBLL::GetSafeString(partner);
    return partner;
}

bool CClthBillDlg::IsDefaultPartner(const QString& partner) const
{
    return BillKinds::IsDefaultPartner(partner, m_prompt);
}

// Asks the database for a code by prefix and date. A mode without a prefix returns early and
// leaves the present code as it is.
void CClthBillDlg::NewBillCode(const QDateTime& date)
{
    const QString prefix = BillKinds::CodePrefix(m_mode);
    if (prefix.isEmpty())
        return;
    m_billCode = m_sysBll.GetBillCode(m_main.m_db, prefix, CSysBLL::CTime2CString(date));
    m_code->setText(m_billCode);
    m_code->update();
}

// Puts the page into the state for m_billId: a fresh bill when it is empty or "0", otherwise the
// stored one. Callers set or clear the identifier first. The lock mark is applied at the end,
// after LoadBill has run, so that it covers both cases.
void CClthBillDlg::PrepareBill()
{
    ClearGrid();
    m_storedPartner.clear();
    if (m_billId.isEmpty() || m_billId == QLatin1String("0")) {
        m_partner->SetText(QString());
        m_due->setText(QString());
        m_rate->setText(QString());
        m_paid->setText(QString());
        m_remark->SetText(QString());
        m_billCode.clear();
        // The start date and start code are remembered together, so that OnDateChange can return
        // to this code when the user goes back to the first date.
        m_startDate = CSysBLL::GetTimeNowShort();
        m_codeMonthDate = m_startDate;
        const QDateTime now = QDateTime::currentDateTime();
        NewBillCode(now);
        m_startCode = m_billCode;
        // The flag stops the date control's signal from running OnDateChange, which could draw
        // another code and would cut the bill's time to midnight.
        m_settingDate = true;
        m_date->setDate(now.date());
        m_settingDate = false;
        m_billDate = now;
        m_clear->setText(QStringLiteral("清空(&C)"));
        m_out->SetCheck(1);
        m_return->SetCheck(0);
    } else {
        m_clear->setText(QStringLiteral("取消(&C)"));
        LoadBill();
    }
    // The focus may have come in before the bill's partner did.
    if (m_partner->hasFocus())
        m_partner->selectAll();
    // A non-zero lock mark closes both ways of changing the bill: saving is disabled and the grid
    // becomes read-only. Printing stays available.
    m_saveNew->setEnabled(m_lockMark == 0);
    m_grid->SetReadOnly(m_lockMark != 0);
    if (m_lockMark != 0)
        ShowCellTip(3, kColFirstSize, QStringLiteral("该单据为使用服装行业特性之前的单据，不允许修改！"));
}

// The identifier is emptied before PrepareBill, so a stored bill on view is left and a new one
// started; this is what the button does when it reads "取消".
void CClthBillDlg::OnClear()
{
    ClearGrid();
    m_billId.clear();
    m_billCode.clear();
    PrepareBill();
    m_code->update();
    m_partner->setFocus();
    m_partner->selectAll();
}

void CClthBillDlg::OnPayInFull() { m_paid->SetValueText(m_due->text()); }

// Brings the chosen date into the permitted range, then decides on the bill code. The bill date
// becomes the start of that day, whereas a new bill begins with the current time.
void CClthBillDlg::OnDateChange()
{
    bool moved = false;
    const QDate date = BillKinds::ClampBillDate(m_date->date(), &moved);
    if (moved) {
        // Writing the corrected date back raises dateChanged again; the flag keeps this method
        // from re-entering itself.
        m_settingDate = true;
        m_date->setDate(date);
        m_settingDate = false;
    }
    m_billDate = date.startOfDay();
    // There are three outcomes: take back the remembered start code, draw a new one, or, for any
    // other answer, keep the code on view. Restoring does not ask the database, so changing the
    // date and returning gives the same code.
    const auto change = BillKinds::CodeForDate(CSysBLL::CTime2CString(m_billDate), m_codeMonthDate, m_startDate);
    if (change == BillKinds::CodeOnDate::Restore) {
        m_billCode = m_startCode;
        m_code->setText(m_billCode);
        m_code->update();
    } else if (change == BillKinds::CodeOnDate::New) {
        NewBillCode(m_billDate);
    }
}

// Typing a due amount voids the paid amount, which goes to zero and then to the full due for a
// sale to a default partner. The rate is worked out afterwards from the due and the totals row, so
// that row must be up to date.
void CClthBillDlg::OnAmountAfterDiscountChange()
{
    m_paid->setText(Money(0));
    const QString due = m_due->text();
    if (IsSale() && IsDefaultPartner(m_partner->text()))
        m_paid->setText(due);
    const double total = Number(TotalsRow(), kColAmount);
    m_rate->setText(DiscountRate::PercentText(DiscountRate::OfAmounts(StringToDouble(due), total)));
}

// The reverse direction: due is the total times the fraction for the typed rate, so a total of 200
// and a fraction of 0.9 give 180. Here the paid amount changes only for a sale to a default
// partner.
void CClthBillDlg::OnDiscountRateChange()
{
    m_due->setText(Money(Number(TotalsRow(), kColAmount) * DiscountRate::FractionForDue(m_rate->text())));
    if (IsSale() && IsDefaultPartner(m_partner->text()))
        m_paid->setText(m_due->text());
}

// The values are matched by position to BillPageWidgets. Many share a type, so two swapped entries
// would still compile and end up in each other's place.
BillPageWidgets CClthBillDlg::HeadAndFoot() const
{
    return {m_title,       m_codeLabel, m_code,       m_history,    m_out,    m_return,    m_partnerLabel,
            m_partner,     m_partnerDrop, m_dateLabel, m_date,       m_remarkLabel, m_remark, m_dueLabel,
            m_due,         m_rateLabel, m_rate,       m_percent,    m_paidButton, m_paid,   m_cashier,
            m_printOnSave, m_saveNew,   m_print,      m_preview,    m_clear};
}

void CClthBillDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void CClthBillDlg::LayoutControls()
{
    // A minimised window has no useful size to lay out for.
    if (!m_grid || isMinimized())
        return;
    const int W = width();
    const int H = height();
    const BillPageWidgets widgets = HeadAndFoot();
    BillPageLayout::LayOutHead(widgets, W);
    if (IsSale() || IsPurchase())
        m_partnerLabel->setText(IsSale() ? QStringLiteral("客  户") : QStringLiteral("供应商"));
    m_dateLabel->show();

    // Rows are added to fill the height, never taken away.
    const int rowHeight = std::max(1, m_grid->GetRowHeight(1));
    // 187 is the 76 pixels above the grid plus the 111 below it, so this counts the rows that fill
    // its height. With a page height of 600 and rows of 25, 413 / 25 gives 16. Rows() includes the
    // header and totals rows.
    const int fit = (H - 187) / rowHeight;
    if (Rows() < fit) {
        // Inserting at the totals row pushes it down, so it stays last, as TotalsRow() and
        // IsBodyRow() require.
        m_grid->InsertRows(TotalsRow(), fit - Rows());
        NumberRows();
    }
    m_grid->setGeometry(0, 76, W, H - 111 - 76);
    // Comes after the grid has its new geometry, because the name column takes the width left
    // over.
    FitNameColumn();
    BillPageLayout::LayOutFoot(widgets, W, H, !IsSale());
    // An open pop-up was placed by a cell or edit that may just have moved, so it is closed rather
    // than left behind.
    HidePickers();
}

void CClthBillDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Without the picture the head simply stays white. Magenta pixels of the strip are left out,
    // so the white shows through them.
    if (!m_titleStrip.isNull())
        SkinDraw::DrawTransBitmap(p, m_titleStrip, QRect(0, 0, width(), 36), SkinColor::kMagenta, 255);
    p.fillRect(QRect(0, height() - 35, width(), 1), QColor(0xB2, 0xB2, 0xB2));
}

// ---- pop-ups ----------------------------------------------------------------

CProductMultiSelDlg* CClthBillDlg::ProductPicker() const { return m_productPicker; }
CCompanyPickerDlg* CClthBillDlg::PartnerPicker() const { return m_partnerPicker; }
CStyleColorSelDlg* CClthBillDlg::StyleColourPicker() const { return m_styleColourPicker; }
CSizeListDlg* CClthBillDlg::SizeEditor() const { return m_sizeEditor; }

void CClthBillDlg::ShowPartnerPicker(const QString& key)
{
    // Created on first use and then reused; the callback is therefore set once, while the key and
    // the kind of partner are passed anew on each call. Every mode but a sale lists suppliers.
    if (!m_partnerPicker) {
        m_partnerPicker = new CCompanyPickerDlg(this);
        // The partner is named: the typing goes on in the grid.
        m_partnerPicker->SetAfterEnter([this](QWidget*) { EnterGrid(); });
    }
    m_partnerPicker->Fill(key, IsSale() ? CCompanyPickerDlg::kCustomers : CCompanyPickerDlg::kSuppliers, m_partner,
                          &m_main, false, true);
}

void CClthBillDlg::ShowProductPicker(const QString& text, int row, int col)
{
    // A non-zero m_filling keeps the pop-up shut, whichever cell change asked for it.
    if (m_filling)
        return;
    if (!m_productPicker) {
        m_productPicker = new CProductMultiSelDlg(this);
        connect(m_productPicker, &CProductMultiSelDlg::ProductsChosen, this,
                [this](QWidget*, const QString& records) { OnProductsPicked(records); });
    }
    m_productCount = m_productPicker->ShowForGrid(text, m_grid, row, col);
}

void CClthBillDlg::ShowStyleColorPicker(int mode, const QString& text, int row)
{
    if (!m_styleColourPicker) {
        m_styleColourPicker = new CStyleColorSelDlg(m_main, this);
        // Enter in the cell reaches the grid's Enter, which takes the entry
        // and moves on.
        m_styleColourPicker->LeaveEnterToAnchor(true);
        connect(m_styleColourPicker, &CStyleColorSelDlg::StyleColorChosen, this, &CClthBillDlg::OnStyleColorChosen);
    }
    // Mode 0 lists styles; any other value lists colours and also passes the row's product name,
    // so the name cell should be filled first.
    if (mode == 0)
        m_styleCount = m_styleColourPicker->ShowStyleList(text, m_grid, row, kColStyle);
    else
        m_colourCount = m_styleColourPicker->ShowColorList(text, Cell(row, kColName), m_grid, row, kColColour);
}

void CClthBillDlg::OnStyleColorChosen(int mode, const QString& name)
{
    if (name.isEmpty())
        return;
    // The row whose cell the chooser served: the grid's current one.
    const int row = IsBodyRow(m_grid->ActiveRow()) ? m_grid->ActiveRow() : m_activeRow;
    // The choice replaces what was typed in the cell's editor.
    m_grid->view().endEdit(false);
    // A style goes into its cell before ApplyStyleChange runs, and the focus then moves to the
    // colour, the next thing to enter. A colour needs no such follow-up.
    if (mode == CStyleColorSelDlg::kStyles) {
        SetCell(row, kColStyle, name);
        ApplyStyleChange(row, name);
        m_grid->Cell(row, kColColour).SetFocus();
    } else {
        SetCell(row, kColColour, name);
    }
    StartResumeEdit();
}

void CClthBillDlg::HidePickers()
{
    // Visibility is tested before hiding, because the edited cell is resumed only if the product
    // list was really open. The loop below then covers all four pop-ups, skipping those not yet
    // created.
    if (m_productPicker && m_productPicker->isVisible()) {
        m_productPicker->hide();
        StartResumeEdit();
    }
    for (QWidget* w : {static_cast<QWidget*>(m_productPicker.data()), static_cast<QWidget*>(m_partnerPicker.data()),
                       static_cast<QWidget*>(m_sizeEditor.data()), static_cast<QWidget*>(m_styleColourPicker.data())})
        if (w)
            w->hide();
}

void CClthBillDlg::OpenSizeListEditor(int row)
{
    // The size list belongs to a style of a product, so both cells must be filled before the
    // editor opens.
    if (Cell(row, kColName).isEmpty() || Cell(row, kColStyle).isEmpty()) {
        ShowCellTip(row, kColName, QStringLiteral("请先选择货品和款型"));
        return;
    }
    if (!m_sizeEditor) {
        m_sizeEditor = new CSizeListDlg(m_main, this);
        connect(m_sizeEditor, &CSizeListDlg::SizesEdited, this, &CClthBillDlg::OnSizesEdited);
    }
    m_sizeEditor->ShowSizes(Cell(row, kColStyle), Cell(row, kColSizeList), m_grid, row, kColFirstSize);
}

void CClthBillDlg::OnSizesEdited(const QString& text)
{
    // Stands before the early returns so that redrawing is on again even after an empty or
    // unusable answer.
    m_grid->SetRedraw(true);
    QStringList parts;
    const int n = text.isEmpty() ? 0 : SplitString(text, QLatin1Char('|'), parts);
    if (n < 2)
        return;
    // The last two parts are row and column. "S|M|L|3|5" splits into five parts, so index 3 gives
    // row 3.
    const int row = parts.at(n - 2).toInt();
    // Only a row of the bill takes a list.
    if (!IsBodyRow(row))
        return;
    // Cuts off the row, the column and the bar between them but keeps the bar before the row: from
    // the 9 characters of "S|M|L|3|5", 3 are dropped, leaving "S|M|L|".
    const QString list = text.left(text.size() - (parts.at(n - 2).size() + parts.at(n - 1).size() + 1));
    SetCell(row, kColSizeList, list);
    QStringList own;
    SplitString(StyleSizeList(Cell(row, kColStyle)), QLatin1Char('|'), own);
    QString added;
    QStringList sizes;
    SplitString(list, QLatin1Char('|'), sizes);
    // Collects the sizes the style itself lacks: with own sizes "S|M|" and the list "S|M|L|",
    // added becomes "L|". The empty piece after the closing bar is skipped.
    for (const QString& size : sizes)
        if (!size.isEmpty() && !own.contains(size))
            added += size + QLatin1Char('|');
    SetCell(row, kColAddedSizes, added);
    SetSizeColumns(row, list);
    // Shown size columns form one run from the first, so a width of 0 ends the loop. The columns
    // are summed again because the new list may have changed which quantities count, and the bill
    // total follows last.
    for (int col = kColFirstSize; col <= kColLastSize && m_grid->Column(col).Width() > 0; ++col)
        SumColumn(col);
    SumBillAmount();
    StartResumeEdit();
}
