/*
 * Builds the refund window and drives one reading at a time: the controls are made in the
 * constructor and placed in resizeEvent, and the grid is typed and cleared before rows arrive. A
 * reading goes from OnReadRefunds to a new m_job, whose RefundStored signals reach ShowRefund one
 * by one and whose Finished signal ends in OnReadFinished. m_nextRefund says where the next refund
 * goes, and m_buttonRows, shared with the return methods, which head rows still carry a button.
 * While IsReading holds, closing is refused and the return buttons stay off.
 */
#include "CTBRefundDlg.h"

#include "CTBDataSyncDlg.h"
#include "CTBRefundReadJob.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <SkinColor.h>
#include <SkinMsgBox.h>

#include <QPainter>

namespace {

// COLORREF keeps blue in the high byte: 0xA96500 is red 0, green 101, blue 169.
constexpr COLORREF kLinkText = 0xA96500;
constexpr COLORREF kLine = 0xB2B2B2;
constexpr COLORREF kButtonOffText = 0x808080;
// The grid takes 19 * 23 + 26 = 463 pixels from here, so it ends at 556, above the lower buttons,
// which start at 600 - 35 = 565 in the opening size.
constexpr int kGridTop = 93;
const QString kLastSyncPrefix = QStringLiteral("最后一次同步时间 ：");

}  // namespace

CTBRefundDlg::CTBRefundDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent)
    : CStorePopupDlg(QMargins(5, 5, 5, 5), parent), m_main(main), m_hub(hub)
{
    setObjectName(QStringLiteral("CTBRefundDlg"));
    setWindowTitle(QStringLiteral("钧衡簿-淘宝退款单信息"));
    setFont(main.PageFont());
    SwallowEnterAndEscape();
    m_btnRead = AddButton(QStringLiteral("读取退款"), QStringLiteral("\\Skin2\\btn\\btn_big_"), QStringLiteral("ctl_2473"));
    m_btnCancelRead = new CSkinBtn(QStringLiteral("取消读取"), this);
    m_btnCancelRead->setObjectName(QStringLiteral("ctl_2365"));
    m_btnCancelRead->SetAlignLeft(true);
    m_btnCancelRead->SetTextColors(kLinkText, kLinkText);
    m_btnCancelRead->hide();
    m_lblStatus = new CSkinLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("ctl_2468"));
    m_lblReading = new CSkinLabel(QStringLiteral("读取过程中，您还可以"), this);
    m_lblReading->setObjectName(QStringLiteral("ctl_2469"));
    m_lblReading->hide();
    m_lblLastSync = new CSkinLabel(this);
    m_lblLastSync->setObjectName(QStringLiteral("ctl_2329"));
    BuildGrid();
    m_btnBatch = AddButton(QStringLiteral("批量退货(&O)"), QStringLiteral("\\Skin2\\dialog\\btn_h_"), QStringLiteral("ctl_1530"));
    m_btnClose = AddButton(QStringLiteral("取消(&C)"), QStringLiteral("\\Skin2\\dialog\\btn_l_"), QStringLiteral("ctl_1890"));
    CSkinBtn* caption = AddCloseButton(QStringLiteral("ctl_1503"));
    connect(m_btnRead, &CSkinBtn::clicked, this, &CTBRefundDlg::OnReadRefunds);
    connect(m_btnCancelRead, &CSkinBtn::clicked, this, &CTBRefundDlg::OnCancelRead);
    connect(m_btnBatch, &CSkinBtn::clicked, this, &CTBRefundDlg::OnBatchReturn);
    connect(m_btnClose, &CSkinBtn::clicked, this, &CTBRefundDlg::OnClose);
    connect(caption, &CSkinBtn::clicked, this, &CTBRefundDlg::OnClose);
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(kTipMs);
    ShowLastSync(SysSettings::ReadText(m_main.m_db, kLastUpdate));
    // resizeEvent uses the controls without a null check, so the size is set once they all exist.
    resize(kWidth, kHeight);
    m_btnBatch->setFocus();
}

// Defined here, where CTBRefundReadJob is a complete type; the header just declares it, and the
// unique_ptr m_job needs the full type to delete it.
CTBRefundDlg::~CTBRefundDlg() = default;

// ResetRows hands out the m_type members, so they are filled before it is called.
void CTBRefundDlg::BuildGrid()
{
    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_2357"));
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, kStartRows);
    InitGrid(m_grid, false, false);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kHeader, kHeaderHeight);
    const QStringList headers = {QStringLiteral("行号"), QStringLiteral("商品ID"),   QStringLiteral("商品名称"),
                                 QStringLiteral("单价"), QStringLiteral("数量"),     QStringLiteral("金额"),
                                 QStringLiteral("实退金额"), QStringLiteral("操作"), QStringLiteral("交易单号ID")};
    // Column 0 holds the row numbers, so kColCount = 8 gives nine headings, and headers must keep
    // one entry for each index from 0 to 8.
    for (int c = 0; c <= kColCount; ++c)
        SSSetText(m_grid, c, SpreadArg::kHeader, headers[c]);
    SSSetTypeStaticText(m_grid, &m_typeText, SpreadArg::kTextLeft);
    SSSetTypeCurrencyEx(m_grid, &m_typePrice, 0, 2, -999999999999.0, 999999999999.0, u'.', u',', false);
    SSSetTypeNumberEx(m_grid, &m_typeQuantity, 0, 0, 1, 9999999, u'.', u',', false);
    SSSetTypeCurrencyEx(m_grid, &m_typeMoney, 0, 2, -999999999999.0, 999999999999.0, u'.', u',', true);
    SSSetTypeButton(m_grid, &m_typeButton, 0, QStringLiteral("退货"));
    // The same caption in grey is the look of a button while returns are refused; ShowAction and
    // SetReturnButtons lock its cell as well.
    SpreadButtonColors off;
    off.text = kButtonOffText;
    SSSetTypeButton(m_grid, &m_typeButtonOff, 0, QStringLiteral("退货"), off);
    ResetRows();
    connect(m_grid, &CSpreadGrid::Click, this, &CTBRefundDlg::OnGridSelect);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CTBRefundDlg::OnGridClick);
    // LeaveCell also reports the cell being entered; the check needs just the one being left and
    // the cancel flag.
    connect(m_grid, &CSpreadGrid::LeaveCell, this,
            [this](int col, int row, int, int, bool* cancel) { OnGridEdited(col, row, cancel); });
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CTBRefundDlg::OnGridButton);
}

void CTBRefundDlg::ResetRows()
{
    // Each reading starts on the grid of the opening: no spans, no buttons.
    SSResetCellSpans(m_grid);
    // Drops the rows ShowRefund added for a longer list.
    SSSetMaxRows(m_grid, kStartRows);
    SSClearDataRange(m_grid, SpreadArg::kAll, SpreadArg::kAll, SpreadArg::kAll, SpreadArg::kAll);
    // Lifts the locks ShowAction puts on switched-off buttons, so a plain cell does not inherit
    // one.
    m_grid->model().setLocked(m_grid->area(SpreadArg::kAll, SpreadArg::kAll), false);
    const SpreadCellType* types[kColCount + 1] = {&m_typeText,     &m_typeText,  &m_typeText,
                                                  &m_typePrice,    &m_typeQuantity, &m_typeMoney,
                                                  &m_typeMoney,    &m_typeText,  &m_typeText};
    for (int c = 0; c <= kColCount; ++c)
        SSSetCellType(m_grid, c, SpreadArg::kAll, types[c]);
    SSSetColorRange(m_grid, SpreadArg::kAll, SpreadArg::kAll, SpreadArg::kAll, SpreadArg::kAll, kRowBack, kRowText);
    // The set holds head rows of the old list; left in place, it would make SetReturnButtons draw
    // buttons on rows that carry no refund.
    m_buttonRows.clear();
    m_nextRefund = 1;
}

void CTBRefundDlg::resizeEvent(QResizeEvent* event)
{
    CStorePopupDlg::resizeEvent(event);
    const int W = width();
    const int H = height();
    PlaceCloseButton();
    m_btnRead->setGeometry(FromLTRB(W - 110, 35, W - 20, 75));
    m_lblStatus->setGeometry(FromLTRB(10, 35, 410, 59));
    m_lblReading->setGeometry(FromLTRB(10, 64, 140, 88));
    m_btnCancelRead->setGeometry(FromLTRB(140, 58, 220, 83));
    m_grid->setGeometry(FromLTRB(1, kGridTop, W - 1, kGridTop + kStartRows * kRowHeight + kHeaderHeight));
    m_btnClose->setGeometry(FromLTRB(W - 87, H - 35, W - 10, H - 10));
    m_btnBatch->setGeometry(FromLTRB(W - 174, H - 35, W - 97, H - 10));
    m_lblLastSync->setGeometry(FromLTRB(10, H - 35, 240, H - 10));
    // Indexed like Column. kColNumIid and kColRefundId have share 0, yet their cells are in use:
    // the refund id is the key that IsItemRow and CreateRefundBill read.
    static constexpr double kShares[kColCount + 1] = {0.05, 0, -1, 0.10, 0.10, 0.10, 0.10, 0.10, 0};
    SetGridColWidths(m_grid, W - 2, kColCount + 1, kShares);
}

void CTBRefundDlg::paintEvent(QPaintEvent* event)
{
    CStorePopupDlg::paintEvent(event);
    QPainter p(this);
    p.setPen(SkinColor::ToQColor(kLine));
    // One pixel above the grid, which as a child widget would cover a line drawn at kGridTop.
    p.drawLine(0, kGridTop - 1, width() - 15, kGridTop - 1);
}

void CTBRefundDlg::ShowLastSync(const QString& time)
{
    // An empty time leaves the label blank instead of showing the prefix alone.
    m_lblLastSync->setText(time.isEmpty() ? QString() : kLastSyncPrefix + time);
}

// m_job is null until the first reading and stays after it has ended, so both parts of the test
// are needed.
bool CTBRefundDlg::IsReading() const { return m_job && m_job->IsRunning(); }

QString CTBRefundDlg::StatusText() const { return m_lblStatus->text(); }

QString CTBRefundDlg::LastSyncText() const { return m_lblLastSync->text(); }

void CTBRefundDlg::OnReadRefunds()
{
    if (IsReading())
        return;
    if (!m_hub.CheckTBLogin()) {
        if (SkinMsgBox(StoreTexts::kTitle, StoreTexts::kLoginAgain, MsgBox::IconPass, MsgBox::ButtonsOk) ==
            MsgBox::ResultOk)
            m_hub.ShowTBLogin(CTBDataSyncDlg::kShop);
        OnClose();
        return;
    }
    m_tip->HideTooltip();
    m_btnRead->setEnabled(false);
    m_btnCancelRead->setEnabled(true);
    m_btnCancelRead->show();
    m_lblStatus->setText(QStringLiteral("正在读取数据，请稍后..."));
    m_lblStatus->show();
    m_lblReading->show();
    ResetRows();
    // No return while the reading stores its refunds.
    m_btnBatch->setEnabled(false);
    // Replacing m_job destroys the job of the previous reading, which the IsReading test above has
    // shown to be over. The pause and the connections must be in place before Start, which copies
    // the pause into the reader's hooks.
    m_job = std::make_unique<CTBRefundReadJob>(m_main, m_hub.Account());
    if (m_pause)
        m_job->SetPause(m_pause);
    connect(m_job.get(), &CTBRefundReadJob::RefundStored, this, &CTBRefundDlg::ShowRefund);
    connect(m_job.get(), &CTBRefundReadJob::StatusChanged, m_lblStatus, &QLabel::setText);
    connect(m_job.get(), &CTBRefundReadJob::Finished, this, &CTBRefundDlg::OnReadFinished);
    m_job->Start();
}

// Refund n takes rows 4n - 3 to 4n: three head rows of text and one item row. For n = 1 that is 1
// to 4; for n = 5 it is 17 to 20, past the 19 starting rows, so the grid grows by one.
void CTBRefundDlg::ShowRefund(const QStringList& record)
{
    // The indices follow the order of names in CTBRefundReader::RefundRecord, so the two must
    // change together; value() gives an empty text for an index past the end.
    const auto t = [&record](int i) { return record.value(i); };
    const int n = m_nextRefund;
    const int head = kRowsPerRefund * n - 3;
    const int item = head + 3;
    if (SSGetMaxRows(m_grid) < item)
        SSSetMaxRows(m_grid, item);
    SSSetText(m_grid, kColNo, head, QString::number(n));
    SSAddCellSpan(m_grid, kColNo, head, 1, kRowsPerRefund);
    // Merges the six columns from kColNumIid to kColRefunded for the text lines and leaves
    // kColAction free for the button.
    for (int r = head; r < item; ++r)
        SSAddCellSpan(m_grid, kColNumIid, r, kColRefunded - kColNumIid + 1, 1);
    SSSetColorRange(m_grid, kColNumIid, head, kColRefundId, head, kHeadBack, kHeadText);
    SSSetColorRange(m_grid, kColNumIid, head + 1, kColRefundId, head + 2, kHeadBack, kNoteText);
    SSSetColorRange(m_grid, kColNumIid, item, kColRefundId, item, kItemBack, kHeadText);
    // One call of arg fills all the places in a single pass, so a buyer name that contains %1 is
    // not taken for a placeholder.
    SSSetText(m_grid, kColNumIid, head,
              QStringLiteral("买家昵称：%1, 退款单号：%2, 订单号：%3, 物流公司：%4，物流单号：%5")
                  .arg(t(22), t(0), t(20), t(14), t(1)));
    SSSetText(m_grid, kColNumIid, head + 1, QStringLiteral("退款原因：%1 ").arg(t(6)));
    SSSetText(m_grid, kColNumIid, head + 2, QStringLiteral("退款说明：%1 ").arg(t(3)));
    m_buttonRows.insert(head);
    // A refund listed during a reading gets its button when the reading ends.
    ShowAction(head, QString(), false);
    SSSetText(m_grid, kColNumIid, item, t(17));
    SSSetText(m_grid, kColTitle, item, t(11));
    SSSetText(m_grid, kColPrice, item, t(23));
    SSSetText(m_grid, kColQuantity, item, t(12));
    // 12.50 and 3 give 37.50; a text that is no number, such as the "false" RefundRecord puts in
    // for a missing price, counts as 0 and gives 0.00.
    SSSetText(m_grid, kColAmount, item, QString::asprintf("%0.2f", t(23).toDouble() * t(12).toDouble()));
    SSSetText(m_grid, kColRefunded, item, t(2));
    // This text is what makes the row an item row for IsItemRow, so it goes on the last of the
    // four rows alone.
    SSSetText(m_grid, kColRefundId, item, t(0));
    ++m_nextRefund;
}

void CTBRefundDlg::OnReadFinished(const CTBRefundReader::Result& result)
{
    // Counts what was stored and listed; result.seen also counts refunds that were passed over.
    const int shown = m_job->Shown();
    m_btnRead->setEnabled(true);
    m_btnCancelRead->setEnabled(false);
    m_lblStatus->setText(result.cancelled ? CTBRefundReader::PartialText(shown) : CTBRefundReader::DoneText(shown));
    m_lblReading->hide();
    m_btnCancelRead->hide();
    if (shown > 0)
        TipAtCell(kColQuantity, 1, 10, 5, QStringLiteral("请修改退货数量！"));
    if (shown >= 2) {
        const int rows = SSGetMaxRows(m_grid);
        // Numbers the empty rows on after the refunds: with two shown, row 9 gets 3, row 10 gets
        // 4, and so on up to 13 in row 19.
        for (int r = kRowsPerRefund * shown + 1, no = shown + 1; r <= rows; ++r, ++no)
            SSSetText(m_grid, kColNo, r, QString::number(no));
        SSSetActiveCell(m_grid, kColQuantity, shown);
    }
    // The last page tells whether there is anything to return; a reading
    // cancelled before its first page leaves the list as it was.
    m_btnBatch->setEnabled(result.lastPage == CTBRefundReader::kNoPage ? true : result.lastPage >= 1);
    // Runs after a cancelled reading too, so the refunds listed until then can be returned.
    SetReturnButtons(true);
    emit ReadFinished();
}

void CTBRefundDlg::OnCancelRead()
{
    if (!IsReading())
        return;
    if (!AskCancelReading())
        return;
    // The reading can end while the question is open; without this second test the cancelling text
    // would replace the final status, with no Finished left to correct it.
    if (!IsReading())
        return;
    m_job->Cancel();
    // Cancel is a request: the window stays in its reading state until OnReadFinished runs.
    m_btnCancelRead->setEnabled(false);
    m_lblStatus->setText(QStringLiteral("正在取消读取数据，请稍后..."));
}

void CTBRefundDlg::reject()
{
    // The refunds read so far are still being stored and listed.
    if (IsReading()) {
        // The longer delay stays on the shared balloon, which is why TipAtCell and OnBatchReturn
        // set kTipMs again.
        m_tip->SetAutoPopDelay(kCloseTipMs);
        m_tip->ShowAtWidget(m_btnRead, QStringLiteral("正在读取订单信息，请稍后关闭"));
        return;
    }
    CStorePopupDlg::reject();
}

// While a reading runs this goes to reject() for its tip, and FreeSkin is left for the path that
// really closes the window.
void CTBRefundDlg::OnClose()
{
    if (IsReading()) {
        reject();
        return;
    }
    FreeSkin();
    CStorePopupDlg::reject();
}

// dx moves right and dy moves up from the cell's top left corner: a cell at (400, 70) with 10 and
// 5 gives (410, 65) in the grid, which is then turned into screen coordinates. If no rectangle is
// found for the cell, the tip goes to the grid itself.
void CTBRefundDlg::TipAtCell(int col, int row, int dx, int dy, const QString& text)
{
    m_tip->SetAutoPopDelay(kTipMs);
    QRect cell;
    if (!SSGetCellRect(m_grid, col, row, &cell)) {
        m_tip->ShowAtWidget(m_grid, text);
        return;
    }
    m_tip->ShowHelpTooltip(m_grid->mapToGlobal(QPoint(cell.left() + dx, cell.top() - dy)), text);
}
