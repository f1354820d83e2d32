/*
 * Shows a shop's stored orders in a grid and runs readings that fetch more. OnReadOrders starts a
 * CTBOrderReadJob; for each stored page its signal reaches OnPageStored, which loads the orders
 * from the database and hands them to the CTBOrderFeed, and the feed writes them to the grid step
 * by step. A reading ends when the job has reported its result and the feed has run empty, in
 * whichever order that happens, and FinishReading tests both. Meanwhile m_reading keeps listing,
 * grid buttons and closing out, because ShowOrders and the feed write to the same grid.
 */
#include "CTBOrderDlg.h"

#include "CTBDataSyncDlg.h"
#include "CTBOrderFeed.h"
#include "CTBOrderGrid.h"
#include "CTBOrderPrepare.h"
#include "CTBOrderReadJob.h"
#include "CTBOrderStore.h"
#include "TBOrderList.h"

#include <CBalloonTip.h>
#include <CNetDataBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <SkinColor.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr COLORREF kLinkText = SkinColor::Rgb(0, 101, 169);
constexpr COLORREF kReadText = SkinColor::Rgb(43, 73, 104);
constexpr COLORREF kReadHover = SkinColor::Rgb(0, 0, 200);
constexpr COLORREF kGridLine = SkinColor::Rgb(178, 178, 178);
constexpr int kCancelBottom = 83;
constexpr int kGridTop = kCancelBottom + 10;
// With 19 rows of 23 pixels this gives 437 + 36 = 473, so the grid ends at 93 + 473 = 566, above
// the bottom buttons, which start at 612 - 32 = 580.
constexpr int kGridHeight = CTBOrderGrid::kShownRows * CTBOrderGrid::kRowHeight + 36;
const QString kNoneShown = QStringLiteral("当前没有待发货订单！");

}  // namespace

CTBOrderDlg::CTBOrderDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent)
    : CStorePopupDlg(QMargins(5, 5, 5, 5), parent), m_main(main), m_hub(hub)
{
    setObjectName(QStringLiteral("CTBOrderDlg"));
    CTBOrderPrepare::Run(m_main);
    setWindowTitle(QStringLiteral("钧衡簿-淘宝订单信息"));
    setFont(main.PageFont());
    // Must come before resize, ShowLastSyncTime and OnQuery, which lead to code that uses the
    // controls and m_orders without a null check.
    BuildControls();
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(kTipMs);
    resize(kWidth, kHeight);
    ShowLastSyncTime();
    // Fills the list at once; when the nickname cannot be fetched, its message box appears while
    // the window is still being constructed.
    OnQuery();
    m_btnQuery->hide();
}

// Defined here because the unique_ptr members need the complete CTBOrderGrid and CTBOrderReadJob,
// which the header only declares.
CTBOrderDlg::~CTBOrderDlg() = default;

void CTBOrderDlg::BuildControls()
{
    SwallowEnterAndEscape();
    m_lblMsg1 = new CSkinLabel(this);
    m_lblMsg1->setObjectName(QStringLiteral("ctl_2468"));
    m_lblMsg2 = new CSkinLabel(this);
    m_lblMsg2->setObjectName(QStringLiteral("ctl_2469"));

    // A link, not a button: it stands in the sentence of message line 2.
    m_btnCancelRead = new CSkinBtn(QStringLiteral("取消读取"), this);
    m_btnCancelRead->setObjectName(QStringLiteral("ctl_2365"));
    m_btnCancelRead->SetTextColors(kLinkText, kLinkText);
    m_btnCancelRead->SetAlignLeft(true);
    m_btnCancelRead->SetFontStyle(800, true);
    m_btnCancelRead->hide();

    m_btnRead = AddButton(QStringLiteral("读取订单"), QStringLiteral("\\Skin2\\btn\\btn_big_"), QStringLiteral("ctl_2368"));
    m_btnRead->SetTextColors(kReadText, kReadHover);
    m_btnCloseX = AddCloseButton(QStringLiteral("ctl_1503"));
    m_btnClose = AddButton(QStringLiteral("关闭(&C)"), QStringLiteral("\\Skin2\\dialog\\btn_l_"), QStringLiteral("ctl_1890"));
    m_btnConfirm =
        AddButton(QStringLiteral("确认发货(&O)"), QStringLiteral("\\Skin2\\dialog\\btn_h_"), QStringLiteral("ctl_1530"));
    m_btnConfirm->hide();
    m_btnQuery = AddButton(QStringLiteral("查询(&S)"), QStringLiteral("\\Skin2\\dialog\\btn_l_"), QStringLiteral("ctl_1192"));
    m_btnQuery->SetBitmaps(QStringLiteral("\\Skin2\\dialog\\btn_l_normal.bmp"), QStringLiteral("\\Skin2\\dialog\\btn_l_on.bmp"),
                           QStringLiteral("\\Skin2\\dialog\\btn_l_press.bmp"),
                           QStringLiteral("\\Skin2\\btn\\btn_big_disable.bmp"));
    m_edtSearch = new CSkinEdit(this);
    m_edtSearch->setObjectName(QStringLiteral("ctl_1002"));
    m_edtSearch->SetPromptText(kPrompt);
    m_edtSearch->setFont(m_main.PageFont());
    m_btnSync = new CSkinBtn(this);
    m_btnSync->setObjectName(QStringLiteral("ctl_1587"));
    m_btnSync->SetAlignLeft(true);
    m_btnSync->setFocusPolicy(Qt::NoFocus);

    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_2356"));
    // The wrapper needs the grid widget, and the feed below keeps a reference to the wrapper, so
    // the three are created in this order.
    m_orders = std::make_unique<CTBOrderGrid>(m_grid, m_main);
    m_feed = new CTBOrderFeed(*m_orders, this);

    connect(m_btnRead, &CSkinBtn::clicked, this, &CTBOrderDlg::OnReadOrders);
    connect(m_btnCancelRead, &CSkinBtn::clicked, this, &CTBOrderDlg::OnCancelRead);
    connect(m_btnQuery, &CSkinBtn::clicked, this, &CTBOrderDlg::OnQuery);
    connect(m_btnClose, &CSkinBtn::clicked, this, &CTBOrderDlg::OnClose);
    connect(m_btnCloseX, &CSkinBtn::clicked, this, &CTBOrderDlg::OnClose);
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CTBOrderDlg::OnGridButton);
    connect(m_grid, &CSpreadGrid::DblClick, this, [this](int, int) { OnGridClick(); });
    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { OnGridSelect(); });
    // The first arg fills %1 with the total and the second fills %2 with the running number. The
    // total stays 0 until the job's TotalKnown has arrived.
    connect(m_feed, &CTBOrderFeed::Showing, this, [this](int number) {
        m_lblMsg1->setText(QStringLiteral("正在读取“买家已付款，待发货”订单，共%1条订单，正在读取第%2条订单...")
                               .arg(m_total)
                               .arg(number));
    });
    // The feed also runs empty between two pages when it is faster than the worker; FinishReading
    // then returns, because m_jobDone is still false.
    connect(m_feed, &CTBOrderFeed::Drained, this, &CTBOrderDlg::FinishReading);
}

void CTBOrderDlg::SetLineDelay(int ms) { m_feed->SetDelay(ms); }

void CTBOrderDlg::resizeEvent(QResizeEvent* event)
{
    CStorePopupDlg::resizeEvent(event);
    const int W = width();
    const int H = height();
    PlaceCloseButton();
    m_lblMsg1->setGeometry(FromLTRB(10, 35, 460, 59));
    m_lblMsg2->setGeometry(FromLTRB(10, 64, 140, 88));
    m_btnCancelRead->setGeometry(FromLTRB(140, 58, 220, kCancelBottom));
    m_btnRead->setGeometry(FromLTRB(W - 120, 40, W - 10, 80));
    m_grid->setGeometry(FromLTRB(1, kGridTop, W - 1, kGridTop + kGridHeight));
    // The columns share the grid's own width, one pixel less than the window on either side: 878
    // of 880. ShowOrders uses the same figure.
    m_orders->SetWidths(W - 2);
    m_btnClose->setGeometry(FromLTRB(W - 87, H - 32, W - 10, H - 7));
    m_btnConfirm->setGeometry(FromLTRB(W - 87, H - 32, W - 87, H - 7));
    m_btnQuery->setGeometry(FromLTRB(W - 174, H - 32, W - 97, H - 7));
    m_edtSearch->setGeometry(FromLTRB(W - 399, H - 32, W - 179, H - 7));
    m_btnSync->setGeometry(FromLTRB(10, H - 32, 230, H - 7));
}

void CTBOrderDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        // Accepted whatever has the focus, so that Enter does not travel on to a parent widget;
        // the return below also keeps it from the base class.
        event->accept();
        if (focus == m_btnRead)
            OnReadOrders();
        else if (focus == m_btnClose || focus == m_btnCloseX)
            OnClose();
        return;
    }
    CStorePopupDlg::keyPressEvent(event);
}

void CTBOrderDlg::PaintContent(QPainter& p) const
{
    CStorePopupDlg::PaintContent(p);
    p.setPen(SkinColor::ToQColor(kGridLine));
    // At y = 92, the pixel row just above the grid; one pixel lower the grid would cover the line.
    p.drawLine(1, kGridTop - 1, width() - 2, kGridTop - 1);
}

QString CTBOrderDlg::Message1() const { return m_lblMsg1->text(); }

QString CTBOrderDlg::Message2() const { return m_lblMsg2->text(); }

QString CTBOrderDlg::SyncText() const { return m_btnSync->text(); }

// One balloon serves all tips, so the display time is set on each call: 3000 ms for notices, 4000
// ms for the refusal to close.
void CTBOrderDlg::ShowTip(QWidget* control, const QString& text, int ms)
{
    m_tip->SetAutoPopDelay(ms);
    m_tip->ShowHelpTooltip(control->mapToGlobal(QPoint(10, 10)), text);
}

// Without a stored time the button keeps its present text, which is empty in a new window.
void CTBOrderDlg::ShowLastSyncTime()
{
    CppSQLite3Query q = CNetDataBLL().GetLastDT(m_main.m_db);
    if (!q.isNull() && !q.eof())
        m_btnSync->setText(QStringLiteral("最近一次同步时间 %1").arg(q.getStringField(QStringLiteral("creatdatetime"))));
}

// Blocks the window while the proxy is asked, and has the nickname written straight into m_nick.
// The job's ShopRead and a result with a nickname replace it later.
bool CTBOrderDlg::FetchShopNick()
{
    StoreWaitCursor wait;
    return CTBOrderReader::FetchShopNick(CStoreProxy(), m_hub.Account(), m_nick);
}

// ---- listing -------------------------------------------------------------

void CTBOrderDlg::OnQuery()
{
    // A listing would reset the grid while the feed is still writing to its own row numbers.
    if (m_reading)
        return;
    // The proxy is asked just while no nickname is known, since the database query selects the
    // orders by it.
    if (m_nick.isEmpty() && !FetchShopNick()) {
        SkinMsgBox(StoreTexts::kTitle, QStringLiteral("无法获取当前登录账号，请重新登录!"), MsgBox::IconNotice,
                   MsgBox::ButtonsOk);
        return;
    }
    StoreWaitCursor wait;
    ShowOrders();
}

// Rebuilds the whole list from the database, narrowed by the search text. It does not test
// m_reading itself, so a caller must make sure that no reading is running.
void CTBOrderDlg::ShowOrders()
{
    m_orders->Reset();
    m_orders->SetWidths(width() - 2);
    const std::vector<TBListedOrder> orders =
        TBOrderList::Read(m_main.m_db, m_nick, m_edtSearch->text(), QString(), TBOrderList::Remarks::Labelled);
    int row = 1;
    int number = 1;
    for (const TBListedOrder& o : orders)
        row = m_orders->WriteOrder(row, number++, o);
    // Three orders of two lines take 3 * 4 = 12 rows, so row ends at 13 and the empty rows 13 to
    // 19 are numbered from 4 on. Five such orders take 20 rows, more than the 19 shown, and leave
    // no empty rows to number.
    if (row - 1 > CTBOrderGrid::kShownRows)
        m_orders->SetRows(row - 1);
    else
        m_orders->NumberRows(row, number);
    HighlightActiveRow();
}

// ---- reading -------------------------------------------------------------

void CTBOrderDlg::OnReadOrders()
{
    if (m_reading)
        return;
    if (!m_hub.CheckTBLogin()) {
        // Only an OK hands over to the hub's login and closes this window; dismissing the message
        // otherwise leaves the window and its list as they were.
        if (SkinMsgBox(StoreTexts::kTitle, StoreTexts::kLoginAgain, MsgBox::IconPass, MsgBox::ButtonsOk) ==
            MsgBox::ResultOk) {
            m_hub.ShowTBLogin(CTBDataSyncDlg::kShop);
            CloseCancelled();
        }
        return;
    }
    m_tip->HideTooltip();
    m_btnRead->setEnabled(false);
    m_btnQuery->setEnabled(false);
    m_btnCancelRead->setEnabled(true);
    m_btnCancelRead->show();
    m_lblMsg1->setText(QStringLiteral("正在读取数据，请稍后..."));
    m_lblMsg2->setText(QStringLiteral("读取过程中，您还可以"));
    m_edtSearch->clear();
    // Everything left from the last reading goes before the job starts. A leftover m_jobDone would
    // let the first Drained end the new reading while its worker still runs.
    m_total = 0;
    m_shown = 0;
    m_jobDone = false;
    m_result = {};
    // Grid and feed are reset together, because the feed starts again at row 1 and expects an
    // empty grid there.
    m_orders->Reset();
    m_feed->Restart();

    m_reading = true;
    // This destroys the previous job, which has already reported its end: m_reading falls only
    // after OnReadDone has set m_jobDone.
    m_job = std::make_unique<CTBOrderReadJob>(m_main, m_hub.Account());
    if (m_pause)
        m_job->SetPause(m_pause);
    // m_shown counts the orders handed to the feed, so it can be ahead of those already written to
    // the grid.
    m_job->SetShownCount([this] { return m_shown; });
    // Each reading has its own job and needs its own connections, made before Start so that no
    // early signal is lost. OnPageStored selects by m_nick, which ShopRead keeps current.
    connect(m_job.get(), &CTBOrderReadJob::ShopRead, this, [this](const QString& nick) { m_nick = nick; });
    connect(m_job.get(), &CTBOrderReadJob::TotalKnown, this, [this](int total) { m_total = total; });
    connect(m_job.get(), &CTBOrderReadJob::StatusChanged, this, &CTBOrderDlg::OnStatus);
    connect(m_job.get(), &CTBOrderReadJob::PageStored, this, &CTBOrderDlg::OnPageStored);
    connect(m_job.get(), &CTBOrderReadJob::Finished, this, &CTBOrderDlg::OnReadDone);
    m_job->Start();
}

// The appended '0' completes a list whose entries each end in a comma: '11','12', becomes
// '11','12','0'. An empty list still gives a valid one.
void CTBOrderDlg::OnPageStored(const QString& tids)
{
    // The page's own orders: a text typed meanwhile would list others.
    std::vector<TBListedOrder> orders = TBOrderList::Read(m_main.m_db, m_nick, QString(), tids + QStringLiteral("'0'"),
                                                          TBOrderList::Remarks::MessageOnly);
    // Counted before the move below, which gives the vector's contents away.
    m_shown += int(orders.size());
    m_feed->Append(std::move(orders));
}

void CTBOrderDlg::OnStatus(const QString& text)
{
    if (text == kNoneShown)
        ShowTip(m_btnRead, text, kTipMs);
    else
        m_lblMsg1->setText(text);
}

// Stores the result first, because FinishReading may have to wait for the feed and use it later,
// when Drained calls again. A result without a nickname leaves the known one in place.
void CTBOrderDlg::OnReadDone(const CTBOrderReader::Result& result)
{
    m_result = result;
    if (!result.nick.isEmpty())
        m_nick = result.nick;
    m_jobDone = true;
    FinishReading();
}

// Called from both the job's end and the feed's Drained. If the job ends with 12 orders still
// queued, the first call returns and the Drained after the twelfth finishes the reading.
void CTBOrderDlg::FinishReading()
{
    // Done once the worker has ended and its last page is on screen.
    if (!m_reading || !m_jobDone || m_feed->Busy())
        return;
    // Cleared before ReadFinished is emitted, so a receiver finds the window idle and can start
    // the next reading.
    m_reading = false;
    m_btnRead->setEnabled(true);
    m_btnQuery->setEnabled(true);
    m_btnCancelRead->setEnabled(false);
    m_btnCancelRead->hide();
    m_lblMsg1->setText(m_result.text);
    m_lblMsg2->clear();
    // NextRow is the first free row: two orders of one line fill rows 1 to 6, so used is 6 and the
    // numbering goes on at row 7 with 3.
    const int used = m_feed->NextRow() - 1;
    if (m_feed->Written() == 0)
        ShowOrders();  // a reading that got no page keeps the stored orders: show them
    else if (used > CTBOrderGrid::kShownRows)
        m_orders->SetRows(used);
    else
        m_orders->NumberRows(used + 1, m_feed->Written() + 1);
    ShowLastSyncTime();
    emit ReadFinished();
}

void CTBOrderDlg::OnCancelRead()
{
    if (!m_reading)
        return;
    // The reading can end while the question is open, so m_reading is tested again; otherwise the
    // cancelling text would replace the final message and stay.
    if (!AskCancelReading() || !m_reading)
        return;
    // This only asks the job to stop. The reading remains active until Finished arrives and the
    // feed has shown the orders already queued.
    m_job->Cancel();
    m_btnCancelRead->setEnabled(false);
    m_lblMsg1->setText(QStringLiteral("正在取消读取数据，请稍后..."));
}

// ---- grid ----------------------------------------------------------------

void CTBOrderDlg::OnGridButton(int col, int row)
{
    if (m_reading) {
        SSSetActiveCell(m_grid, 0, 0);
        return;
    }
    if (col != CTBOrderGrid::kColAction || row < 1) {
        SSSetActiveCell(m_grid, 0, row);
        return;
    }
    // Header, line and subtotal rows all carry the order number in kColTid, so it can be read from
    // whichever row holds the button. The tag tells the two buttons apart.
    const QString tag = GetGridCellTag(m_grid, CTBOrderGrid::kColAction, row);
    const QString tid = GetGridCellText(m_grid, CTBOrderGrid::kColTid, row);
    if (tag == CTBOrderGrid::kDeleteTag) {
        if (SkinMsgBox(StoreTexts::kTitle,
                       QStringLiteral("您确认删除该订单吗？（只删除钧衡簿中的订单数据， 不影响淘宝网上的）"),
                       MsgBox::IconQuestion, MsgBox::ButtonsYesNo) != MsgBox::ResultOk)
            return;
        QString err;
        if (!CTBOrderStore::DeleteOrder(m_main.m_db, tid, err)) {
            SkinMsgBox(StoreTexts::kTitle, QStringLiteral("删除订单失败：%1").arg(err), MsgBox::IconError,
                       MsgBox::ButtonsOk);
            return;
        }
    } else if (tag == CTBOrderGrid::kDeliverTag) {
        if (!m_deliver || !m_deliver(this, tid))
            return;
    } else {
        return;
    }
    // Deleting or shipping can shift the rows below, so the list is rebuilt instead of removing
    // single rows.
    ShowOrders();
    m_lblMsg1->clear();
    SSSetActiveCell(m_grid, 0, row);
}

void CTBOrderDlg::OnGridClick()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    SSSetActiveCell(m_grid, m_reading ? 0 : 1, m_reading ? 0 : row);
}

void CTBOrderDlg::OnGridSelect()
{
    if (m_reading) {
        SSSetActiveCell(m_grid, 0, 0);
        return;
    }
    HighlightActiveRow();
}

// Moves the highlight to the active cell's row. m_selecting stops a nested call, should setting
// the active cell lead back here. Row 0 or column 0 counts as no selection and gives all rows
// their own colours back.
void CTBOrderDlg::HighlightActiveRow()
{
    if (m_selecting)
        return;
    m_selecting = true;
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (row >= 1 && col >= 1) {
        m_highlightRow = row;
        m_orders->Highlight(row);
        SSSetActiveCell(m_grid, 1, row);
    } else {
        m_orders->Highlight(0);
    }
    m_selecting = false;
}

// ---- closing -------------------------------------------------------------

void CTBOrderDlg::reject()
{
    // The worker and the page display still write the list.
    if (m_reading) {
        ShowTip(m_btnRead, QStringLiteral("正在读取订单信息，请稍后关闭"), kCloseTipMs);
        return;
    }
    CloseCancelled();
}

void CTBOrderDlg::OnClose() { reject(); }

// Closes without the m_reading test, so callers must have made it. It calls the base class's
// reject, as this class's own would come straight back here.
void CTBOrderDlg::CloseCancelled()
{
    FreeSkin();
    CStorePopupDlg::reject();
}
