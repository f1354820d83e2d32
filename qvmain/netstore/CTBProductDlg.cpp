/*
 * Shows marketplace items in a grid, lets the user link them to local products and saves those
 * links. A phase number steers the dialog: 0 ready for a full read, 1 choosing the range, 2
 * reading, 3 read done, 5 saving, 6 saved. SetPhase derives the buttons and prompts from it, while
 * the two jobs do the work and report back by signals. The grid itself holds the links: GridRows
 * reads them out for a job or model, and ShowRows writes the results back. The read job is kept
 * after it ends, because the save needs its time mark.
 */
#include "CTBProductDlg.h"

#include "CTBDataSyncDlg.h"
#include "CTBProdReadJob.h"
#include "CTBProdSaveJob.h"

#include <CBalloonTip.h>
#include <CGrapRadioBox.h>
#include <CNetDataBLL.h>
#include <CPriceEntryRows.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QAbstractButton>
#include <QTimer>

namespace {

const QString kWelcome = QStringLiteral("欢迎使用钧衡簿淘宝数据同步功能，点击右边按钮开始读取同步信息。");
const QString kReadText = QStringLiteral("读取信息");
const QString kSessionExpired = QStringLiteral("很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录!");
constexpr int kBottomTop = 35;  // from the bottom edge
constexpr int kBottomBottom = 10;
constexpr int kLineButtonWidth = 90;
constexpr int kCopyWidth = 120;

}  // namespace

CTBProductDlg::CTBProductDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent)
    : CStorePopupDlg(QMargins(5, 5, 5, 5), parent), m_main(main), m_hub(hub)
{
    setObjectName(QStringLiteral("CTBProductDlg"));
    setWindowTitle(QStringLiteral("钧衡簿-商品信息同步"));
    setFont(main.PageFont());
    BuildGrid();
    m_lblStatus = new CSkinLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("ctl_1539"));
    SwallowEnterAndEscape();
    m_btnStart = AddButton(kReadText, QStringLiteral("\\Skin2\\btn\\btn_big_"), QStringLiteral("ctl_2328"));
    m_btnCancelRead = AddButton(QStringLiteral("取消读取"), QStringLiteral("\\Skin2\\btn\\btn_"), QStringLiteral("ctl_2365"));
    m_btnClose = AddCloseButton(QStringLiteral("ctl_1503"));
    m_btnCopy = AddButton(QStringLiteral("直接复制"), QStringLiteral("\\Skin2\\btn\\btn_"), QStringLiteral("ctl_2382"));
    BuildBottomLine();
    connect(m_btnStart, &CSkinBtn::clicked, this, &CTBProductDlg::OnStart);
    connect(m_btnCopy, &CSkinBtn::clicked, this, &CTBProductDlg::OnCopy);
    connect(m_btnCancelRead, &CSkinBtn::clicked, this, &CTBProductDlg::OnCancelRead);
    connect(m_btnClose, &CSkinBtn::clicked, this, &CTBProductDlg::OnClose);
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(kTipMs);
    m_lastUpdate = SysSettings::ReadText(m_main.m_db, kLastUpdate);
    m_startModified = m_lastUpdate;
    // SetPhase and the resize both touch the widgets made above, so they come last. Without a
    // stored time there is no recent range to offer, and the dialog goes straight to the full
    // read.
    SetPhase(m_lastUpdate.isEmpty() ? 0 : 1);
    resize(kWidth, kHeight);
}

// Defined here, where the job types are complete, as unique_ptr needs that to delete them.
CTBProductDlg::~CTBProductDlg() = default;

// Builds a header of two rows: the upper one groups the columns by the system they belong to, the
// lower one names each column.
void CTBProductDlg::BuildGrid()
{
    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_2330"));
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, kStartRows);
    InitGrid(m_grid, true, false);
    SSSetColHeaderRows(m_grid, 2);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, 23);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kHeader, 26);
    const QStringList second = {QStringLiteral("行号"),   QStringLiteral("num_iid"),  QStringLiteral("商品状态"),
                                QStringLiteral("商家编码"), QStringLiteral("商品标题"), QStringLiteral("货品代码"),
                                QStringLiteral("品名规格"), QString(),                  QStringLiteral("同步状态"),
                                QStringLiteral("货品ID"),   QStringLiteral("关联ID"),   QStringLiteral("Value")};
    const int first = SpreadArg::kHeader;
    const int names = SpreadArg::kHeader + 1;
    // Column 0 is the row header, so the list needs kColCount + 1 texts in column order.
    for (int c = 0; c <= kColCount; ++c)
        SSSetText(m_grid, c, names, second[c]);
    SSSetText(m_grid, 0, first, second[0]);
    SSAddCellSpan(m_grid, 0, first, 1, 2);
    SSSetText(m_grid, kColNumIid, first, QStringLiteral("淘宝网"));
    // Covers the four marketplace columns, from the item number to the title; the span of seven
    // below covers the local product's columns.
    SSAddCellSpan(m_grid, kColNumIid, first, 4, 1);
    SSSetText(m_grid, kColCode, first, QStringLiteral("钧衡簿"));
    SSAddCellSpan(m_grid, kColCode, first, 7, 1);
    // The name's header reaches over the pick button's column, whose own header text is empty.
    SSAddCellSpan(m_grid, kColName, names, 2, 1);
    SpreadCellType edit;
    SSSetTypeEdit(m_grid, &edit, 0, 0);
    SSSetCellType(m_grid, kColCode, SpreadArg::kAll, &edit);
    SSSetCellType(m_grid, kColName, SpreadArg::kAll, &edit);
    // The active row carries the pick button beside its name.
    m_marker = std::make_unique<CPriceEntryRows>(m_grid, kColName, kColPick, kColCount);
    for (int row = 1; row <= kStartRows; ++row)
        m_marker->PaintRow(row, false);
    ConnectGridInput();
}

void CTBProductDlg::BuildBottomLine()
{
    const char* const names[] = {"ctl_2468", "ctl_2469", "ctl_2470"};
    for (int i = 0; i < 3; ++i) {
        m_prompts[i] = new CSkinLabel(this);
        m_prompts[i]->setObjectName(QLatin1String(names[i]));
    }
    m_btnReread = AddButton(QStringLiteral("重新读取"), QStringLiteral("\\Skin2\\btn\\btn_"), QStringLiteral("ctl_2471"));
    connect(m_btnReread, &CSkinBtn::clicked, this, &CTBProductDlg::OnReread);
    m_lblRange = new CSkinLabel(QStringLiteral("选择信息同步范围："), this);
    m_lblRange->setObjectName(QStringLiteral("ctl_2367"));
    m_radioRecent = new CGrapRadioBox(QStringLiteral("获取最近修改"), this);
    m_radioRecent->setObjectName(QStringLiteral("ctl_1469"));
    m_radioAll = new CGrapRadioBox(QStringLiteral("读取所有货品"), this);
    m_radioAll->setObjectName(QStringLiteral("ctl_1633"));
    connect(m_radioRecent, &CSkinBtn::clicked, this, [this] { OnRange(true); });
    connect(m_radioAll, &CSkinBtn::clicked, this, [this] { OnRange(false); });
    // SetPhase starts this timer on entering phase 1 and stops it on every phase change.
    m_rangeTimer = new QTimer(this);
    m_rangeTimer->setSingleShot(true);
    m_rangeTimer->setInterval(kRangeDelayMs);
    connect(m_rangeTimer, &QTimer::timeout, this, &CTBProductDlg::ShowRangeChoice);
}

// Must run again whenever a prompt, a caption or the visibility changes, as nothing else moves
// these widgets. SetPhase and resizeEvent both end up here.
void CTBProductDlg::LayOutBottomLine()
{
    // Prompts and buttons follow each other from the left, as the phase
    // shows them.
    const int top = height() - kBottomTop;
    // The line is 25 pixels high and leaves 10 free below it.
    const int h = kBottomTop - kBottomBottom;
    int x = 20;
    for (QWidget* w : {static_cast<QWidget*>(m_prompts[0]), static_cast<QWidget*>(m_btnCancelRead),
                       static_cast<QWidget*>(m_btnReread), static_cast<QWidget*>(m_prompts[1]),
                       static_cast<QWidget*>(m_btnCopy), static_cast<QWidget*>(m_prompts[2])}) {
        // Tests isHidden and not isVisible: before the dialog is first shown its children are not
        // visible yet, though they are not hidden either.
        if (w->isHidden())
            continue;
        int width = w == m_btnCopy ? kCopyWidth : kLineButtonWidth;
        // Prompts are as wide as their text. One of 60 pixels starting at 20 gets a width of 64,
        // and the next widget starts at 88.
        if (auto* label = qobject_cast<CSkinLabel*>(w))
            width = label->fontMetrics().horizontalAdvance(label->text()) + 4;
        w->setGeometry(x, top, width, h);
        x += width + 4;
    }
}

void CTBProductDlg::resizeEvent(QResizeEvent* event)
{
    CStorePopupDlg::resizeEvent(event);
    const int W = width();
    const int H = height();
    PlaceCloseButton();
    m_btnStart->setGeometry(FromLTRB(W - 110, 40, W - 20, 80));
    m_lblStatus->setGeometry(FromLTRB(20, 40, W - 130, 64));
    m_lblRange->setGeometry(FromLTRB(20, 68, 150, 92));
    m_radioRecent->setGeometry(FromLTRB(150, 68, 270, 92));
    m_radioAll->setGeometry(FromLTRB(280, 68, 400, 92));
    m_grid->setGeometry(FromLTRB(1, 100, W - 1, H - 53));
    LayOutBottomLine();
    // One share per column, the row header first, so the array must grow along with kColCount.
    static constexpr double kShares[] = {0.03, 0, 0.08, 0.10, -1, 0.08, 0.25, 0.05, 0.10, 0, 0, 0};
    SetGridColWidthsEx(m_grid, W - 2, kColCount + 1, kShares, 16);
}

// Finished jobs stay in their pointers, so a pointer that is set does not mean work is under way.
// The job clears its running state before it emits Finished, which lets SaveFinished receivers
// start the next step.
bool CTBProductDlg::IsBusy() const { return (m_job && m_job->IsRunning()) || (m_save && m_save->IsRunning()); }

QString CTBProductDlg::StatusText() const { return m_lblStatus->text(); }

// Sets all that depends on the phase in one place. It also reads m_read, m_unmatched and
// m_lastUpdate, so callers update those first.
void CTBProductDlg::SetPhase(int phase)
{
    m_phase = phase;
    const bool copy = phase == 3 && m_unmatched > 0;
    m_btnStart->setVisible(phase != 6);
    // Phase 1 leaves the button disabled until OnRange has taken a choice.
    m_btnStart->setEnabled(phase == 0 || phase == 3);
    // The caption uses the same condition as OnStart, so the button does what it says; change both
    // together.
    m_btnStart->setText(phase == 3 && m_read > 0 ? QStringLiteral("同步至钧衡簿") : kReadText);
    m_btnCancelRead->setVisible(phase == 2 || phase == 5);
    m_btnCancelRead->setEnabled(phase == 2 || phase == 5);
    m_btnReread->setVisible(phase == 3 || phase == 6);
    m_btnReread->setText(phase == 6 ? QStringLiteral("返回") : QStringLiteral("重新读取"));
    m_btnCopy->setVisible(copy);
    m_lblRange->setVisible(phase == 1);
    // The radios come a moment later (ShowRangeChoice).
    m_radioRecent->setVisible(false);
    m_radioAll->setVisible(false);
    // A timeout still pending from phase 1 must not bring the radios up in a later phase.
    m_rangeTimer->stop();
    // The three parts go around the buttons of the bottom line. The last two appear only with the
    // copy button, so the sentence reads whole either way.
    const QString prompts[] = {phase == 2   ? QStringLiteral("读取过程中，您还可以")
                               : phase == 3 ? QStringLiteral("现在您可以")
                               : phase == 6 ? QStringLiteral("您可以")
                                            : QString(),
                               copy ? QStringLiteral("，也可以") : QString(),
                               copy ? QStringLiteral(",可以将未匹配商品直接复制到钧衡簿中") : QString()};
    for (int i = 0; i < 3; ++i) {
        m_prompts[i]->setText(prompts[i]);
        m_prompts[i]->setVisible(!prompts[i].isEmpty());
    }
    // Phases 3, 5 and 6 leave the status text alone. The finish handlers set theirs after
    // SetPhase, and a running job sends its own.
    if (phase == 0 || phase == 2) {
        m_lblStatus->setText(kWelcome);
    } else if (phase == 1) {
        m_lblStatus->setText(QStringLiteral("上一次同步淘宝商品信息时间为：") + m_lastUpdate);
        m_rangeTimer->start();
    }
    LayOutBottomLine();
}

void CTBProductDlg::ShowRangeChoice()
{
    if (m_phase != 1)
        return;
    m_radioRecent->setVisible(true);
    m_radioAll->setVisible(true);
}

// Checks one radio and clears the other by hand, which keeps the choice exclusive. An empty start
// asks for every item; the recent range starts at the stored time.
void CTBProductDlg::OnRange(bool recent)
{
    if (m_phase != 1)
        return;
    m_radioRecent->SetCheck(recent ? 1 : 0);
    m_radioAll->SetCheck(recent ? 0 : 1);
    m_startModified = recent ? m_lastUpdate : QString();
    m_btnStart->setEnabled(true);
}

// Serves the return button of phase 6 as well. Clearing both radios matches the disabled start
// button of phase 1, so the range has to be chosen anew.
void CTBProductDlg::OnReread()
{
    if (IsBusy())
        return;
    m_radioRecent->SetCheck(0);
    m_radioAll->SetCheck(0);
    SetPhase(m_lastUpdate.isEmpty() ? 0 : 1);
}

// Joins the bottom line as it reads on screen, with buttons in brackets: after a read without
// unmatched rows it gives "现在您可以[重新读取]". The widget order must stay the same as in
// LayOutBottomLine.
QString CTBProductDlg::PromptText() const
{
    QString text;
    for (const QWidget* w : {static_cast<const QWidget*>(m_prompts[0]), static_cast<const QWidget*>(m_btnCancelRead),
                             static_cast<const QWidget*>(m_btnReread), static_cast<const QWidget*>(m_prompts[1]),
                             static_cast<const QWidget*>(m_btnCopy), static_cast<const QWidget*>(m_prompts[2])}) {
        if (w->isHidden())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            text += label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            text += QLatin1Char('[') + button->text() + QLatin1Char(']');
    }
    return text;
}

// The result is the login state afterwards, whatever the user answered. followUp goes to the hub's
// login unchanged.
bool CTBProductDlg::SignInAgain(int followUp)
{
    if (SkinMsgBox(StoreTexts::kTitle, kSessionExpired, MsgBox::IconPass, MsgBox::ButtonsOk) == MsgBox::ResultOk)
        m_hub.ShowTBLogin(followUp);
    return m_hub.CheckTBLogin();
}

void CTBProductDlg::StartRead()
{
    if (IsBusy())
        return;
    if (!m_hub.CheckTBLogin()) {
        // Nothing read yet: the dialog closes for the login, as the other
        // store dialogs do.
        (void)SignInAgain(CTBDataSyncDlg::kShop);
        OnClose();
        return;
    }
    HidePickList();
    // All traces of an earlier read go before the new job exists, since ShowRow counts on from
    // m_rows and m_unmatched.
    m_lastSearch.clear();
    SSClearDataRange(m_grid, SpreadArg::kAll, SpreadArg::kAll, SpreadArg::kAll, SpreadArg::kAll);
    SSSetMaxRows(m_grid, kStartRows);
    m_marker->Highlight(1);
    for (int row = 2; row <= kStartRows; ++row)
        m_marker->PaintRow(row, false);
    m_rows = 0;
    m_unmatched = 0;
    m_read = 0;
    // Replacing the pointer destroys the previous job, which the busy check above has shown to be
    // idle. The phase is read here because SetPhase(2) below overwrites it.
    m_job = std::make_unique<CTBProdReadJob>(m_main, m_hub.Account(), m_phase == 0 ? QString() : m_startModified);
    if (m_pause)
        m_job->SetPause(m_pause);
    connect(m_job.get(), &CTBProdReadJob::RowStored, this, &CTBProductDlg::ShowRow);
    connect(m_job.get(), &CTBProdReadJob::StatusChanged, m_lblStatus, &QLabel::setText);
    connect(m_job.get(), &CTBProdReadJob::Finished, this, &CTBProductDlg::OnReadFinished);
    SetPhase(2);
    // Started last, with signals connected and the phase set, so no row or status text is lost or
    // overwritten by the welcome text.
    m_job->Start();
}

// Adds one grid row for each stored record, then looks for a local product that fits. The numbers
// used on the record are its places in CTBProdReader::RowRecord.
void CTBProductDlg::ShowRow(const QStringList& record, const QString& kind)
{
    const int row = ++m_rows;
    if (row > SSGetMaxRows(m_grid)) {
        // The grid grows by half again: a row at a time would lay the whole
        // grid out again for every row of a large shop.
        const int before = SSGetMaxRows(m_grid);
        // kStartRows is the least step, which keeps a small grid from growing by a few rows at a
        // time. OnReadFinished trims what stays unused.
        SSSetMaxRows(m_grid, before + std::max(kStartRows, before / 2));
        for (int r = before + 1; r <= SSGetMaxRows(m_grid); ++r)
            m_marker->PaintRow(r, false);
    }
    SSSetText(m_grid, kColNumIid, row, record.value(0));
    SSSetText(m_grid, kColKind, row, kind);
    SSSetText(m_grid, kColOuterId, row, record.value(7));
    SSSetText(m_grid, kColTitle, row, record.value(1));
    SSSetText(m_grid, kColSkuId, row, record.value(16));
    try {
        // Passes entry 17, the code without a position suffix, while the grid shows entry 7. For
        // the second SKU of an item coded A7 the grid shows A7-2, but the lookup gets the SKU's
        // own code.
        CppSQLite3Query local =
            CNetDataBLL().GetTPProdToJHB(m_main.m_db, record.value(0), record.value(16), record.value(17));
        // No local product fits: the link cells stay blank, and the count makes SetPhase offer the
        // copy button.
        if (local.eof()) {
            ++m_unmatched;
            return;
        }
        const QString code = local.getStringField("ProductCode");
        const QString name = local.getStringField("ProductName");
        SSSetText(m_grid, kColCode, row, code);
        SSSetText(m_grid, kColName, row, name);
        // A product can be found without being linked yet: only status 1 reads as linked, the rest
        // is shown as a match still to be saved. Such rows do not count as unmatched.
        SSSetText(m_grid, kColState, row,
                  local.getStringField("Status") == QLatin1String("1") ? QStringLiteral("已关联")
                                                                       : QStringLiteral("未关联"));
        SSSetText(m_grid, kColProductId, row, local.getStringField("ProductID"));
        SSSetText(m_grid, kColValue, row, code + name);
    } catch (const CppSQLite3Exception& e) {
        // A failed lookup costs only this row's link cells; the row stays and the read goes on.
        CStoreProxy::LogFailure(QStringLiteral("UpdateProdData() ERROR.."), {}, e.errorMessage());
    }
}

// After a read that found items the button saves. After one that found none it reads again, which
// is why m_read is tested and not the phase alone.
void CTBProductDlg::OnStart()
{
    if (m_phase == 3 && m_read > 0)
        StartSave();
    else
        StartRead();
}

// The model gets a copy of the grid's rows, so changes made in it show only after ShowRows.
CTBProdLinkModel CTBProductDlg::LinkModel() const
{
    CTBProdLinkModel model = CTBProdLinkModel::OverDatabase(m_main.m_db);
    model.Rows() = GridRows();
    return model;
}

std::vector<CTBProdLinkModel::Row> CTBProductDlg::GridRows() const
{
    std::vector<CTBProdLinkModel::Row> rows;
    rows.reserve(size_t(m_rows));
    const auto t = [this](int col, int row) { return GetGridCellText(m_grid, col, row); };
    // The texts fill the fields of Row by position, so their order must follow that struct. The
    // loop stops at m_rows, which leaves out the empty rows that fill up the grid.
    for (int r = 1; r <= m_rows; ++r)
        rows.push_back({t(kColNumIid, r), t(kColKind, r), t(kColOuterId, r), t(kColTitle, r), t(kColCode, r),
                        t(kColName, r), t(kColPick, r), t(kColState, r), t(kColProductId, r), t(kColSkuId, r),
                        t(kColValue, r)});
    return rows;
}

// Matches by position, entry 0 going to grid row 1, so the rows must still be in the order
// GridRows gave them. Only the link cells are rewritten; the marketplace columns keep what the
// read put there.
void CTBProductDlg::ShowRows(const std::vector<CTBProdLinkModel::Row>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const CTBProdLinkModel::Row& row = rows[i];
        const int r = int(i) + 1;
        SSSetText(m_grid, kColCode, r, row.code);
        SSSetText(m_grid, kColName, r, row.name);
        SSSetText(m_grid, kColState, r, row.state);
        SSSetText(m_grid, kColProductId, r, row.productId);
        SSSetText(m_grid, kColValue, r, row.value);
    }
}

// Works on a copy of the rows and touches the grid only if CopyUnlinked reports at least one.
void CTBProductDlg::OnCopy()
{
    if (IsBusy())
        return;
    CTBProdLinkModel model = LinkModel();
    if (model.CopyUnlinked() > 0)
        ShowRows(model.Rows());
}

void CTBProductDlg::StartSave()
{
    if (IsBusy())
        return;
    // The links typed stay in the grid whatever the login does: the save
    // goes on once signed in again, else the seller may try again.
    if (!m_hub.CheckTBLogin() && !SignInAgain(0))
        return;
    HidePickList();
    // Editing ends before GridRows reads the cells for the save below.
    SSSetEditMode(m_grid, false);
    m_tip->HideTooltip();
    m_save = std::make_unique<CTBProdSaveJob>(m_main);
    connect(m_save.get(), &CTBProdSaveJob::StatusChanged, m_lblStatus, &QLabel::setText);
    connect(m_save.get(), &CTBProdSaveJob::Finished, this, [this](const QString& summary) {
        ShowRows(m_save->Rows());
        // Keeps the dialog in step with the setting the job wrote, so a later phase 1 shows and
        // offers the new time without reading it back. An empty mark means the setting was left
        // alone.
        if (!m_save->SavedAt().isEmpty())
            m_lastUpdate = m_save->SavedAt();
        SetPhase(6);
        m_lblStatus->setText(summary);
        emit SaveFinished();
    });
    SetPhase(5);
    // The mark comes from the read, not from the time of the save, so items changed in between are
    // covered by the next recent read.
    m_save->Start(GridRows(), m_job ? m_job->TimeMark() : QString());
}

// A cancelled read ends here as well and also reaches phase 3, so the rows it did bring can be
// linked and saved.
void CTBProductDlg::OnReadFinished(int onSale, int inventory, bool, const QString& text)
{
    // The rows read and no empty ones beyond them.
    SSSetMaxRows(m_grid, std::max(kStartRows, m_rows));
    // Set before SetPhase, which picks the button's caption from it. It counts items, whereas
    // m_rows counts grid rows, and an item with several SKUs fills several.
    m_read = onSale + inventory;
    SetPhase(3);
    m_lblStatus->setText(text);
    m_tip->HideTooltip();
    emit ReadFinished();
}

// Cancels whichever job is running, the save as well as the read. The phase does not change here:
// it moves on when the job's Finished arrives.
void CTBProductDlg::OnCancelRead()
{
    if (!IsBusy())
        return;
    // The job may end while the question is open, so the busy state is tested again before
    // anything is cancelled.
    if (!AskCancelReading() || !IsBusy())
        return;
    if (m_job && m_job->IsRunning())
        m_job->Cancel();
    if (m_save && m_save->IsRunning())
        m_save->Cancel();
    m_btnCancelRead->setEnabled(false);
    m_lblStatus->setText(QStringLiteral("正在取消读取数据，请稍后..."));
}

void CTBProductDlg::reject()
{
    // Closing waits for the read: its rows still go into the grid.
    if (IsBusy()) {
        m_tip->ShowAtWidget(m_btnStart, QStringLiteral("正在处理商品信息，请稍后关闭"));
        return;
    }
    CStorePopupDlg::reject();
}

// The busy case leaves through reject for its tip, before FreeSkin, as the dialog then stays open.
// StartRead comes here too when the login is missing.
void CTBProductDlg::OnClose()
{
    if (IsBusy()) {
        reject();
        return;
    }
    FreeSkin();
    CStorePopupDlg::reject();
}
