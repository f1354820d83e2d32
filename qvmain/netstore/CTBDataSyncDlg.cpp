/*
 * Runs the store commands of the page from one table of button names, pictures, captions and
 * operation codes. A click goes through OnCommand, which checks the login first, then RunCommand
 * builds the command's dialog, runs it and records the operation. Dialog factories, the dialog
 * runner and the URL opener are replaceable functions, so the same path works with substitutes.
 * The dialogs receive this hub by reference and must not outlive it.
 */
#include "CTBDataSyncDlg.h"

#include "CTBDeliveryFlow.h"
#include "CTBLoginDlg.h"
#include "CTBOrderDlg.h"
#include "CTBProductDlg.h"
#include "CTBRefundDlg.h"
#include "CTBShopDlg.h"
#include "CTBWaybillListDlg.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CUtil.h>

#include <QDialog>
#include <QKeyEvent>

namespace {

// One row per command. The caption is read as UTF-8 because it holds Chinese text; the other
// strings are plain Latin-1.
struct CommandRow {
    const char* picture;   // control name of the picture button
    const char* text;      // control name of the text button
    const char* skin;      // picture family under \Skin2\dialog\ .
    const char* caption;
    const char* operation;
};

// The five commands in their row order; index = command number - 1.
constexpr CommandRow kCommands[CTBDataSyncDlg::kCommandCount] = {
    {"ctl_2290", "ctl_2325", "tbshop", "同步店铺信息", "450"},
    {"ctl_1587", "ctl_1588", "tbprod", "同步商品信息", "451"},
    {"ctl_2291", "ctl_2292", "tbbill", "同步订单信息", "452"},
    {"ctl_2324", "ctl_2326", "tbrefund", "同步退款信息", "454"},
    {"ctl_2498", "ctl_2499", "tbexp", "打印快递单", "455"},
};

// A COLORREF holds blue in the high byte and red in the low one, so this is red 0x2B, green 0x49,
// blue 0x68.
constexpr COLORREF kTitleText = 0x68492B;
constexpr int kPictureSize = 64;
constexpr int kPictureStep = 104;
constexpr int kTextWidth = 104;
constexpr int kTextHeight = 20;

bool IsCommand(int command) { return command >= 1 && command <= CTBDataSyncDlg::kCommandCount; }

}  // namespace

CTBDataSyncDlg::CTBDataSyncDlg(CQVMainServices& main, QWidget* parent) : CChildPageDlg(parent), m_main(main)
{
    setObjectName(QStringLiteral("CTBDataSyncDlg"));
    setFont(main.PageFont());
    m_runDialog = [](QDialog& dialog) { dialog.exec(); };
    m_openUrl = [](const QString& url) { return CUtil::OpenUrl(url); };
    // The slot is the command number minus 1, here and in every other use of m_dialogs. Each call
    // builds a fresh dialog, so no state carries over from an earlier run.
    m_dialogs[kShop - 1] = [](CTBDataSyncDlg& hub) -> std::unique_ptr<QDialog> {
        return std::make_unique<CTBShopDlg>(hub.Main(), hub);
    };
    m_dialogs[kProducts - 1] = [](CTBDataSyncDlg& hub) -> std::unique_ptr<QDialog> {
        return std::make_unique<CTBProductDlg>(hub.Main(), hub);
    };
    m_dialogs[kOrders - 1] = [](CTBDataSyncDlg& hub) -> std::unique_ptr<QDialog> {
        auto list = std::make_unique<CTBOrderDlg>(hub.Main(), hub);
        // 发货 confirms the delivery through this hub's login and runner.
        list->SetDeliveryHook(
            [&hub](QWidget* parent, const QString& tid) { return RunTBDelivery(hub, parent, tid); });
        return list;
    };
    m_dialogs[kRefunds - 1] = [](CTBDataSyncDlg& hub) -> std::unique_ptr<QDialog> {
        return std::make_unique<CTBRefundDlg>(hub.Main(), hub);
    };
    m_dialogs[kWaybills - 1] = [](CTBDataSyncDlg& hub) -> std::unique_ptr<QDialog> {
        return std::make_unique<CTBWaybillListDlg>(hub.Main(), hub);
    };
    BuildControls();
    m_strAccount.clear();
    m_texts[0]->setFocus();
    resize(900, 600);
    // Qt holds back the resize event of a hidden widget until it is shown, so the controls are
    // placed here by hand.
    LayoutControls();
}

CTBDataSyncDlg::~CTBDataSyncDlg() = default;

void CTBDataSyncDlg::BuildControls()
{
    m_btnTitle = new CSkinBtn(QStringLiteral("淘宝数据同步"), this);
    m_btnTitle->setObjectName(QStringLiteral("ctl_1530"));
    m_btnTitle->SetFontStyle(800, false);
    m_btnTitle->SetTextColors(kTitleText, kTitleText);
    m_btnTitle->SetAlignLeft(true);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < kCommandCount; ++i) {
        const CommandRow& row = kCommands[i];
        // Captured by value in both click handlers, so the picture and the text of a row run the
        // same command.
        const int command = i + 1;
        const QString skin = QStringLiteral("\\Skin2\\dialog\\%1_").arg(QLatin1String(row.skin));
        auto* picture = new CSkinBtn(this);
        picture->setObjectName(QLatin1String(row.picture));
        picture->SetBitmaps(skin + QStringLiteral("normal.bmp"), skin + QStringLiteral("on.bmp"),
                            skin + QStringLiteral("press.bmp"), skin + QStringLiteral("disable.bmp"));
        // Only the text button of a pair takes the focus, so Tab stops once per command.
        picture->setFocusPolicy(Qt::NoFocus);
        auto* text = new CSkinBtn(QString::fromUtf8(row.caption), this);
        text->setObjectName(QLatin1String(row.text));
        connect(picture, &CSkinBtn::clicked, this, [this, command] { OnCommand(command); });
        connect(text, &CSkinBtn::clicked, this, [this, command] { OnCommand(command); });
        m_pictures[size_t(i)] = picture;
        m_texts[size_t(i)] = text;
    }
}

void CTBDataSyncDlg::LayoutControls()
{
    // A resize event may come before the controls exist, and a minimized window has no useful size
    // to lay out for.
    if (!m_btnTitle || (window() && window()->isMinimized()))
        return;
    const int W = width();
    const int H = height();
    // QRect takes inclusive corners, hence the - 1: the title is 100 wide and 24 high.
    m_btnTitle->setGeometry(QRect(QPoint(20, 5), QPoint(120 - 1, 29 - 1)));
    for (int i = 0; i < kCommandCount; ++i) {
        // The row is placed from the page's centre. At 900 x 600 the first picture is at (230,
        // 210) and the fifth at x = 646. Each text starts 20 left of its picture and is as wide as
        // the step, so it is centred below the picture and neighbours touch without overlapping.
        const QRect picture(W / 2 - 220 + i * kPictureStep, H / 2 - 90, kPictureSize, kPictureSize);
        m_pictures[size_t(i)]->setGeometry(picture);
        m_texts[size_t(i)]->setGeometry(picture.left() - 20, picture.top() + kPictureSize + 2, kTextWidth,
                                        kTextHeight);
    }
}

void CTBDataSyncDlg::resizeEvent(QResizeEvent* event)
{
    CChildPageDlg::resizeEvent(event);
    LayoutControls();
}

void CTBDataSyncDlg::keyPressEvent(QKeyEvent* event)
{
    // Neither key may close or confirm the page.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // An ignored key event would travel on to the parent widget, so the key is accepted to end
        // here.
        event->accept();
        return;
    default:
        CChildPageDlg::keyPressEvent(event);
    }
}

bool CTBDataSyncDlg::CheckTBLogin()
{
    // Read afresh before each command, so an account that the main window has changed or dropped
    // meanwhile is noticed.
    m_strAccount = m_main.m_strStoreAccount;
    return !m_strAccount.isEmpty();
}

void CTBDataSyncDlg::ShowTBLogin(int followUp)
{
    CTBLoginDlg login(*this, followUp);
    RunDialog(login);
}

void CTBDataSyncDlg::OnTBLoginOK(const QString& account)
{
    m_strAccount = account;
    m_main.StartStoreKeepAlive(account);
}

void CTBDataSyncDlg::RunCommand(int command)
{
    // Calling an empty std::function throws, so a command whose factory was cleared through
    // SetCommandDialog is stopped here.
    if (!IsCommand(command) || !m_dialogs[size_t(command - 1)])
        return;
    std::unique_ptr<QDialog> dialog = m_dialogs[size_t(command - 1)](*this);
    if (!dialog)
        return;
    RunDialog(*dialog);
    // Recorded after the dialog has closed, whatever its result; a command that produced no dialog
    // leaves no record.
    m_main.AddOperateInfo(OperationOf(command));
}

void CTBDataSyncDlg::OnCommand(int command)
{
    if (!IsCommand(command))
        return;
    if (!CheckTBLogin()) {
        ShowTBLogin(command);
        // The login dialog was given the command as its follow-up; going on here would run it
        // without a login, or a second time.
        return;
    }
    RunCommand(command);
}

QString CTBDataSyncDlg::OperationOf(int command)
{
    // The codes skip from 452 to 454, so they must come from the table and cannot be computed from
    // the command number.
    return IsCommand(command) ? QString::fromLatin1(kCommands[command - 1].operation) : QString();
}

void CTBDataSyncDlg::SetCommandDialog(int command, DialogFactory factory)
{
    if (IsCommand(command))
        m_dialogs[size_t(command - 1)] = std::move(factory);
}

void CTBDataSyncDlg::RunDialog(QDialog& dialog) const
{
    // Without a runner the call returns at once and the dialog is never shown.
    if (m_runDialog)
        m_runDialog(dialog);
}

int CTBDataSyncDlg::OpenUrl(const QString& url) const
{
    return m_openUrl ? m_openUrl(url) : 0;
}
