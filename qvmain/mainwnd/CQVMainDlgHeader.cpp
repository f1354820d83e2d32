// The header: caption and tool buttons, the operator's picture, the shop
// name, the mood line and its in-place editor, the price search box; and
// the home page's function tiles.
#include "CQVMainDlg.h"

#include "AppTypes.h"

#include "CSideAppPanelDlg.h"
#include "FuncRecordFromQuery.h"
#include "MainWndNames.h"

#include <CAutoCompleteEdit.h>
#include <CAutoCompleteList.h>
#include <CBackgroundJobs.h>
#include <CBalloonTip.h>
#include <CBusyGuard.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CUtil.h>
#include <IniFile.h>
#include <SkinDraw.h>

#include <QFileInfo>
#include <QPainter>

namespace MN = MainWndNames;

namespace {

// Fills the header and the home page's tiles from the database and the skin pictures, and answers
// the header's buttons. DressHeader does the first filling and needs the controls, the program
// folder, the user name and the database; LoadHeadInfo is used again whenever the shop's data
// changes. The mood line moves between a button and an editor: OpenMoodEdit shows the editor,
// OnMoodKillFocus saves it and PutMoodAwayForLock carries it over a lock. The button handlers ask
// the lock gate before they act. LoadFuncList fills three groups that own their records and gives
// the side panel plain pointers to them.
constexpr COLORREF kToolText = 0x8C6E5A;

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// The magnifier of the search button, dark blue, lighter under the pointer.
QImage Magnifier(bool hover)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = hover ? QColor(0x1F, 0x6F, 0xC5) : QColor(0x4A, 0x6A, 0x90);
    p.setPen(QPen(c, 2));
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::RoundCap));
    // The circle's centre is at 6.25 and its outer edge, with half the pen, is 5.25 away, which is
    // about 9.96 on the diagonal. The handle starts at 10, and its round cap joins it to the ring.
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    return image;
}

}  // namespace

void CQVMainDlg::LoadMainSkin() { m_frame.LoadMainSkin(); }

// The picture names are relative and must not start with a slash, because the program folder is
// put straight in front. The button is shown here once it is dressed.
void CQVMainDlg::DressToolButton(CSkinBtn* button, const QString& caption, const QString& normal,
                                 const QString& hover)
{
    button->SetIcon(m_strAppFolder + normal, m_strAppFolder + hover, 5, 1);
    button->setText(caption);
    button->SetAlignRight(true);
    button->SetTextColors(kToolText, kToolText);
    button->show();
}

void CQVMainDlg::DressHeader()
{
    const QString f = m_strAppFolder;
    m_btnClose->SetBitmaps(f + MN::kPicClose[0], f + MN::kPicClose[1], f + MN::kPicClose[2], f + MN::kPicClose[3]);
    m_btnMax->SetBitmaps(f + MN::kPicMax[0], f + MN::kPicMax[1], f + MN::kPicMax[2], f + MN::kPicMax[3]);
    m_btnMin->SetBitmaps(f + MN::kPicMin[0], f + MN::kPicMin[1], f + MN::kPicMin[2], f + MN::kPicMin[3]);
    const QString back = f + MN::kPicTabBack;
    // The filler is only a piece of background: one picture for all four states, no cursor of its
    // own and disabled, so it takes no clicks.
    m_btnTabFill->SetBitmaps(back, back, back, back);
    m_btnTabFill->SetButtonCursor(std::nullopt);
    m_btnTabFill->setEnabled(false);

    m_editPriceSearch->setFont(SearchFont());
    m_editPriceSearch->Init();
    m_editPriceSearch->SetMode(CAutoCompleteEdit::ModeBarSeparated);
    m_editPriceSearch->SetSeparator(QStringLiteral("\\"), QChar());
    m_btnPriceSearch->setText(QString());
    m_btnPriceSearch->SetIconHandles(Magnifier(false), Magnifier(true), 5, 2, false);

    LoadHeadInfo();
    m_editMood->SetMaxChars(50);
    m_btnMood->SetBitmaps(f + MN::kPicMood[0], f + MN::kPicMood[1], f + MN::kPicMood[2], f + MN::kPicMood[3]);
    QString mood;
    try {
        // A failed read is logged and leaves the mood empty, so the prompt appears just as it does
        // for a user without a mood line.
        mood = CSysBLL().GetUserEmotion(m_db, m_strUserName);
    } catch (const CppSQLite3Exception& e) {
        Log(e.errorMessage());
    }
    if (mood.isEmpty())
        mood = MN::kMoodPlaceholder;
    m_btnMood->setText(mood);
    m_btnMood->SetToolTipText(mood);
    m_btnMood->SetAlignLeft(true);
    m_btnMood->SetMargins(4, 0);

    DressToolButton(m_btnQuestion, QStringLiteral("提问"), QStringLiteral("Skin2/main/qa_on.bmp"),
                    QStringLiteral("Skin2/main/qa_normal.bmp"));
    DressToolButton(m_btnForum, QStringLiteral("论坛"), QStringLiteral("Skin2/main/bbs_On.bmp"),
                    QStringLiteral("Skin2/main/bbs_normal.bmp"));
    DressToolButton(m_btnSettings, QStringLiteral("设置"), QStringLiteral("Skin2/main/sys_set_normal.bmp"),
                    QStringLiteral("Skin2/main/sys_set_on.bmp"));
    DressToolButton(m_btnHelp, QStringLiteral("帮助"), QStringLiteral("Skin2/main/help_on.bmp"),
                    QStringLiteral("Skin2/main/help_normal.bmp"));
    m_btnApps->SetBitmaps(f + QStringLiteral("Skin2/btn_t_vip.bmp"), f + QStringLiteral("Skin2/btn_t_vip_on.bmp"),
                          f + QStringLiteral("Skin2/btn_t_vip_press.bmp"),
                          f + QStringLiteral("Skin2/btn_t_vip_press.bmp"));
    m_btnLock->SetBitmaps(f + QStringLiteral("Skin2/btn_t_lock.bmp"), f + QStringLiteral("Skin2/btn_t_lock_on.bmp"),
                          f + QStringLiteral("Skin2/btn_t_lock_press.bmp"),
                          f + QStringLiteral("Skin2/btn_t_lock_press.bmp"));
    m_btnMsgBadge->SetTextColors(0xFF0000, 0xFF0000);
    m_btnMsgBadge->SetMargins(-3, 0);
    m_btnOnlineUsers->SetAlignLeft(true);
    m_btnOnlineUsers->SetButtonCursor(std::nullopt);
    m_btnOnlineUsers->SetTextColors(kToolText, kToolText);

    // Only the badge's text is taken from the ini file, cut at 256 characters. m_strMsgCount and
    // the badge's visibility stay as they are until SetMsgCount is called.
    const QString count =
        IniFile::readString(f + MN::kMainIni, MN::kUserData, MN::kMsgCount).left(256);
    if (count != QLatin1String("0"))
        m_btnMsgBadge->setText(count);
}

void CQVMainDlg::SetMsgCount(const QString& count, bool visible)
{
    // Must be set before LayoutControls, which reads it to decide whether the layout has room for
    // the badge.
    m_strMsgCount = count;
    m_btnMsgBadge->setText(count);
    m_btnMsgBadge->setVisible(visible);
    LayoutControls();
}

// Called again after each change of the shop's data, so each branch has to undo what the other one
// set earlier.
void CQVMainDlg::LoadHeadInfo()
{
    if (!m_btnHead)
        return;
    QString picture;
    try {
        // If this fails the picture stays empty and the default is used, as it is for a missing
        // file or an ending such as BMP in capitals.
        picture = CSysBLL().GetHeadPic(m_db, m_strUserName);
    } catch (const CppSQLite3Exception& e) {
        Log(e.errorMessage());
    }
    // Only a bitmap file is taken (the test of the ending is exact).
    if (picture.isEmpty() || picture.right(3) != QLatin1String("bmp") || !QFileInfo::exists(picture))
        picture = m_strAppFolder + MN::kPicDefaultHead;
    m_btnHead->SetBitmaps(picture, picture, picture, picture);
    QString unused;
    // At 99 or less the warning is laid over the picture; from 100 on it is taken away.
    if (CSysBLL().GetSystemInfoPercent(m_db, unused) < 100) {
        const QString warning = m_strAppFolder + MN::kPicHeadWarning;
        m_btnHead->SetIcon(warning, warning, 27, 27, true);
        m_btnHead->SetToolTipText(MN::kProfileIncomplete);
    } else {
        // The empty images remove a warning left by an earlier call.
        m_btnHead->SetIconHandles(QImage(), QImage(), 27, 27, true);
        m_btnHead->SetToolTipText(MN::kProfileComplete);
    }
    m_btnHead->update();
}

void CQVMainDlg::RefreshHeadInfo() { LoadHeadInfo(); }

// Changes what is shown and saves nothing. The shop name is painted by the window itself, not by a
// control, so the top strip must be repainted; the mood button takes care of its own text.
void CQVMainDlg::SetEmotionText(const QString& shopName, const QString& mood)
{
    m_strCompanyName = shopName;
    m_btnMood->setText(mood.isEmpty() ? MN::kMoodPlaceholder : mood);
    LoadHeadInfo();
    update(QRect(0, 0, width(), 32));
}

// As SetEmotionText, but the mood line is left alone.
void CQVMainDlg::SetShopName(const QString& shopName)
{
    m_strCompanyName = shopName;
    LoadHeadInfo();
    update(QRect(0, 0, width(), 32));
}

// Gives what the button shows, so without a mood line the result is the prompt and not an empty
// string.
QString CQVMainDlg::MoodText() const { return m_btnMood->text(); }

// The editor's visibility is the only record of an edit going on; it also reads as false while the
// whole window is hidden.
bool CQVMainDlg::IsMoodEditing() const { return m_editMood->isVisible(); }

// The point is in the window's coordinates, which fit because the editor is a direct child of the
// window.
bool CQVMainDlg::IsPointInMoodEdit(int x, int y) const { return m_editMood->geometry().contains(x, y); }

void CQVMainDlg::ShowLockedTip()
{
    if (m_hooks.lockedTip)
        m_hooks.lockedTip();
}

void CQVMainDlg::OnMoodButton()
{
    if (m_lockGate.Refuses())
        return;
    // Counted after the gate, so a click at the lock is not counted here, unlike in OnHelp.
    AddOperateInfo(MN::kOpMood);
    OpenMoodEdit(m_btnMood->text());
}

// Serves both a click on the mood line and the return after an unlock, where the text is what had
// been typed so far. Everything is selected, so typing replaces it.
void CQVMainDlg::OpenMoodEdit(const QString& text)
{
    m_btnMood->hide();
    m_editMood->setText(text);
    m_editMood->show();
    m_editMood->setFocus();
    m_editMood->selectAll();
}

void CQVMainDlg::PutMoodAwayForLock()
{
    if (!m_editMood->isVisible())
        return;
    // Nothing is saved now, and nothing types into the line while locked.
    const QString text = m_editMood->text();
    m_editMood->clearFocus();
    m_editMood->hide();
    m_btnMood->show();
    // The text is captured by value, since the editor may be given another text before the action
    // runs.
    m_lockGate.WhenUnlocked(QStringLiteral("moodEdit"), [this, text] { OpenMoodEdit(text); });
}

// Ends the edit and saves it. The test for a visible editor makes a second call do nothing, so one
// edit is saved once even if hiding the editor moves the focus.
void CQVMainDlg::OnMoodKillFocus()
{
    // While a long job holds the connection the editor stays open.
    if (IsBusy() || !m_editMood->isVisible())
        return;
    QString text = m_editMood->text();
    m_editMood->hide();
    // Changes the text in place, before it is shown and saved, so that both get the same version.
    CSysBLL::GetSafeString(text);
    // An emptied line shows its prompt again, so it can still be clicked.
    const QString shown = text.isEmpty() ? MN::kMoodPlaceholder : text;
    m_btnMood->setText(shown);
    m_btnMood->SetToolTipText(shown);
    m_btnMood->show();
    // Taken only after the busy test above, which it would otherwise trip, and held to the end of
    // the method so that other work sees the connection in use.
    const CBusyGuard busy(*this, 0);
    try {
        // Saves the text itself, empty if it was emptied, and never the prompt put in its place.
        // If saving fails the line still shows the new text and the error is logged.
        CSysBLL().SaveUserEmotion(m_db, m_strUserName, text);
    } catch (const CppSQLite3Exception& e) {
        Log(e.errorMessage());
    }
}

void CQVMainDlg::OnHeadButton()
{
    if (m_lockGate.Refuses())
        return;
    if (IsBusy() || !m_hooks.settingsDialog)
        return;
    m_tooltip->HideTooltip();
    RunSettings(m_hooks.settingsDialog);
}

// Runs a dialog that blocks until it is closed, with the window and the background jobs both told
// that settings are open. The function must not be empty; OnHeadButton checks that before calling.
int CQVMainDlg::RunSettings(const std::function<int()>& dialog)
{
    m_bSettingsOpen = true;
    if (m_background)
        m_background->SetSettingsOpen(true);
    const int result = dialog();
    // Accepted settings may change what the price page shows, so it is repainted if it is open and
    // on view.
    if (result == QDialog::Accepted) {
        if (QWidget* page = FindPage(MN::kPriceTab); page && page->isVisible())
            page->update();
    }
    m_bSettingsOpen = false;
    if (m_background)
        m_background->SetSettingsOpen(false);
    return result;
}

// Answers the message badge as well as the forum button. The use is counted even when there are no
// background jobs to open the forum.
void CQVMainDlg::OnForum()
{
    if (m_lockGate.Refuses())
        return;
    m_tooltip->HideTooltip();
    AddOperateInfo(MN::kOpForum);
    if (m_background)
        m_background->OpenForum(m_strWebAccount, m_strWebPassword);
}

void CQVMainDlg::OnHelp()
{
    // A use is counted even at the lock, which then refuses it.
    AddOperateInfo(MN::kOpHelp);
    if (m_lockGate.Refuses())
        return;
    m_tooltip->HideTooltip();
    if (m_background)
        OpenExternal(m_background->HelpUrl(), true);
}

void CQVMainDlg::ClearQuickSearchList()
{
    // While a long job runs the suggestions stay as they are; this call is dropped, not repeated
    // later.
    if (!IsBusy())
        m_editPriceSearch->RemoveAll();
}

// Any number other than 1 or 2 gives group 3, so a wrong number is not noticed here.
const std::vector<std::unique_ptr<CAppInfo>>& CQVMainDlg::AppGroup(int group) const
{
    switch (group) {
    case 1: return m_appGroup1;
    case 2: return m_appGroup2;
    default: return m_appGroup3;
    }
}

// Builds a tile that has no row behind it in the database. The date fields hold plain words
// instead of dates, so they must not be parsed.
void CQVMainDlg::AddAppTile(int group)
{
    auto tile = std::make_unique<CAppInfo>();
    tile->ID = 308;
    tile->FuncType = QStringLiteral("0");
    tile->FuncName = MN::kAddAppTile;
    tile->Desc = MN::kAddAppTile;
    tile->SmallIcon = QStringLiteral("add_func_S.bmp");
    tile->BigIcon = QStringLiteral("add_func_B.bmp");
    tile->FuncCode = QStringLiteral("F0000");
    tile->IsNormal = 2;
    tile->IsNetStore = 0;
    tile->IsApply = 1;
    tile->IsUse = 1;
    tile->OrderNo = QStringLiteral("1");
    tile->ReleaseDate = QStringLiteral("ReleaseDate");
    tile->StartDate = QStringLiteral("StartDate");
    tile->ExpireDate = QStringLiteral("ExpireDate");
    tile->LimitVersion = QStringLiteral("2.0.0.0");
    tile->Version = QStringLiteral("2.0.0.0");
    tile->Rating = 5.0F;
    tile->iconBitmap =
        SkinDraw::LoadBitmapFile(m_strAppFolder + QLatin1String(CAppInfo::kIconFolder) + tile->SmallIcon);
    // For a group other than 1 to 3 the tile is dropped and freed.
    switch (group) {
    case 1: m_appGroup1.push_back(std::move(tile)); break;
    case 2: m_appGroup2.push_back(std::move(tile)); break;
    case 3: m_appGroup3.push_back(std::move(tile)); break;
    default: break;
    }
}

// Reloads the groups named by the mask, or all three when it is 0. With just the bit for type 2
// set, only m_appGroup2 is cleared and refilled, and the rows of types 1 and 3 are read but
// dropped.
void CQVMainDlg::LoadFuncList()
{
    // Read once, so that the clearing, the filling and the refresh below all go by the same value
    // even if it changes meanwhile.
    const int mask = m_nAppGroupMask.load();
    const bool all = mask == 0;
    const auto loads = [all, mask](const char* type) { return all || (mask & AppTypes::RefreshBit(QLatin1String(type))); };
    const bool load1 = loads("1");
    const bool load2 = loads("2");
    const bool load3 = loads("3");
    // Clearing destroys the records, so pointers taken from the group before are dead; the panel
    // gets fresh lists further down.
    if (load1)
        m_appGroup1.clear();
    if (load2)
        m_appGroup2.clear();
    if (load3)
        m_appGroup3.clear();
    try {
        CppSQLite3Query q = CSysBLL().GetFuncList(m_db, QString(), QString(), false);
        for (; !q.eof(); q.nextRow()) {
            auto record = std::make_unique<CAppInfo>();
            FuncRecordFromQuery(record.get(), q);
            // A function the user has no right to does not reach the home page.
            if (!HasRight(record->ResCode))
                continue;
            if (record->FuncType == QLatin1String("1") && load1)
                m_appGroup1.push_back(std::move(record));
            else if (record->FuncType == QLatin1String("2") && load2)
                m_appGroup2.push_back(std::move(record));
            else if (record->FuncType == QLatin1String("3") && load3)
                m_appGroup3.push_back(std::move(record));
        }
    } catch (const CppSQLite3Exception& e) {
        // The rows read before the error stay, and the add tiles and the panel are still brought
        // up to date.
        Log(e.errorMessage());
    }
    // Groups 1 and 2 show the add tile only when empty; group 3 always ends
    // with it (a reload that leaves group 3 out keeps its own).
    if (m_appGroup1.empty())
        AddAppTile(1);
    // A group left out of the reload still holds its add tile, so it is not empty and gets no
    // second one.
    if (m_appGroup2.empty())
        AddAppTile(2);
    if (load3)
        AddAppTile(3);
    if (m_pSidePanel) {
        // The groups keep the ownership; the panel's pointers are good only until the group is
        // loaded again.
        auto pointers = [](const std::vector<std::unique_ptr<CAppInfo>>& list) {
            std::vector<CAppInfo*> out;
            for (const auto& r : list)
                out.push_back(r.get());
            return out;
        };
        // The panel numbers its groups the other way round: groups 1, 2 and 3 here are 4, 2 and 1
        // there. As these are separate bits, 7 below refreshes all three.
        m_pSidePanel->SetGroup(4, pointers(m_appGroup1));
        m_pSidePanel->SetGroup(2, pointers(m_appGroup2));
        m_pSidePanel->SetGroup(1, pointers(m_appGroup3));
        m_pSidePanel->RefreshGroups(mask == 0 ? 7 : mask);
    }
}
