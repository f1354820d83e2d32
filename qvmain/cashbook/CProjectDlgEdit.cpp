// The items page's changes: the edit panel (add, modify, save), deleting,
// stopping by the check box, the show-all toggle, the kind filter and the
// kind list.
#include "CProjectDlg.h"
#include <SysSettings.h>

#include "CashbookNames.h"
#include "ProjectNames.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QListWidget>

namespace CN = CashbookNames;
namespace PN = ProjectNames;

namespace {

const QString kTicked = QStringLiteral("1");
const QString kUnticked = QStringLiteral("0");

// True only for OK; a cancelled question counts as no, so callers change nothing then.
[[nodiscard]] bool Ask(const QString& text)
{
    return SkinMsgBox(PN::kPageTitle, text, MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) == MsgBox::ResultOk;
}

}  // namespace

void CProjectDlg::OnButtonAdd()
{
    m_nPanelOpen = 1;
    m_nSelectedItem = 0;
    // 0 makes SaveProject insert instead of update. The 0 in m_nSelectedItem likewise keeps
    // ModifyProject and DeleteProject from acting, since both need an id above 0.
    m_nEditedItem = 0;
    QString kind = m_strLastKind;
    // The kind of the last save comes first, then the filter's; with neither, income is offered.
    if (kind.isEmpty())
        kind = FilterKind().isEmpty() ? CN::kIncome : FilterKind();
    m_edName->SetText(QString());
    m_edKind->SetText(kind);
    if (!m_nPanelPlaced)
        LayoutPage();
    m_edName->setFocus();
}

void CProjectDlg::OnButtonCancel()
{
    HidePopups();
    // Both flags fall before LayoutPage runs. With m_nPanelPlaced back at 0, the next add or
    // modify lays the page out again.
    m_nPanelOpen = 0;
    m_nPanelPlaced = 0;
    LayoutPage();
}

void CProjectDlg::ModifyProject()
{
    if (!m_main.HasRight(PN::kRightModify)) {
        ShowRowTip(PN::kTipNoModifyRight);
        return;
    }
    if (m_nSelectedItem <= 0) {
        ShowRowTip(PN::kTipChooseItem);
        return;
    }
    if (GetGridCellText(m_grid, kColSystem, m_nActiveRow) == kTicked) {
        ShowRowTip(PN::kTipSystemModify);
        // Dropping the selection makes a repeated click answer with the "choose an item" tip,
        // until a row's item is read again.
        m_nSelectedItem = -1;
        return;
    }
    m_tip->HideTooltip();
    // An id of 1 or more is what turns the next SaveProject into an update of this item.
    m_nEditedItem = GetGridCellText(m_grid, kColId, m_nActiveRow).toInt();
    m_nPanelOpen = 1;
    m_edName->SetText(GetGridCellText(m_grid, kColName, m_nActiveRow));
    m_edKind->SetText(GetGridCellText(m_grid, kColKind, m_nActiveRow));
    if (!m_nPanelPlaced)
        LayoutPage();
}

void CProjectDlg::OnButtonSave()
{
    if (!SaveProject())
        return;
    // Clears the panel for another new item, also after a modification: m_nEditedItem returns to
    // 0, so a second save cannot overwrite the item just changed.
    OnButtonAdd();
    FillProjects(FilterKind());
    m_edName->setFocus();
}

bool CProjectDlg::SaveProject()
{
    HidePopups();
    QString name = m_edName->text();
    QString kind = m_edKind->text();
    // Both texts are cleaned in place before the empty tests, so what is tested is also what gets
    // stored.
    CSysBLL::GetSafeString(name);
    CSysBLL::GetSafeString(kind);
    if (name.isEmpty()) {
        ShowFieldTip(m_edName, PN::kTipNoName);
        m_edName->setFocus();
        return false;
    }
    // Remembered before the save is tried, so it survives a failed one; an empty kind clears it
    // and OnButtonAdd falls back to the filter.
    m_strLastKind = kind;
    if (kind.isEmpty()) {
        ShowFieldTip(m_edKind, PN::kTipNoKind);
        m_edKind->setFocus();
        return false;
    }

    CppSQLite3DB& db = m_main.m_db;
    // Errors point at the name unless UpdateProject reports a locked kind.
    QWidget* faultField = m_edName;
    bool saved = false;
    m_strErr.clear();
    try {
        if (m_nEditedItem < 1) {
            int outcome = 0;
            CppSQLite3Query all = m_baseBll.InsertProject(db, name, kind, outcome, m_strErr);
            if (!all.isNull())
                all.finalize();
            if (m_strErr.isEmpty()) {
                saved = true;
            } else if (outcome == PN::kDisabledNamesake) {
                // Either answer leaves a usable state: the stopped item back
                // in use, or nothing stored.
                if (Ask(m_strErr)) {
                    // Only the name is passed on: the item comes back into use, and the kind typed
                    // in the panel is not handed over with it.
                    QString err;
                    (void)m_baseBll.DisableProject(db, name, false, err);
                }
                m_strErr.clear();
                saved = true;
            }
        } else {
            const int result = m_baseBll.UpdateProject(db, m_nEditedItem, name, kind, m_strErr);
            if (result == 0) {
                m_strErr.clear();
                m_edName->selectAll();
                m_edName->setFocus();
                saved = true;
            } else if (result == PN::kKindLocked) {
                faultField = m_edKind;
            }
        }
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
        saved = false;
    }
    if (!saved && !m_strErr.isEmpty())
        ShowFieldTip(faultField, m_strErr);
    m_strErr.clear();
    return saved;
}

void CProjectDlg::DeleteProject()
{
    if (!m_main.HasRight(PN::kRightDelete))
        return;
    if (m_nSelectedItem <= 0) {
        ShowRowTip(PN::kTipChooseDelete);
        return;
    }
    if (GetGridCellText(m_grid, kColSystem, m_nActiveRow) == kTicked) {
        ShowRowTip(PN::kTipSystemDelete);
        m_nSelectedItem = -1;
        return;
    }
    CppSQLite3DB& db = m_main.m_db;
    // Held from before the question, so the tick lands in the row that was asked about.
    const int row = m_nActiveRow;
    QString prompt;
    int code = PN::kTipsRefused;
    try {
        // The code picks the action (delete, stop or refuse) and prompt carries its wording: a
        // question for the first two, a tip for a refusal. An empty prompt ends the matter without
        // any action.
        code = m_sysBll.GetTipsByProject(db, m_nSelectedItem, prompt);
    } catch (const CppSQLite3Exception& e) {
        ShowRowTip(e.errorMessage());
        return;
    }
    if (prompt.isEmpty())
        return;
    if (code == PN::kTipsDisable) {
        if (Ask(prompt)) {
            QString err;
            const bool done = m_baseBll.DisableProject(db, m_nSelectedItem, true, err) == 0;
            SSSetText(m_grid, kColDisable, row, done ? kTicked : kUnticked);
        }
    } else if (code == PN::kTipsDelete) {
        if (Ask(prompt)) {
            QString err;
            if (m_baseBll.DeleteProject(db, m_nSelectedItem, err) == 0) {
                // Steps up before the refill because the list gets shorter: deleting row 5 leaves
                // row 4 active, while row 1 stays at 1.
                if (m_nActiveRow > 1)
                    --m_nActiveRow;
                FillProjects(FilterKind());
            }
        }
    } else {
        ShowRowTip(prompt);
    }
}

void CProjectDlg::ToggleDisable(int row)
{
    // The grid has already flipped the box; it shows the stored state unless
    // the change is made.
    const QString shown = SSGetText(m_grid, kColDisable, row);
    // The opposite of what the box shows now: a box showing "1" was "0" before the click, and the
    // early exits put that back.
    const QString before = shown == kTicked ? kUnticked : kTicked;
    // A click on the box need not have moved the active row. The selection is brought to this row
    // first, because the checks and the database calls below use m_nSelectedItem.
    SSSetActiveCell(m_grid, kColName, row);
    OnGridActiveCell();
    if (!m_main.HasRight(PN::kRightModify)) {
        SSSetText(m_grid, kColDisable, row, before);
        ShowRowTip(PN::kTipNoModifyRight);
        return;
    }
    if (m_nSelectedItem <= 0 || GetGridCellText(m_grid, kColSystem, row) == kTicked) {
        SSSetText(m_grid, kColDisable, row, before);
        return;
    }
    CppSQLite3DB& db = m_main.m_db;
    QString err;
    try {
        CppSQLite3Query q = m_baseBll.GetProjectById(db, m_nSelectedItem);
        if (q.isNull() || q.eof()) {
            SSSetText(m_grid, kColDisable, row, before);
            return;
        }
        // The stored state decides, not the box. With IsDisable 0 the item is stopped and the box
        // ends at "1"; if DisableProject returns anything but 0, the box shows "0" again.
        const bool disabled = q.getIntField("IsDisable") != 0;
        // The read is closed before DisableProject works on the same database.
        q.finalize();
        if (m_baseBll.DisableProject(db, m_nSelectedItem, !disabled, err) == 0)
            SSSetText(m_grid, kColDisable, row, disabled ? kUnticked : kTicked);
        else
            SSSetText(m_grid, kColDisable, row, disabled ? kTicked : kUnticked);
    } catch (const CppSQLite3Exception&) {
        SSSetText(m_grid, kColDisable, row, before);
    }
}

void CProjectDlg::OnButtonShowAll()
{
    // The button names what the next click will do, and the stored setting is the inverse of this
    // flag: showing all writes "0" to kHideDisable.
    m_bShowAll = !m_bShowAll;
    m_btnShowAll->setText(m_bShowAll ? PN::kHideDisabled : PN::kShowAll);
    (void)SysSettings::Write(m_main.m_db, SysSettings::kHideDisable, m_bShowAll ? kUnticked : kTicked);
    FillProjects(FilterKind());
}

void CProjectDlg::SetFilterRow(int row)
{
    // Going from row 0 to row 2, the first call only moves the list; the notified call finds row 2
    // current and does the filling, so the items are not filled twice.
    if (m_lstKind->currentRow() != row) {
        m_lstKind->setCurrentRow(row);  // its change notification comes back here
        return;
    }
    const QString kind = FilterKind();
    // A filter on one kind also presets the panel with it and empties the name; "全部" leaves both
    // fields as they are.
    if (!kind.isEmpty()) {
        m_edName->SetText(QString());
        m_edKind->SetText(kind);
    }
    FillProjects(kind);
}

void CProjectDlg::OnKindList()
{
    // Made once and reused; the page is its parent and deletes it.
    if (!m_kindList)
        m_kindList = new CQueryCondListDlg(this);
    m_kindList->ShowBelow(m_edKind, nullptr, nullptr, &m_main, CQueryCondListDlg::kIncomeExpense);
}
