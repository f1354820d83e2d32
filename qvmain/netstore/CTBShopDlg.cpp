/*
 * Fetches the seller's shop through the store proxy, stores the whole record and offers its title
 * and address for copying into the program's own shop data. A single-shot timer started by the
 * constructor leads to RefreshShop, which checks the login, requests the shop, stores it and fills
 * the grid. Only after that do the two lower buttons become usable. OnSync takes its values back
 * out of the grid, so the cells written by RefreshShop are the link between the two steps.
 */
#include "CTBShopDlg.h"

#include "CTBDataSyncDlg.h"

#include <CBalloonTip.h>
#include <CNetDataBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>


namespace {

// The order is the column order of net_tbshop, and the two indexes below count into it from 0:
// title is entry 3 and address entry 10. Inserting or moving a name shifts both the stored columns
// and these indexes.
constexpr const char* kShopMembers[] = {"sid",     "cid",  "nick",    "title",    "desc",     "bulletin",
                                        "country", "state", "city",   "district", "address",  "zip",
                                        "pic_path", "created", "modified"};
constexpr int kIndexTitle = 3;
constexpr int kIndexAddress = 10;
constexpr int kGridCols = 4;
constexpr int kGridRows = 5;
// A COLORREF holds its bytes as blue, green, red, so this is red 0x2B, green 0x49 and blue 0x68.
constexpr COLORREF kCountText = 0x68492B;

const QString kSessionExpired = QStringLiteral("很抱歉，由于您很长时间没有操作，淘宝网要求您重新一次淘宝账户!");
const QString kLastSyncLead = QStringLiteral("最后一次同步时间 ：");


}  // namespace

CTBShopDlg::CTBShopDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent)
    : CStorePopupDlg(QMargins(5, 5, 5, 5), parent), m_main(main), m_hub(hub)
{
    setObjectName(QStringLiteral("CTBShopDlg"));
    setWindowTitle(QStringLiteral("钧衡簿-店铺信息同步"));
    setFont(main.PageFont());
    BuildGrid();
    SwallowEnterAndEscape();
    m_btnSync = AddButton(QStringLiteral("同步(&S)"), QStringLiteral("\\Skin2\\dialog\\btn_h_"), QStringLiteral("ctl_2080"));
    m_btnCancel = AddButton(QStringLiteral("取消(&C)"), QStringLiteral("\\Skin2\\btn\\btn_"), QStringLiteral("ctl_1890"));
    m_btnClose = AddCloseButton(QStringLiteral("ctl_1503"));
    // Both stay disabled until RefreshShop has filled the grid, because OnSync would otherwise
    // copy empty cells over the shop's name and address. The close button works from the start.
    m_btnSync->setEnabled(false);
    m_btnCancel->setEnabled(false);
    connect(m_btnSync, &CSkinBtn::clicked, this, &CTBShopDlg::OnSync);
    connect(m_btnCancel, &CSkinBtn::clicked, this, &CTBShopDlg::OnClose);
    connect(m_btnClose, &CSkinBtn::clicked, this, &CTBShopDlg::OnClose);

    m_lblLead = new CSkinLabel(QStringLiteral("共读取了"), this);
    m_lblLead->setObjectName(QStringLiteral("ctl_2326"));
    m_lblCount = new CSkinLabel(this);
    m_lblCount->setObjectName(QStringLiteral("ctl_1530"));
    m_lblCount->SetFontStyle(0, 0, true, false);
    m_lblCount->SetTextColor(kCountText);
    m_lblCount->setAlignment(Qt::AlignCenter);
    m_lblTail = new CSkinLabel(QStringLiteral("条淘宝店铺信息！"), this);
    m_lblTail->setObjectName(QStringLiteral("ctl_1587"));
    m_lblLastSync = new CSkinLabel(this);
    m_lblLastSync->setObjectName(QStringLiteral("ctl_2329"));

    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(kTipMs);

    // Shows the time saved by the last OnSync; with no saved time the label stays blank, without
    // its lead text.
    ShowLastSync(SysSettings::ReadText(m_main.m_db, kLastUpdate));

    // Reading starts from the event loop after kReadDelayMs, so the constructor returns and the
    // window can appear before the request blocks the thread.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kReadDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timer.stop();
        RefreshShop();
    });
    m_timer.start();
    resize(kWidth, kHeight);
}

CTBShopDlg::~CTBShopDlg() = default;

void CTBShopDlg::BuildGrid()
{
    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_2327"));
    SSSetMaxCols(m_grid, kGridCols);
    SSSetMaxRows(m_grid, kGridRows);
    InitGrid(m_grid, true, false);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, 25);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kHeader, 26);
    // One text for each column from 0, the row header, to kGridCols. The empty third text belongs
    // to column 2, which the span below joins to column 1 under one heading.
    const QStringList headers = {QStringLiteral("行号"), QStringLiteral("淘宝店铺信息"), QString(),
                                 QStringLiteral("同步"), QString()};
    for (int c = 0; c <= kGridCols; ++c)
        SSSetText(m_grid, c, SpreadArg::kHeader, headers[c]);
    SSAddCellSpan(m_grid, 1, SpreadArg::kHeader, 2, 1);
}

void CTBShopDlg::resizeEvent(QResizeEvent* event)
{
    CStorePopupDlg::resizeEvent(event);
    const int W = width();
    const int H = height();
    PlaceCloseButton();
    m_grid->setGeometry(FromLTRB(15, 36, W - 15, H - 82));
    // One entry per column, beginning with the row header, hence kGridCols + 1 entries.
    static constexpr double kShares[] = {0.08, 0.14, -1, 0.34, 0.02};
    SetGridColWidths(m_grid, W - 30, kGridCols + 1, kShares);
    m_lblLead->setGeometry(FromLTRB(20, H - 74, 76, H - 52));
    m_lblCount->setGeometry(FromLTRB(76, H - 74, 96, H - 52));
    m_lblTail->setGeometry(FromLTRB(96, H - 74, 220, H - 52));
    m_lblLastSync->setGeometry(FromLTRB(230, H - 74, W - 20, H - 52));
    m_btnSync->setGeometry(FromLTRB(W - 190, H - 36, W - 110, H - 12));
    m_btnCancel->setGeometry(FromLTRB(W - 100, H - 36, W - 20, H - 12));
}

QString CTBShopDlg::CountText() const { return m_lblCount->text(); }

QString CTBShopDlg::CountLead() const { return m_lblLead->text(); }

QString CTBShopDlg::LastSyncText() const { return m_lblLastSync->text(); }

void CTBShopDlg::ShowLastSync(const QString& time)
{
    m_lblLastSync->setText(time.isEmpty() ? QString() : kLastSyncLead + time);
}

// Turns the reply object into the texts UpdateTBShopInfoData stores. The 15 members and the
// closing empty text make the 16 of kRecordTexts. A missing sid or cid becomes "0", any other
// missing member an empty text, so a position never shifts.
QStringList CTBShopDlg::ShopRecord(const Json::Value& shop)
{
    QStringList record;
    for (const char* member : kShopMembers) {
        const bool numbered = qstrcmp(member, "sid") == 0 || qstrcmp(member, "cid") == 0;
        QString text = CStoreProxy::Text(shop, member, numbered ? QStringLiteral("0") : QString());
        CSysBLL::GetSafeString(text);
        record.append(text);
    }
    record.append(QString());
    return record;
}

void CTBShopDlg::RefreshShop()
{
    // Stops a pending timed read, so that a direct call is not followed by a second request.
    m_timer.stop();
    // Without a valid login no request is made. The login page, asked to come back to the shop
    // function, is shown first, and then this dialog closes.
    if (!m_hub.CheckTBLogin()) {
        if (SkinMsgBox(StoreTexts::kTitle, kSessionExpired, MsgBox::IconPass, MsgBox::ButtonsOk) == MsgBox::ResultOk)
            m_hub.ShowTBLogin(CTBDataSyncDlg::kShop);
        OnClose();
        return;
    }
    // Declared outside the block so that the wait cursor is gone before a message box can open.
    CStoreProxy::Reply reply;
    {
        StoreWaitCursor wait;
        reply = CStoreProxy().Request(CStoreProxy::kShopGet, {m_hub.Account()}, "shop_get_response");
    }
    // No usable reply: the grid stays empty, without a word.
    if (reply.outcome == CStoreProxy::Outcome::Unusable)
        return;
    // An object without nick is not accepted as a shop: it is marked Unreadable here so that it is
    // reported as a failure below and never reaches the database.
    if (reply.ok() && !CStoreProxy::Has(reply.object, "nick"))
        reply.outcome = CStoreProxy::Outcome::Unreadable;
    if (!reply.ok()) {
        ShowReplyFailure(reply);
        return;
    }
    // Stored before it is shown: if the update fails, the grid and the buttons stay as they were.
    const QStringList record = ShopRecord(reply.object);
    QString err;
    const int stored = CNetDataBLL().UpdateTBShopInfoData(m_main.m_db, record, err);
    if (stored < 0 || !err.isEmpty()) {
        SkinMsgBox(StoreTexts::kTitle, QStringLiteral("读取数据过程中出现错误!\r\n") + err, MsgBox::IconNotice,
                   MsgBox::ButtonsOk);
        return;
    }
    // Row 1 holds the title and row 2 the address, both in column 2. OnSync reads these same
    // cells, so the positions must change together.
    SSClearDataRange(m_grid, 1, 1, kGridCols, kGridRows);
    SSSetText(m_grid, 1, 1, QStringLiteral("店铺标题"));
    SSSetText(m_grid, 2, 1, record[kIndexTitle]);
    SSSetText(m_grid, 3, 1, QStringLiteral("将其同步至钧衡簿的[店铺名称]"));
    SSSetText(m_grid, 1, 2, QStringLiteral("店铺地址"));
    SSSetText(m_grid, 2, 2, record[kIndexAddress]);
    SSSetText(m_grid, 3, 2, QStringLiteral("将其同步至钧衡簿的[店铺地址]"));
    // Counts the two rows written above, not shops or stored texts.
    m_lblCount->setText(QStringLiteral("2"));
    m_btnSync->setEnabled(true);
    m_btnCancel->setEnabled(true);
}

void CTBShopDlg::OnSync()
{
    const QString name = GetGridCellText(m_grid, 2, 1);
    const QString address = GetGridCellText(m_grid, 2, 2);
    // A negative result ends here, before the time, the labels or the shop name in the main window
    // change.
    if (CNetDataBLL().UpdataTBShopInfoData(m_main.m_db, name, address) < 0)
        return;
    // One time value serves both the label and the setting, so the next opening shows the same
    // text as now.
    const QString now = CSysBLL::GetTimeNowLong();
    ShowLastSync(now);
    m_lblLead->setText(QStringLiteral("共同步了"));
    SysSettings::Write(m_main.m_db, kLastUpdate, now);
    m_tip->ShowAtWidget(m_btnSync, QStringLiteral("恭喜，店铺信息同步成功！"));
    m_main.SetShopName(name);
}

// Stops the timer first, so that closing within the delay does not leave a read waiting to start.
void CTBShopDlg::OnClose()
{
    m_timer.stop();
    FreeSkin();
    reject();
}
