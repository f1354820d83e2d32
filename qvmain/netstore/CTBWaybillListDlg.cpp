/*
 * Lists the marketplace orders of a date range and sends the ticked ones as one print job to a
 * separate waybill program. OnQuery fills the grid and hides each order number as a tag in its
 * tick cell; OnPrint collects those tags and PrintWaybills builds the job, delivers it and marks
 * the orders as printed, then queries again. Orders are marked only when the program answers that
 * it stored the job. The two date pickers and the range text influence each other, and
 * m_writingDates keeps dates set by code from being taken for the user's own.
 */
#include "CTBWaybillListDlg.h"

#include "CTBDataSyncDlg.h"
#include "CTBSenderDlg.h"
#include "WaybillPrintJob.h"

#include <CBalloonTip.h>
#include <CNetDataBLL.h>
#include <CQVMainServices.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinDateEdit.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSuperLog.h>
#include <GridHelpers.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QDateEdit>
#include <QEvent>

#include <algorithm>

namespace {

const QString kPrintTitle = QStringLiteral("打印");
const QString kNoProgram = QStringLiteral("快递打印程序不存在，无法打印快递单");
const QString kNothingTicked = QStringLiteral("请勾选将要打印的单据\r\n");
const QString kNoAnswer = QStringLiteral("快递单打印程序没有响应，快递单未发送！");
const QString kRefused = QStringLiteral("快递单打印程序未能保存快递单，订单未标记为已打印！");
const QString kNoSender = QStringLiteral("请填写发货人信息和地址！");
const QString kCustom = QStringLiteral("自定义");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kWaitingStatus = QStringLiteral("WAIT_SELLER_SEND_GOODS");

void LogLine(const QString& text, enLogInfoLevel level) { CSuperLog::WriteLog(text, level, true); }

// Brings a date into the range the pickers allow. An invalid date counts as the first day, and
// 2150-01-01 becomes 2099-12-31.
QDate ClampDate(const QDate& date)
{
    if (!date.isValid() || date < CTBWaybillListDlg::kFirstDay)
        return CTBWaybillListDlg::kFirstDay;
    return date > CTBWaybillListDlg::kLastDay ? CTBWaybillListDlg::kLastDay : date;
}

}  // namespace

const QDate CTBWaybillListDlg::kFirstDay(2000, 1, 1);
const QDate CTBWaybillListDlg::kLastDay(2099, 12, 31);

CTBWaybillListDlg::CTBWaybillListDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent)
    : CStorePopupDlg(QMargins(5, 5, 5, 5), parent), m_main(main), m_hub(hub)
{
    setObjectName(QStringLiteral("CTBWaybillListDlg"));
    setWindowTitle(QStringLiteral("钧衡簿-快递单打印"));
    setFont(main.PageFont());
    BuildControls();
    InitGridHeader();
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(kTipMs);

    const QDate today = m_main.Now().date();
    // The opening range runs from the first of the month to today, so on 17 May it is 1 May to 17
    // May. SetDates suppresses the change handlers; a plain setDate would replace this range name
    // with the custom one.
    m_range->SetText(QStringLiteral("本月"));
    SetDates(QDate(today.year(), today.month(), 1), today);
    resize(kWidth, kHeight);
}

CTBWaybillListDlg::~CTBWaybillListDlg() = default;

void CTBWaybillListDlg::BuildControls()
{
    m_lblDate = new CSkinLabel(QStringLiteral("日期"), this);
    m_lblDate->setObjectName(QStringLiteral("ctl_2502"));
    m_range = new CSkinEdit(this);
    m_range->setObjectName(QStringLiteral("ctl_2503"));
    m_range->setReadOnly(true);
    // The range text is read-only and serves as a second way to open the list: eventFilter reacts
    // when it receives the focus.
    m_range->installEventFilter(this);
    m_btnRange = AddButton(QString(), QStringLiteral("\\Skin2\\droparrow_"), QStringLiteral("ctl_2504"));
    const auto picker = [this](const char* name) {
        auto* d = new CSkinDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setDateRange(kFirstDay, kLastDay);
        return d;
    };
    m_from = picker("ctl_2506");
    m_lblTo = new CSkinLabel(QStringLiteral("至"), this);
    m_lblTo->setObjectName(QStringLiteral("ctl_2507"));
    m_to = picker("ctl_2508");
    m_btnQuery = AddButton(QStringLiteral("查询(&Q)"), QStringLiteral("\\Skin2\\dialog\\btn_l_"), QStringLiteral("ctl_2509"));
    m_btnPrint = AddButton(QStringLiteral("打印快递单(&P)"), QStringLiteral("\\Skin2\\btn\\btn_big_"),
                           QStringLiteral("ctl_2512"));
    // Only OnQuery enables printing, and only when it has found an order.
    m_btnPrint->setEnabled(false);
    m_btnClose = AddCloseButton(QStringLiteral("ctl_2500"));
    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_2510"));

    connect(m_btnRange, &CSkinBtn::clicked, this, &CTBWaybillListDlg::OnDateRange);
    connect(m_btnQuery, &CSkinBtn::clicked, this, &CTBWaybillListDlg::OnQuery);
    connect(m_btnPrint, &CSkinBtn::clicked, this, &CTBWaybillListDlg::OnPrint);
    connect(m_btnClose, &CSkinBtn::clicked, this, &CTBWaybillListDlg::OnCloseButton);
    connect(m_from, &QDateEdit::dateChanged, this, &CTBWaybillListDlg::OnFromDateChange);
    connect(m_to, &QDateEdit::dateChanged, this, &CTBWaybillListDlg::OnToDateChange);
}

void CTBWaybillListDlg::InitGridHeader()
{
    SSSetMaxCols(m_grid, kGridCols);
    SSSetMaxRows(m_grid, kGridRows);
    InitGrid(m_grid, true, false);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kHeader, kHeaderHeight);
    // Eleven texts for columns 0 to 10, column 0 being the row header. The loop below indexes them
    // by column, so a new column needs a text here and a share in LayoutControls.
    const QStringList headers = {QStringLiteral("行号"),     QStringLiteral("选择"),     QStringLiteral("快递单状态"),
                                 QStringLiteral("订单号"),   QStringLiteral("订单状态"), QStringLiteral("买家昵称"),
                                 QStringLiteral("收货人"),   QStringLiteral("联系电话"), QStringLiteral("收货地址"),
                                 QStringLiteral("商品信息"), QStringLiteral("买家留言")};
    for (int c = 0; c <= kGridCols; ++c)
        SSSetText(m_grid, c, SpreadArg::kHeader, headers[c]);
    SpreadCellType text;
    SSSetTypeStaticText(m_grid, &text, SpreadArg::kTextLeft);
    SSSetCellType(m_grid, SpreadArg::kAll, SpreadArg::kAll, &text);
}

void CTBWaybillListDlg::resizeEvent(QResizeEvent* event)
{
    CStorePopupDlg::resizeEvent(event);
    LayoutControls();
}

// The date bar is measured from the right edge and moves with the width, while the print button
// stays at the left. The grid is as high as kGridRows rows plus the header and does not follow the
// dialog's height.
void CTBWaybillListDlg::LayoutControls()
{
    const int W = width();
    PlaceCloseButton();
    m_btnPrint->setGeometry(FromLTRB(10, 35, 110, 75));
    m_lblDate->setGeometry(FromLTRB(W - 390, 40, W - 360, 64));
    m_range->setGeometry(FromLTRB(W - 359, 35, W - 299, 59));
    m_btnRange->setGeometry(FromLTRB(W - 299, 35, W - 281, 59));
    m_from->setGeometry(FromLTRB(W - 280, 35, W - 190, 59));
    m_lblTo->setGeometry(FromLTRB(W - 189, 40, W - 177, 64));
    m_to->setGeometry(FromLTRB(W - 176, 35, W - 86, 59));
    m_btnQuery->setGeometry(FromLTRB(W - 81, 35, W - 21, 60));
    m_grid->setGeometry(FromLTRB(2, 90, W - 5, 90 + kGridRows * kRowHeight + kHeaderHeight));
    static constexpr double kShares[kGridCols + 1] = {0.04, 0.03, 0.08, 0.08, 0.08, 0.08,
                                                      0.08, 0.08, 0.08, 0.15, -1};
    SetGridColWidths(m_grid, m_grid->width(), kGridCols + 1, kShares);
}

bool CTBWaybillListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_range && event->type() == QEvent::FocusIn) {
        // The list hands the focus back to the text as it closes: that
        // opens nothing.
        const bool listOpen = m_rangeList && m_rangeList->isVisible();
        // Passes the focus on to the arrow button, so that the next click on the text is a new
        // FocusIn and can open the list again.
        m_btnRange->setFocus();
        if (!listOpen)
            OnDateRange();
        // Returning false lets the edit still handle the event itself.
        return false;
    }
    return CStorePopupDlg::eventFilter(watched, event);
}

// Writes both dates with the flag raised, since each setDate may emit dateChanged. Without it the
// handlers would call back into SetDates between the two writes, while the pair is still half old,
// and rename the range.
void CTBWaybillListDlg::SetDates(const QDate& from, const QDate& to)
{
    m_writingDates = true;
    m_from->setDate(ClampDate(from));
    m_to->setDate(ClampDate(to));
    m_writingDates = false;
}

void CTBWaybillListDlg::OnDateRange()
{
    // Created on first use and kept for later openings. It takes today from the main window's
    // clock, as the constructor does, and not from the system directly.
    if (!m_rangeList) {
        m_rangeList = new CQueryCondListDlg(this);
        m_rangeList->SetToday([this] { return m_main.Now().date().toString(kDateFormat); });
    }
    // The list sets both pickers and then its own range name.
    m_writingDates = true;
    (void)m_rangeList->ShowBelow(m_range, m_from, m_to, &m_main, CQueryCondListDlg::kDateRange);
    m_writingDates = false;
}

// Keeps the range in order by moving the other end: with 1 to 5 August shown, choosing 10 August
// as the start sets the end to 10 August too. A start before the end leaves the end alone. Either
// way the range is now called custom.
void CTBWaybillListDlg::OnFromDateChange()
{
    if (m_writingDates)
        return;
    const QDate from = ClampDate(m_from->date());
    SetDates(from, from > m_to->date() ? from : m_to->date());
    m_range->SetText(kCustom);
}

// The mirror of OnFromDateChange: an end earlier than the start pulls the start back to the same
// day.
void CTBWaybillListDlg::OnToDateChange()
{
    if (m_writingDates)
        return;
    const QDate to = ClampDate(m_to->date());
    SetDates(m_from->date() > to ? to : m_from->date(), to);
    m_range->SetText(kCustom);
}

QString CTBWaybillListDlg::GetOrderGoods(const QString& tid) { return WaybillPrintJob::OrderGoods(m_main.m_db, tid); }

void CTBWaybillListDlg::OnQuery()
{
    // Switched off before the query, so after a failed query the old rows remain visible but
    // cannot be printed.
    m_btnPrint->setEnabled(false);
    const QString from = m_from->date().toString(kDateFormat);
    const QString to = m_to->date().toString(kDateFormat);
    long count = 0;
    CppSQLite3Query orders;
    try {
        orders = CNetDataBLL().QueryExpressOrder(m_main.m_db, QString(), from, to, count);
    } catch (const CppSQLite3Exception& e) {
        // The rows of the last query stay.
        LogLine(QStringLiteral("QueryExpressOrder 异常：%1").arg(e.errorMessage()), LOG_LEVEL_ERROR);
        return;
    }
    // Never fewer than kGridRows rows, so a short result still fills the visible grid with empty
    // lines.
    SSSetMaxRows(m_grid, std::max(int(count), kGridRows));
    SSClearDataRange(m_grid, kColTick, 1, kGridCols, SpreadArg::kAll);
    SpreadCellType text;
    SSSetTypeStaticText(m_grid, &text, SpreadArg::kTextLeft);
    SpreadCellType tick;
    SSSetTypeCheckBox(m_grid, &tick, 0);
    // Rows without an order keep no check box and no order number.
    for (int r = 1; r <= SSGetMaxRows(m_grid); ++r) {
        SSSetCellType(m_grid, kColTick, r, &text);
        // The tag is what TickedOrders goes by. If 80 orders are followed by a query finding 3,
        // tags left in the later rows would still name orders that are no longer listed.
        SSSetCellTag(m_grid, kColTick, r, QString());
    }
    int row = 0;
    try {
        for (; !orders.eof(); orders.nextRow()) {
            // The count reported by the query only sizes the grid in advance; the rows actually
            // delivered decide, and the grid grows if there are more.
            if (++row > SSGetMaxRows(m_grid))
                SSSetMaxRows(m_grid, row);
            const auto field = [&orders](const char* name) { return orders.getStringField(QLatin1String(name)); };
            const QString tid = field("tid");
            SSSetCellType(m_grid, kColTick, row, &tick);
            SSSetCellTag(m_grid, kColTick, row, tid);
            SSSetText(m_grid, kColPrinted, row,
                      orders.getIntField(QStringLiteral("expprint")) < 1 ? QStringLiteral("未打印")
                                                                         : QStringLiteral("已打印"));
            SSSetText(m_grid, kColTid, row, tid);
            // One status counts as not yet shipped; whatever else the order carries is shown as
            // shipped.
            SSSetText(m_grid, kColStatus, row,
                      field("status") == kWaitingStatus ? QStringLiteral("未发货") : QStringLiteral("已发货"));
            SSSetText(m_grid, kColBuyer, row, field("buyer_nick"));
            SSSetText(m_grid, kColReceiver, row, field("receiver_name"));
            SSSetText(m_grid, kColMobile, row, field("receiver_mobile"));
            // The bar separates the area from the street. Passing four texts to a single arg call
            // replaces all places in one pass, so a percent sign followed by a digit inside an
            // address is not taken for a placeholder.
            SSSetText(m_grid, kColAddress, row,
                      QStringLiteral("%1%2%3|%4")
                          .arg(field("receiver_state"), field("receiver_city"), field("receiver_district"),
                               field("receiver_address")));
            SSSetText(m_grid, kColGoods, row, GetOrderGoods(tid));
            SSSetText(m_grid, kColMessage, row, field("buyer_message"));
        }
    } catch (const CppSQLite3Exception& e) {
        // An error midway ends the listing but keeps the rows filled before it, and these can
        // still be printed.
        LogLine(QStringLiteral("QueryExpressOrder 异常：%1").arg(e.errorMessage()), LOG_LEVEL_ERROR);
    }
    m_btnPrint->setEnabled(row > 0);
}

// Collects the order numbers from top to bottom. A row counts only if it carries a tag and its
// check box reads "1", so the empty filler rows drop out.
QStringList CTBWaybillListDlg::TickedOrders() const
{
    QStringList tids;
    for (int r = 1; r <= SSGetMaxRows(m_grid); ++r) {
        const QString tid = GetGridCellTag(m_grid, kColTick, r);
        if (!tid.isEmpty() && SSGetText(m_grid, kColTick, r) == QLatin1String("1"))
            tids.append(tid);
    }
    return tids;
}

void CTBWaybillListDlg::OnPrint()
{
    QString path;
    // Checked before the ticks, so a missing waybill program is reported first, and no sender
    // dialog is opened for a job that could not be delivered.
    if (!GetWaybillerPath(path)) {
        SkinMsgBox(kPrintTitle, kNoProgram, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    const QStringList tids = TickedOrders();
    if (tids.isEmpty()) {
        QRect header;
        // Points the balloon at the heading of the tick column; when that cell has no rectangle to
        // offer, the whole grid is the target.
        if (SSGetCellRect(m_grid, kColTick, SpreadArg::kHeader, &header))
            m_tip->ShowAtRect(m_grid, header, kNothingTicked);
        else
            m_tip->ShowAtWidget(m_grid, kNothingTicked);
        return;
    }
    PrintWaybills(tids);
}

// Builds the job text for the given orders. An empty text means there is nothing to send, because
// the user left the sender dialog without saving or because reading the orders failed;
// PrintWaybills then stops.
QString CTBWaybillListDlg::BuildPrintData(const QStringList& tids)
{
    WaybillPrintJob::Sender sender;
    if (!WaybillPrintJob::ReadSender(m_main.m_db, sender)) {
        SkinMsgBox(StoreTexts::kTitle, kNoSender, MsgBox::IconNotice, MsgBox::ButtonsOk);
        CTBSenderDlg dialog(m_hub);
        m_hub.RunDialog(dialog);
        // CTBSenderDlg ends as accepted only after its save succeeded, so the second ReadSender
        // below finds the new address.
        if (dialog.result() != QDialog::Accepted)
            return {};
        (void)WaybillPrintJob::ReadSender(m_main.m_db, sender);
    }
    QString job;
    try {
        job = WaybillPrintJob::Build(m_main.m_db, sender, tids, m_main.Now().date());
    } catch (const CppSQLite3Exception& e) {
        LogLine(QStringLiteral("GetOrderInfo 异常：%1").arg(e.errorMessage()), LOG_LEVEL_ERROR);
        return {};
    }
    LogLine(job, LOG_LEVEL_INFO);
    return job;
}

// Returns 1 once the waybill program has stored the job and 0 for everything before that: no
// orders, no job, no program, or a delivery that was refused or not answered.
int CTBWaybillListDlg::PrintWaybills(const QStringList& tids)
{
    if (tids.isEmpty())
        return 0;
    const QString job = BuildPrintData(tids);
    if (job.isEmpty())
        return 0;
    QString path;
    // Looked up again here, since this method needs the path itself and a sender dialog may have
    // been open since the caller's check.
    if (!GetWaybillerPath(path)) {
        SkinMsgBox(kPrintTitle, kNoProgram, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return 0;
    }
    CWaybillerLink::Delivery delivery;
    {
        StoreWaitCursor wait;
        delivery = m_link.Deliver(path, job);
    }
    // Only waybills the waybill program has stored count as printed.
    if (delivery != CWaybillerLink::Delivery::Stored) {
        SkinMsgBox(kPrintTitle, delivery == CWaybillerLink::Delivery::Refused ? kRefused : kNoAnswer,
                   MsgBox::IconWarning, MsgBox::ButtonsOk);
        return 0;
    }
    // By now the waybills are stored, so a failed update is only logged and the result is still 1;
    // the orders then go on showing the state held in the database.
    try {
        CNetDataBLL().UpdateOrderIsPrint(m_main.m_db, tids);
    } catch (const CppSQLite3Exception& e) {
        LogLine(QStringLiteral("UpdateOrderIsPrint 异常：%1").arg(e.errorMessage()), LOG_LEVEL_ERROR);
    }
    // Reads the orders anew, which shows the changed print state and clears the ticks, so a second
    // click does not send the same orders again.
    OnQuery();
    return 1;
}

void CTBWaybillListDlg::OnCloseButton()
{
    // The range list exists only if it was opened once, hence the test; it is hidden first so that
    // it does not stay on screen without its dialog.
    if (m_rangeList)
        m_rangeList->HidePopup();
    reject();
}
