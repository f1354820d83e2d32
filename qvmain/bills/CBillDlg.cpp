/*
 * Builds the ordinary bill entry page, lays it out and fills it with a new or a stored bill. The
 * constructor makes the controls, then the captions, grid and skin, and ends in PrepareBill, which
 * goes by m_billId: PrepareNewBill blanks the page and fetches a code, LoadBill reads the stored
 * bill into the same fields. Both leave the date and code the page started with in m_preparedDate
 * and m_preparedCode and clear m_modified. Layout follows the resize events and decides
 * m_visibleRows, which the filling uses to size the grid. m_settingDate must be set around each
 * date the code itself puts in.
 */
#include "CBillDlg.h"
#include <DiscountRate.h>

#include "BillKinds.h"
#include "BillPageLayout.h"
#include "CBalloonTip.h"
#include "CCompanyPickerDlg.h"
#include "CGrapRadioBox.h"
#include "FocusFrame.h"
#include "CNumEdit.h"
#include "CProductMultiSelDlg.h"
#include "CPurBLL.h"
#include "CQVMainServices.h"
#include "CSaleBLL.h"
#include "CSkinBtn.h"
#include "CSkinDateEdit.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CSpreadGrid.h"
#include "CppSQLite3Exception.h"
#include "GridHelpers.h"
#include "NumberText.h"
#include "SkinPictures.h"
#include "SpreadApi.h"

#include <QDateEdit>
#include <QPainter>
#include <QResizeEvent>

namespace {

QString Skin(const char* name)
{
    return QStringLiteral("\\Skin2\\") + QString::fromLatin1(name);
}

// The file names are the stem plus the state: "btn\\btn_" leads to btn_normal.bmp, btn_on.bmp and
// btn_press.bmp in the btn folder of Skin2. Without withDisabled the fourth name stays empty.
void SetButtonPictures(CSkinBtn* b, const char* stem, bool withDisabled)
{
    const QString s = QString::fromLatin1(stem);
    b->SetBitmaps(Skin("") + s + QStringLiteral("normal.bmp"), Skin("") + s + QStringLiteral("on.bmp"),
                  Skin("") + s + QStringLiteral("press.bmp"),
                  withDisabled ? Skin("") + s + QStringLiteral("disable.bmp") : QString());
}

}  // namespace

CBillDlg::CBillDlg(CQVMainServices& main, const QString& mode, QWidget* parent)
    : QWidget(parent), m_main(main), m_mode(mode)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_selectTimer.setSingleShot(true);
    m_selectTimer.setInterval(kSelectTimerMs);
    connect(&m_selectTimer, &QTimer::timeout, this, &CBillDlg::OnSelectTimer);
    // Everything below works on these widgets, so they have to exist first.
    CreateControls();
    // The keyboard user sees which control takes the keys.
    new CFocusRing(this);

    // Captions by mode; any other mode keeps the neutral texts.
    if (const BillKinds::ModeTexts texts = BillKinds::TextsOf(m_mode); !texts.prompt.isEmpty()) {
        m_prompt = texts.prompt;
        m_partnerLabel->setText(texts.partnerLabel);
        m_dueLabel->setText(texts.dueLabel);
        m_return->setText(texts.ret);
        m_out->setText(texts.out);
    }
    m_partner->SetPromptText(m_prompt);
    InitGrid();
    InitSkin();
    m_title->setText(m_mode + QStringLiteral("单"));
    m_curDate = CSysBLL::GetTimeNowShort();
    PrepareBill();

    // Made after the first PrepareBill, so nothing that PrepareBill calls may count on a tip being
    // there.
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(3000);
    connect(m_tip, &CBalloonTip::LinkClicked, this, [this](const QString& msg) { OnTipLink(msg); });
    resize(900, 600);
}

CBillDlg::~CBillDlg()
{
    // The drop-downs are top-level pop-ups of the page: gone before it.
    delete m_partnerList.data();
    delete m_productList.data();
}

// Makes the controls and connects their signals. Qt's default focus chain follows the order of
// creation, so moving a line here can change where Tab goes.
void CBillDlg::CreateControls()
{
    // Each control can be found by its object name, "ctl_" and its number.
    auto named = [](QWidget* w, int id) {
        w->setObjectName(QStringLiteral("ctl_%1").arg(id));
        return w;
    };
    auto button = [&](int id, const QString& text) {
        auto* b = new CSkinBtn(text, this);
        named(b, id);
        return b;
    };
    auto label = [&](int id, const QString& text) {
        auto* l = new CSkinLabel(text, this);
        named(l, id);
        return l;
    };
    auto number = [&](int id) {
        auto* e = new CNumEdit(this);
        named(e, id);
        return e;
    };
    m_cashier = button(kIdCashier, QString());
    m_import = button(kIdImport, QStringLiteral("导入(&I)"));
    m_preview = button(kIdPreview, QStringLiteral("预览"));
    m_print = button(kIdPrint, QStringLiteral("打印(&P)"));
    // The three ids must follow one another from kIdBarUp. Index 0 is the top piece, 1 the stretch
    // between and 2 the bottom piece, as LayoutControls places them; they take no focus, so a
    // click on them leaves it where it was.
    for (int i = 0; i < 3; ++i) {
        m_bar[i] = button(kIdBarUp + i, QString());
        m_bar[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_title = button(kIdTitle, QString());
    m_title->setFocusPolicy(Qt::NoFocus);
    m_percent = label(kIdPercent, QStringLiteral("%"));
    m_printOnSave = button(kIdPrintOnSave, QStringLiteral("保存时打印"));
    m_printOnSave->hide();
    m_rateLabel = label(kIdRateLabel, QStringLiteral("折扣率"));
    m_history = button(kIdHistory, QStringLiteral("查看历史单据(&L)"));
    m_remarkLabel = label(kIdRemarkLabel, QStringLiteral("  说      明"));
    m_codeLabel = label(kIdCodeLabel, QStringLiteral("单据编号："));
    m_code = label(kIdCode, QString());
    m_dueLabel = label(kIdDueLabel, QStringLiteral("折后金额"));
    m_dateLabel = label(kIdDateLabel, QStringLiteral("日  期"));
    m_partnerLabel = label(kIdPartnerLabel, QStringLiteral("往来单位"));
    m_paidButton = button(kIdPaidButton, QString());
    m_remark = new CSkinEdit(this);
    named(m_remark, kIdRemark);
    m_paid = number(kIdPaid);
    m_rate = number(kIdRate);
    m_due = number(kIdDue);
    m_partner = new CSkinEdit(this);
    named(m_partner, kIdPartner);
    // Whatever brings the focus to the partner, typing names another one.
    m_partner->SetSelectOnEntry(true);
    m_date = new CSkinDateEdit(this);
    named(m_date, kIdDate);
    // The picker itself keeps to the years a bill may carry.
    m_date->setMinimumDate(QDate(1970, 1, 1));
    m_partnerDrop = button(kIdPartnerDrop, QString());
    m_clear = button(kIdClear, QStringLiteral("清空(&C)"));
    m_saveNew = button(kIdSaveNew, QStringLiteral("保存并新增(&S)"));
    m_out = new CGrapRadioBox(QStringLiteral("出货"), this);
    named(m_out, kIdOut);
    m_return = new CGrapRadioBox(QStringLiteral("退货"), this);
    named(m_return, kIdReturn);
    m_grid = new CSpreadGrid(this);
    named(m_grid, kIdGrid);
    m_totals = new CSpreadGrid(this);
    named(m_totals, kIdTotals);

    // textEdited comes from the user's typing alone, so the SetText calls of PrepareNewBill and
    // LoadBill open no list.
    connect(m_partner, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString filter = text;
        // The prompt standing in the box is not a name to search for and counts as no filter.
        if (filter == m_prompt)
            filter.clear();
        // Works on the copy, so the text in the box stays as typed.
        CSysBLL::GetSafeString(filter);
        ShowPartnerList(filter);
    });
    connect(m_partnerDrop, &QPushButton::clicked, this, [this] {
        m_partner->setFocus();
        // The button asks for the list without a filter, whatever name the box holds.
        ShowPartnerList(QString());
    });
    // Unlike textEdited, dateChanged also fires when the code calls setDate; m_settingDate tells
    // the two apart.
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (!m_settingDate)
            OnDateChanged();
    });
    // The number edits answer the user's typing only, never a text set here.
    connect(m_due, &QLineEdit::textEdited, this, &CBillDlg::OnDueEdited);
    connect(m_rate, &QLineEdit::textEdited, this, &CBillDlg::OnRateEdited);
    connect(m_paidButton, &QPushButton::clicked, this, &CBillDlg::OnPaidButton);
    connect(m_clear, &QPushButton::clicked, this, &CBillDlg::OnClear);
    connect(m_out, &QPushButton::clicked, this, &CBillDlg::OnOutRadio);
    connect(m_return, &QPushButton::clicked, this, &CBillDlg::OnReturnRadio);
    connect(m_printOnSave, &QPushButton::clicked, m_printOnSave, &CSkinBtn::ToggleCheck);
    connect(m_saveNew, &QPushButton::clicked, this, &CBillDlg::OnButtonSaveNew);
    connect(m_history, &QPushButton::clicked, this, &CBillDlg::OnButtonHistory);
    connect(m_print, &QPushButton::clicked, this, [this] { PreparePrint(2); });
    connect(m_preview, &QPushButton::clicked, this, [this] { PreparePrint(4); });
    connect(m_import, &QPushButton::clicked, this, &CBillDlg::OnButtonImport);
    connect(m_cashier, &QPushButton::clicked, this, &CBillDlg::OnButtonAlipay);

    // A new control whose events the page's eventFilter should see has to be added to this list.
    for (QWidget* w : {static_cast<QWidget*>(m_partner), static_cast<QWidget*>(m_partnerDrop),
                       static_cast<QWidget*>(m_paidButton), static_cast<QWidget*>(m_saveNew),
                       static_cast<QWidget*>(m_clear), static_cast<QWidget*>(m_history), static_cast<QWidget*>(m_due),
                       static_cast<QWidget*>(m_rate), static_cast<QWidget*>(m_paid), static_cast<QWidget*>(m_remark),
                       static_cast<QWidget*>(m_date)})
        w->installEventFilter(this);
}

void CBillDlg::InitSkin()
{
    m_titleStrip = SkinPictures::Picture(Skin("childtitle.bmp"));
    m_title->SetBitmaps(QString(), QString(), QString(), QString());
    m_title->SetFontStyle(800, false);
    m_title->SetAlignLeft(true);
    m_partner->SetMaxChars(50);
    m_remark->SetMaxChars(100);
    const int money = m_main.m_nMoneyDecimals;
    m_due->SetDecimals(money);
    m_due->SetIntDigits(12);
    m_paid->SetDecimals(money);
    m_paid->SetIntDigits(12);
    // The rate is a percentage, so three integer digits are enough for 100; its decimals follow
    // the money setting like those of the amounts.
    m_rate->SetDecimals(money);
    m_rate->SetIntDigits(3);

    m_bar[0]->SetBitmaps(Skin("verbar\\verbar_up.bmp"), QString(), QString(), QString());
    m_bar[1]->SetBitmaps(Skin("verbar\\verbar.bmp"), QString(), QString(), QString());
    m_bar[2]->SetBitmaps(Skin("verbar\\verbar_down.bmp"), QString(), QString(), QString());
    // The import button and the three bar pieces are not part of HeadAndFoot, so they get their
    // pictures here.
    BillPageLayout::DressButtons(HeadAndFoot(), IsPurchase());
    SetButtonPictures(m_import, "btn\\btn_", false);

    const QFont& font = m_main.PageFont();
    for (QWidget* w : {static_cast<QWidget*>(m_remarkLabel), static_cast<QWidget*>(m_date),
                       static_cast<QWidget*>(m_partner), static_cast<QWidget*>(m_remark), static_cast<QWidget*>(m_due),
                       static_cast<QWidget*>(m_rate), static_cast<QWidget*>(m_paid)})
        w->setFont(font);
}

// Hands the controls to BillPageLayout as plain pointers; the page stays their parent. The struct
// is filled by position and many neighbours have the same type, so two entries exchanged would
// still compile and put the wrong control in a place. Keep the order in step with BillPageWidgets.
BillPageWidgets CBillDlg::HeadAndFoot() const
{
    return {m_title,       m_codeLabel, m_code,       m_history,    m_out,    m_return,    m_partnerLabel,
            m_partner,     m_partnerDrop, m_dateLabel, m_date,       m_remarkLabel, m_remark, m_dueLabel,
            m_due,         m_rateLabel, m_rate,       m_percent,    m_paidButton, m_paid,   m_cashier,
            m_printOnSave, m_saveNew,   m_print,      m_preview,    m_clear};
}

void CBillDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void CBillDlg::LayoutControls()
{
    // A resize can come before CreateControls has run, and a minimised page has no height worth
    // laying out.
    if (!m_partnerDrop || isMinimized())
        return;
    const int W = width();
    const int H = height();
    // Takes the four edges, not a size: with W 900 the top bar piece runs from 885 to 900 and
    // becomes 15 wide and 18 high.
    auto place = [](QWidget* w, int l, int t, int r, int b) { w->setGeometry(l, t, r - l, b - t); };
    const BillPageWidgets widgets = HeadAndFoot();
    BillPageLayout::LayOutHead(widgets, W);
    // Runs on each layout and replaces the label the constructor took from BillKinds, so a new
    // caption for a sale or a purchase has to be changed here too. Any other mode keeps the label
    // it has.
    m_partnerLabel->setText(IsSale() ? QStringLiteral("客  户") : IsPurchase() ? QStringLiteral("供应商")
                                                                               : m_partnerLabel->text());
    m_dateLabel->setText(QStringLiteral("日  期"));
    m_dateLabel->show();

    // Head and foot take 237 pixels: a height of 600 leaves 363, divided by kRowHeight and rounded
    // down to whole rows. A page lower than 237 gives 0 instead of a negative count.
    m_visibleRows = std::max(0, (H - 237) / kRowHeight);
    // Rows are added here but not taken away, since after shrinking the window the lower ones may
    // hold lines of the bill.
    if (Rows() < m_visibleRows)
        SetRows(m_visibleRows);
    const int T = kGridTop;
    // The grid ends exactly after its last whole row, so the totals row sits against it without a
    // gap.
    const int gridBottom = T + kHeaderHeight + kRowHeight * m_visibleRows;
    place(m_grid, 0, T, W, gridBottom);
    place(m_totals, 0, gridBottom, W, gridBottom + kRowHeight);
    place(m_bar[0], W - 15, T, W, T + 18);
    place(m_bar[2], W - 15, gridBottom + kRowHeight - 18, W, gridBottom + kRowHeight);
    place(m_bar[1], W - 15, T + 18, W, gridBottom + kRowHeight - 18);

    BillPageLayout::LayOutFoot(widgets, W, H, IsPurchase());
    place(m_import, 10, H - 25, 85, H);

    // paintEvent draws the grey line above the grid to this width.
    m_gridWidth = W;
    SetColumnWidths();
    // The bar pieces stand at the right edge while all rows fit: with 12 visible rows they show at
    // 12 rows and go at 13. PrepareBill applies the same test after filling.
    const bool fits = Rows() <= m_visibleRows;
    for (CSkinBtn* b : m_bar)
        b->setVisible(fits);
    m_grid->update();
}

void CBillDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_titleStrip.isNull()) {
        // Magenta is the strip's transparent key.
        QImage strip = m_titleStrip.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = qRgb(255, 0, 255);
        for (int y = 0; y < strip.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
            // Converted pixels carry an alpha of 0xFF, so just the lower 24 bits are compared,
            // here with 0xFF00FF; a pixel set to 0 is fully transparent.
            for (int x = 0; x < strip.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    line[x] = 0;
        }
        p.drawImage(QRect(0, 0, width(), 36), strip);
    }
    const QColor grey(0xB2, 0xB2, 0xB2);
    p.fillRect(QRect(0, kGridTop - 1, m_gridWidth, 1), grey);
    p.fillRect(QRect(0, height() - 35, width(), 1), grey);
}

// Fetches a code for the date and shows it. The code is a proposal: it can be taken before the
// bill is stored, for which BillTips::CodeTakenText has the words. A mode without a prefix leaves
// both m_billCode and the label as they were.
void CBillDlg::NewBillCode(const QDateTime& date)
{
    const QString prefix = BillKinds::CodePrefix(m_mode);
    if (prefix.isEmpty())
        return;
    m_billCode = m_sysBll.GetBillCode(m_main.m_db, prefix, CSysBLL::CTime2CString(date));
    m_code->setText(m_billCode);
    m_code->RedrawInParent();
}

void CBillDlg::PrepareBill()
{
    // Both an empty id and "0" stand for a bill not stored yet.
    if (m_billId.isEmpty() || m_billId == QStringLiteral("0"))
        PrepareNewBill();
    else
        LoadBill();
    for (CSkinBtn* b : m_bar)
        b->setVisible(Rows() <= m_visibleRows);
    MarkActiveRow();
    // The focus may have come in before the bill's partner did.
    if (m_partner->hasFocus())
        m_partner->selectAll();
}

void CBillDlg::PrepareNewBill()
{
    // Brings the grid back to the rows that fit, as the bill shown before may have made it longer.
    SetRows(m_visibleRows);
    m_grid->hide();
    SSClearDataRange(m_grid, 1, 1, -1, -1);
    SSClearDataRange(m_totals, 1, 1, -1, -1);
    m_out->SetCheck(1);
    m_return->SetCheck(0);
    m_partner->SetText(QString());
    // A new bill has no stored partner; the name of the last loaded bill must not stay behind.
    m_storedPartner.clear();
    m_due->setText(QString());
    m_rate->setText(QString());
    m_paid->setText(QString());
    m_remark->SetText(QString());
    // Emptied first because NewBillCode may return without setting it; m_preparedCode then gets an
    // empty code rather than the last bill's.
    m_billCode.clear();
    m_preparedDate = m_curDate = CSysBLL::GetTimeNowShort();
    const QDateTime now = QDateTime::currentDateTime();
    NewBillCode(now);
    m_preparedCode = m_billCode;
    // Without the flag this setDate would run OnDateChanged as if the user had picked the day.
    m_settingDate = true;
    m_date->setDate(now.date());
    m_settingDate = false;
    m_dateValue = now;
    // Cleared once the fields are filled, so the filling itself does not count as a change.
    m_modified = false;
    for (CSkinBtn* b : m_bar)
        b->show();
    m_grid->show();
    m_clear->setText(QStringLiteral("清空(&C)"));
}

// Reads the stored bill as one row per line, with the head fields repeated on each row. A failed
// query, an id that finds nothing and a mode that is neither sale nor purchase all end in an empty
// query: the fields then keep their contents, and here just the clear button's caption changes.
void CBillDlg::LoadBill()
{
    CppSQLite3Query q;
    try {
        if (IsSale())
            q = CSaleBLL().GetBillDataByBillID(m_main.m_db, m_billId.toInt());
        else if (IsPurchase())
            q = CPurBLL().GetBillDataByBillID(m_main.m_db, m_billId.toInt());
    } catch (const CppSQLite3Exception&) {
        q = CppSQLite3Query();
    }
    if (!q.isNull() && !q.eof()) {
        // Cleared once there is something to show; otherwise the lower lines of a longer bill
        // would remain under a shorter one.
        SSClearDataRange(m_grid, 1, 1, -1, -1);
        SSClearDataRange(m_totals, 1, 1, -1, -1);
        int row = 1;
        double qtySum = 0;
        QString billAmount, discountAmount, discountRate, remark, getAmount, company, billDate;
        int billType = -1;
        const int cd = m_main.m_nCountDecimals;
        for (; !q.eof(); q.nextRow()) {
            // The head values are overwritten on each row, and those of the last row are used
            // after the loop.
            billAmount = q.getStringField(QStringLiteral("BillAmount"));
            billDate = q.getStringField(QStringLiteral("BillDate"));
            m_curDate = m_preparedDate = billDate;
            m_billCode = m_preparedCode = q.getStringField(QStringLiteral("BillCode"));
            discountAmount = q.getStringField(QStringLiteral("DiscountAmount"));
            discountRate = q.getStringField(QStringLiteral("DiscountRate"));
            remark = q.getStringField(QStringLiteral("BillRemark"));
            getAmount = q.getStringField(QStringLiteral("GetAmount"));
            company = q.getStringField(QStringLiteral("CompanyName"));
            billType = q.getIntField(QStringLiteral("BillType"), -1);
            const QString code = q.getStringField(QStringLiteral("ProductCode"));
            SetCell(kColCode, row, code);
            // Starts equal to the code cell, so a loaded line shows no difference between the two.
            SetCell(kColLastCode, row, code);
            SetCell(kColName, row, q.getStringField(QStringLiteral("ProductName")));
            SetCell(kColUnit, row, q.getStringField(QStringLiteral("UnitName")));
            SetCell(kColPrice, row, q.getStringField(QStringLiteral("Price")));
            SetCell(kColQty, row, q.getStringField(QStringLiteral("ItemCount")));
            SetCell(kColAmount, row, q.getStringField(QStringLiteral("ItemAmount")));
            SetCell(kColId, row, q.getStringField(QStringLiteral("ProductID")));
            SetCell(kColRemark, row, q.getStringField(QStringLiteral("ItemRemark")));
            // Each quantity is brought to the count decimals before it is added, so the total
            // agrees with the quantities at that precision: with two decimals, 1.004 twice gives
            // 2.00 and not 2.008.
            qtySum += FormatDecimal(q.getFloatField(QStringLiteral("ItemCount")), cd).toDouble();
            // From here row is the next free one. With 10 rows visible and present, the tenth line
            // moves it to 11 and the grid grows to 11; after nine lines it is 10 and nothing
            // grows.
            ++row;
            // One empty row always follows the last line.
            if (row > m_visibleRows && row > Rows())
                SetRows(row);
        }
        // Type 4 ticks the return button; any other value, the default of -1 included, ticks the
        // other one.
        m_out->SetCheck(billType == 4 ? 0 : 1);
        m_return->SetCheck(billType == 4 ? 1 : 0);
        SSSetText(m_totals, kColQty, 1, FormatDecimal(qtySum, cd));
        // The amount total is the bill's own stored amount, not a sum over the lines as the
        // quantity is.
        SSSetText(m_totals, kColAmount, 1, FormatDecimal(billAmount.toDouble(), m_main.m_nMoneyDecimals));
        m_partner->SetText(company);
        // Kept apart from the partner box, which the user may edit, so the name the bill was
        // stored with is still known.
        m_storedPartner = company;
        const QDateTime date = CSysBLL::CString2CTime(billDate);
        m_settingDate = true;
        m_date->setDate(date.date());
        m_settingDate = false;
        // The date box takes just the day; the full value with its time is kept here.
        m_dateValue = date;
        m_curDate = billDate;
        m_code->setText(m_billCode);
        m_code->RedrawInParent();
        m_remark->SetText(remark);
        m_due->setText(m_main.FormatMoney(discountAmount.toDouble()));
        m_paid->setText(m_main.FormatMoney(getAmount.toDouble()));
        m_rate->setText(DiscountRate::PercentText(discountRate.toDouble()));
        m_modified = false;
    }
    m_clear->setText(QStringLiteral("取消(&C)"));
    m_grid->update();
}

void CBillDlg::FocusPartner() { m_partner->setFocus(); }

// Serves the button under both captions: dropping the id makes PrepareBill start a new bill, so on
// a stored bill it leaves that bill, and on a new one it empties the page.
void CBillDlg::OnClear()
{
    m_billId.clear();
    m_billCode.clear();
    PrepareBill();
    m_code->RedrawInParent();
    // The grid gets its active cell first and the partner box the focus afterwards, so typing goes
    // on at the partner.
    SSSetActiveCell(m_grid, FirstEditColumn(), 1);
    m_partner->setFocus();
    m_partner->selectAll();
    for (CSkinBtn* b : m_bar)
        b->show();
}
