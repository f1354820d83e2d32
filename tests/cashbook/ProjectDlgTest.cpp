// The items page "收支项目": the stored show-all choice, the save and delete
// outcomes, the rights, the kind filter, sorting and the keyboard.
#include "CashbookFixture.h"

#include "CBalloonTip.h"
#include "CBaseBLL.h"
#include "CProjectDlg.h"
#include "CQueryCondListDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "GridRowKeys.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <vector>

namespace {

// Answers every message box with a chosen button and keeps the texts.
class AnsweringBoxes : public IMsgBoxResponder {
public:
    // Install hands back the responder it replaces. It is kept for the destructor, so nested
    // objects of this type must end in the reverse order of their creation.
    explicit AnsweringBoxes(unsigned answer) : m_answer(answer) { m_previous = MsgBoxResponder::Install(this); }
    ~AnsweringBoxes() override { MsgBoxResponder::Install(m_previous); }
    // A copy would reinstall the same previous responder from its own destructor, while the first
    // object still counts on being the installed one.
    AnsweringBoxes(const AnsweringBoxes&) = delete;
    AnsweringBoxes& operator=(const AnsweringBoxes&) = delete;
    unsigned Answer(const MsgBoxRequest& request) override
    {
        texts.append(request.text);
        return m_answer;
    }
    QStringList texts;

private:
    unsigned m_answer;
    IMsgBoxResponder* m_previous = nullptr;
};

// Adds the items page and a fixed set of user items to the fixture. The tests depend on these
// rows: 水电费 is used by one journal entry, 房租收入 is unused and enabled, and 旧货支出 is stopped. Adding
// or removing one shifts the expected counts of 20, 21, 14 and 7.
class ProjectDlgTest : public CashbookFixture {
protected:
    void SetUp() override
    {
        CashbookFixture::SetUp();
        if (HasFatalFailure())
            return;
        // User items of both kinds: one used by an own journal entry, one stopped.
        ShopFixture shop(main->m_db);
        ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-05-03"), QStringLiteral("水电费"), 10), 0);
        ASSERT_TRUE(AddItem(QStringLiteral("房租收入"), QStringLiteral("收入")));
        ASSERT_TRUE(AddItem(QStringLiteral("旧货支出"), QStringLiteral("支出")));
        QString err;
        ASSERT_EQ(CBaseBLL().DisableProject(main->m_db, Id(QStringLiteral("旧货支出")), true, err), 0);
    }
    void TearDown() override
    {
        // The page was made from the services in main, which the base TearDown destroys, so the
        // page has to go first.
        items.reset();
        CashbookFixture::TearDown();
    }

    bool AddItem(const QString& name, const QString& kind)
    {
        // Success is judged by err alone; the outcome code and the returned rows are needed only
        // to make the call.
        int outcome = 0;
        QString err;
        CppSQLite3Query all = CBaseBLL().InsertProject(main->m_db, name, kind, outcome, err);
        return err.isEmpty();
    }
    int Id(const QString& name)
    {
        // A name without a row gives 0, which DeleteOutcomes uses as the sign that an item is
        // gone.
        return Field(QStringLiteral("SELECT ProjectID FROM Project WHERE ProjectName=? AND ProjectType<4;"), {name});
    }
    int Disabled(const QString& name)
    {
        return Field(QStringLiteral("SELECT IsDisable FROM Project WHERE ProjectName=? AND ProjectType<4;"), {name});
    }

    CProjectDlg& Open()
    {
        // The old page is destroyed before the new one is built, so a reference from an earlier
        // Open dangles after this line. Tests that reopen the page must take the new reference or
        // go through items.
        items.reset();
        QApplication::processEvents();
        items = std::make_unique<CProjectDlg>(*main);
        items->resize(1000, 700);
        items->show();
        items->activateWindow();
        QApplication::setActiveWindow(items.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(items.get()));
        QApplication::processEvents();
        return *items;
    }
    template <class T>
    T* Ctl(const char* name) const
    {
        return items->findChild<T*>(QString::fromLatin1(name));
    }
    [[nodiscard]] QStringList Names() const
    {
        QStringList names;
        // Item rows count from 1, since row 0 is the header, and ItemCount leaves out the empty
        // rows below the items.
        for (int row = 1; row <= items->ItemCount(); ++row)
            names.append(items->CellText(CProjectDlg::kColName, row));
        return names;
    }
    [[nodiscard]] int RowOf(const QString& name) const
    {
        for (int row = 1; row <= items->ItemCount(); ++row)
            if (items->CellText(CProjectDlg::kColName, row) == name)
                return row;
        // Row 0 is the header, so 0 can safely mean that the name is not listed.
        return 0;
    }
    void ClickCell(int col, int row, bool twice = false)
    {
        QRect cell;
        // The assertions here return from ClickCell only; the test that called it goes on with its
        // own checks.
        ASSERT_TRUE(SSGetCellRect(items->Grid(), col, row, &cell));
        QWidget* grid = items->Grid();
        QWidget* target = grid->childAt(cell.center());
        ASSERT_NE(target, nullptr);
        // The grid's child under the cell receives the event, so the cell centre, given in the
        // grid's coordinates, is translated into that child's own.
        const QPoint at = target->mapFrom(grid, cell.center());
        if (twice)
            QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    // A hidden tip counts as no text, so wording left over from an earlier balloon cannot satisfy
    // or spoil a comparison.
    [[nodiscard]] QString TipText() const { return items->Tip()->IsShown() ? items->Tip()->Text() : QString(); }
    void Save()
    {
        Click(Ctl<QWidget>("ctl_2080"));
    }
    [[nodiscard]] QString Setting()
    {
        return Text(QStringLiteral("SELECT SettingVal FROM SysSetting WHERE SettingType='HideDisable';"));
    }

    // Filled by Open and emptied by TearDown. The helpers that read the page dereference it
    // unchecked, so Open must come first in each test.
    std::unique_ptr<CProjectDlg> items;
};

TEST_F(ProjectDlgTest, TheShowAllChoiceIsStoredAndKeptWhenReopened)
{
    CProjectDlg& dlg = Open();
    auto* toggle = Ctl<CSkinBtn>("ctl_1639");
    // The caption names what the next click will do, not the present state: while stopped items
    // are listed it offers to hide them.
    EXPECT_EQ(toggle->text(), QStringLiteral("隐藏停用(&S)"));
    // 21 counts the stopped item as well; hiding it below leaves 20.
    EXPECT_EQ(dlg.ItemCount(), 21);
    EXPECT_GT(RowOf(QStringLiteral("旧货支出")), 0);
    // The system items come first, grey, with neither box nor buttons.
    EXPECT_EQ(Names().mid(0, 4), (QStringList{QStringLiteral("销售收入"), QStringLiteral("进货支出"),
                                               QStringLiteral("收订金/欠款"), QStringLiteral("付订金/欠款")}));
    COLORREF back = 0;
    COLORREF fore = 0;
    // Row 2 is 进货支出, the second of the system items just checked, so its cells stand for a row
    // that cannot be edited.
    SSGetColor(dlg.Grid(), CProjectDlg::kColKind, 2, &back, &fore);
    EXPECT_EQ(back, SkinColor::Rgb(240, 240, 240));
    EXPECT_NE(dlg.Grid()->model().cellType(2, CProjectDlg::kColDisable).kind, CellKind::CheckBox);
    EXPECT_NE(dlg.Grid()->model().cellType(2, CProjectDlg::kColDelete).kind, CellKind::Button);
    const int user = RowOf(QStringLiteral("旧货支出"));
    EXPECT_EQ(dlg.Grid()->model().cellType(user, CProjectDlg::kColDisable).kind, CellKind::CheckBox);
    EXPECT_EQ(dlg.Grid()->model().cellType(user, CProjectDlg::kColModify).kind, CellKind::Button);
    EXPECT_EQ(dlg.CellText(CProjectDlg::kColDisable, user), QStringLiteral("1"));

    Click(toggle);
    // A stored 1 means that stopped items are hidden, so the value and the caption change
    // together.
    EXPECT_EQ(Setting(), QStringLiteral("1"));
    EXPECT_EQ(toggle->text(), QStringLiteral("显示全部(&S)"));
    EXPECT_EQ(RowOf(QStringLiteral("旧货支出")), 0);
    EXPECT_EQ(dlg.ItemCount(), 20);

    Open();
    // The earlier dlg reference is dead after the reopening, so these checks use Ctl and RowOf,
    // which read the new page. It must start hidden from the stored value alone.
    EXPECT_EQ(Ctl<CSkinBtn>("ctl_1639")->text(), QStringLiteral("显示全部(&S)"));
    EXPECT_EQ(RowOf(QStringLiteral("旧货支出")), 0);
    Click(Ctl<QWidget>("ctl_1639"));
    EXPECT_EQ(Setting(), QStringLiteral("0"));
    EXPECT_GT(RowOf(QStringLiteral("旧货支出")), 0);
}

TEST_F(ProjectDlgTest, SaveOutcomes)
{
    // A null tip or question means that none may appear, not that the check is skipped. The answer
    // matters only in cases that raise a question.
    struct Case {
        const char* label;
        const char* edit;  // nullptr: a new item
        const char* name;
        const char* kind;
        unsigned answer;
        const char* tip;
        const char* question;
        const char* afterName;   // the item that must then exist ...
        int afterDisabled;       // ... with this IsDisable (-1: no check)
    };
    // The cases share one database and their order counts. Cancel must leave 旧货支出 stopped for the
    // OK case that then enables it, and the rename of 水电费 comes last because the case before it
    // still looks the item up by its old name.
    const Case cases[] = {
        {"empty name", nullptr, "", "收入", MsgBox::ResultOk, "请输入项目名称！", nullptr, nullptr, -1},
        {"taken name", nullptr, "房租收入", "支出", MsgBox::ResultOk, "请输入不重复的项目名称！", nullptr, nullptr,
         -1},
        {"stopped namesake, Cancel", nullptr, "旧货支出", "支出", MsgBox::ResultCancel, nullptr,
         "名称在收支项目中已经存在，但已经停用，是否立即启用？", "旧货支出", 1},
        {"stopped namesake, OK", nullptr, "旧货支出", "支出", MsgBox::ResultOk, nullptr,
         "名称在收支项目中已经存在，但已经停用，是否立即启用？", "旧货支出", 0},
        {"new item", nullptr, "杂项收入", "收入", MsgBox::ResultOk, nullptr, nullptr, "杂项收入", 0},
        {"used item changes its kind", "水电费", "水电费", "收入", MsgBox::ResultOk,
         "该收支项目已经使用，不能修改项目类别！", nullptr, nullptr, -1},
        {"used item gets a new name", "水电费", "水电燃气费", "支出", MsgBox::ResultOk, nullptr, nullptr,
         "水电燃气费", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CProjectDlg& dlg = Open();
        // Made afresh for each case and after Open, so texts holds only the questions that this
        // case's own steps raise.
        AnsweringBoxes answers(c.answer);
        if (c.edit) {
            ClickCell(CProjectDlg::kColModify, RowOf(QString::fromUtf8(c.edit)));
            // Stops the test if the panel holds another item, since the save below would then
            // change the wrong row.
            ASSERT_EQ(dlg.EditedItem(), Id(QString::fromUtf8(c.edit)));
            EXPECT_EQ(dlg.NameEdit()->text(), QString::fromUtf8(c.edit));
        } else {
            Click(Ctl<QWidget>("ctl_1163"));
        }
        ASSERT_TRUE(dlg.IsPanelPlaced());
        dlg.NameEdit()->SetText(QString::fromUtf8(c.name));
        dlg.KindEdit()->SetText(QString::fromUtf8(c.kind));
        Save();
        EXPECT_EQ(TipText(), c.tip ? QString::fromUtf8(c.tip) : QString());
        EXPECT_EQ(answers.texts, c.question ? QStringList{QString::fromUtf8(c.question)} : QStringList{});
        // Cancel on the stopped namesake belongs to this branch too: the item stays stopped, yet
        // the panel is expected to be cleared as after a save.
        if (c.afterName) {
            EXPECT_EQ(Disabled(QString::fromUtf8(c.afterName)), c.afterDisabled);
            // A save resets the panel for the next new item.
            EXPECT_EQ(dlg.EditedItem(), 0);
            EXPECT_EQ(dlg.NameEdit()->text(), QString());
            EXPECT_TRUE(dlg.IsPanelPlaced());
        } else {
            // After a refusal the typed name stays in the field, so that the user can correct it
            // instead of typing it again.
            EXPECT_EQ(dlg.NameEdit()->text(), QString::fromUtf8(c.name));
        }
    }
    // The new name reached the journal rows of the item.
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM Account WHERE ProjectName='水电燃气费';")), 1);
    // With the count of 1 for the new name, this shows that the single entry from SetUp was
    // renamed in place, not duplicated.
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM Account WHERE ProjectName='水电费';")), 0);
}

TEST_F(ProjectDlgTest, DeleteOutcomes)
{
    struct Case {
        const char* label;
        const char* name;  // nullptr: the first empty row
        int col;           // kColDelete or kColModify
        const char* question;
        const char* tip;
        int after;  // -1 gone, else IsDisable; -2 no check
    };
    // Order matters here too: the second case stops 水电费, and the check after the loop needs it
    // stopped. The first two cases also need the recorder to answer their questions with a yes.
    const Case cases[] = {
        {"unused", "房租收入", CProjectDlg::kColDelete, "确认删除当前选中的收支项目吗？", nullptr, -1},
        {"used and enabled", "水电费", CProjectDlg::kColDelete,
         "该项目已经发生业务(资金流水)，无法直接删除，但您可以直接停用该项目，确定立即停用吗？", nullptr, 1},
        {"system row, delete", "销售收入", CProjectDlg::kColDelete, nullptr, "该项目为系统固有数据，不允许被删除！\r\n",
         0},
        {"system row, modify", "进货支出", CProjectDlg::kColModify, nullptr, "该项目为系统固有数据，不允许修改！\r\n", 0},
        {"empty row, delete", nullptr, CProjectDlg::kColDelete, nullptr, "请选择需要删除的收支项目！\r\n", -2},
        {"empty row, modify", nullptr, CProjectDlg::kColModify, nullptr, "请选择一项收支项目！\r\n", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One recorder serves the whole test, so the questions of earlier cases are dropped before
        // this one is counted.
        boxes.shown.clear();
        CProjectDlg& dlg = Open();
        // ItemCount() + 1 is the first row below the items, which gives the cases without a name
        // an empty row to act on.
        const int row = c.name ? RowOf(QString::fromUtf8(c.name)) : dlg.ItemCount() + 1;
        ASSERT_GT(row, 0);
        // The button cells are the grid's own; on system and empty rows the
        // page acts as their buttons would.
        if (dlg.Grid()->model().cellType(row, c.col).kind == CellKind::Button) {
            ClickCell(c.col, row);
        } else {
            ClickCell(CProjectDlg::kColName, row);
            emit dlg.Grid()->ButtonUp(c.col, row);
        }
        EXPECT_EQ(boxes.shown.size(), c.question ? 1 : 0);
        if (c.question && !boxes.shown.isEmpty()) {
            EXPECT_EQ(boxes.shown.front().text, QString::fromUtf8(c.question));
        }
        EXPECT_EQ(TipText(), c.tip ? QString::fromUtf8(c.tip) : QString());
        if (c.after == -1) {
            EXPECT_EQ(Id(QString::fromUtf8(c.name)), 0);
            // The grid is checked as well as the table, since a row could be deleted in the
            // database and still be listed.
            EXPECT_EQ(RowOf(QString::fromUtf8(c.name)), 0);
        } else if (c.after >= 0) {
            EXPECT_EQ(Disabled(QString::fromUtf8(c.name)), c.after);
            // Disabled would read 0 for a missing item as well, so this is the check that proves
            // the item is still there.
            EXPECT_GT(Id(QString::fromUtf8(c.name)), 0);
        }
        if (c.after == 1) {
            // The row number is still valid, because stopped items are listed by default and
            // stopping one does not move it.
            EXPECT_EQ(dlg.CellText(CProjectDlg::kColDisable, row), QStringLiteral("1"));
        }
    }

    // Used and already stopped: refused.
    CProjectDlg& dlg = Open();
    boxes.shown.clear();
    const int used = RowOf(QStringLiteral("水电费"));
    ASSERT_GT(used, 0);
    // Precondition left by the second case: the same delete that offered to stop the item while it
    // was enabled must now be refused without a question.
    EXPECT_EQ(Disabled(QStringLiteral("水电费")), 1);
    ClickCell(CProjectDlg::kColDelete, used);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(TipText(), QStringLiteral("无法删除已经发生业务(资金流水)的收支项目！"));
    EXPECT_GT(Id(QStringLiteral("水电费")), 0);
    (void)dlg;
}

TEST_F(ProjectDlgTest, TheCheckBoxStopsAndRestoresAnItem)
{
    CProjectDlg& dlg = Open();
    const int row = RowOf(QStringLiteral("房租收入"));
    // The box takes effect at once, with no save step. Database and cell are both read after each
    // click, so that neither can change without the other.
    ClickCell(CProjectDlg::kColDisable, row);
    EXPECT_EQ(Disabled(QStringLiteral("房租收入")), 1);
    EXPECT_EQ(dlg.CellText(CProjectDlg::kColDisable, row), QStringLiteral("1"));
    EXPECT_EQ(dlg.ActiveRow(), row);
    ClickCell(CProjectDlg::kColDisable, row);
    EXPECT_EQ(Disabled(QStringLiteral("房租收入")), 0);
    EXPECT_EQ(dlg.CellText(CProjectDlg::kColDisable, row), QStringLiteral("0"));
}

TEST_F(ProjectDlgTest, Rights)
{
    // SetUp logs in with full rights, so the flag is cleared to let the list decide, and both are
    // set before Open builds the page.
    main->m_bIsAdmin = false;
    // 1400 alone allows none of the actions tried here: adding needs 1401, changing or stopping
    // needs 1402 and deleting needs 1403.
    main->m_arrRights = QStringList{QStringLiteral("1400")};
    CProjectDlg& dlg = Open();
    EXPECT_FALSE(Ctl<QWidget>("ctl_1163")->isVisible());
    // No panel on a double click of an empty row without "1401".
    ClickCell(CProjectDlg::kColName, dlg.ItemCount() + 1, true);
    EXPECT_FALSE(dlg.IsPanelPlaced());
    // Without "1402": the modify balloon, also for the check box, which keeps its state.
    const int row = RowOf(QStringLiteral("房租收入"));
    ClickCell(CProjectDlg::kColModify, row);
    EXPECT_EQ(TipText(), QStringLiteral("您没有收支项目的修改权限！\r\n"));
    EXPECT_FALSE(dlg.IsPanelPlaced());
    ClickCell(CProjectDlg::kColDisable, row);
    EXPECT_EQ(TipText(), QStringLiteral("您没有收支项目的修改权限！\r\n"));
    // The click must not leave a tick on the screen that the database does not have, so both are
    // compared with the enabled state.
    EXPECT_EQ(dlg.CellText(CProjectDlg::kColDisable, row), QStringLiteral("0"));
    EXPECT_EQ(Disabled(QStringLiteral("房租收入")), 0);
    // Without "1403" delete does nothing.
    ClickCell(CProjectDlg::kColDelete, row);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_GT(Id(QStringLiteral("房租收入")), 0);

    main->m_arrRights = QStringList{QStringLiteral("1401"), QStringLiteral("1402")};
    CProjectDlg& again = Open();
    EXPECT_TRUE(Ctl<QWidget>("ctl_1163")->isVisible());
    ClickCell(CProjectDlg::kColName, again.ItemCount() + 1, true);
    EXPECT_TRUE(again.IsPanelPlaced());
    EXPECT_EQ(again.EditedItem(), 0);
    ClickCell(CProjectDlg::kColName, RowOf(QStringLiteral("房租收入")), true);
    // A double click depends on the row: the empty one above opened the panel for a new item, with
    // id 0, and this one loads the item it hits.
    EXPECT_EQ(again.EditedItem(), Id(QStringLiteral("房租收入")));
}

TEST_F(ProjectDlgTest, KindFilterSortingAndArrows)
{
    CProjectDlg& dlg = Open();
    // The filter's entries are 0 for all kinds, 1 for 收入 and 2 for 支出.
    dlg.KindFilter()->setCurrentRow(2);
    QApplication::processEvents();
    for (int row = 1; row <= dlg.ItemCount(); ++row)
        EXPECT_EQ(dlg.CellText(CProjectDlg::kColKind, row), QStringLiteral("支出"));
    EXPECT_EQ(dlg.ItemCount(), 14);
    Click(Ctl<QWidget>("ctl_1163"));
    // A new item takes its kind from the filter, and the panel, while open, follows the filter
    // when that changes below.
    EXPECT_EQ(dlg.KindEdit()->text(), QStringLiteral("支出"));
    dlg.KindFilter()->setCurrentRow(1);
    QApplication::processEvents();
    EXPECT_EQ(dlg.KindEdit()->text(), QStringLiteral("收入"));
    // 7 of 收入 and 14 of 支出 make up the 21 rows of the full list, so the filter loses no item and
    // shows none twice.
    EXPECT_EQ(dlg.ItemCount(), 7);

    // A header click sorts by that column; the grey rows stay grey.
    dlg.KindFilter()->setCurrentRow(0);
    QApplication::processEvents();
    // Row 0 is the header, so this click sorts by kind; all 7 rows of 收入 must then stand before
    // the 14 of 支出.
    ClickCell(CProjectDlg::kColKind, 0);
    QStringList kinds;
    for (int row = 1; row <= dlg.ItemCount(); ++row)
        kinds.append(dlg.CellText(CProjectDlg::kColKind, row));
    EXPECT_EQ(kinds, QStringList(7, QStringLiteral("收入")) + QStringList(14, QStringLiteral("支出")));
    const int system = RowOf(QStringLiteral("付订金/欠款"));
    // The active row has a highlight of its own, checked further down, which would hide the grey
    // this test looks for.
    ASSERT_NE(system, dlg.ActiveRow());
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(dlg.Grid(), CProjectDlg::kColKind, system, &back, &fore);
    EXPECT_EQ(back, SkinColor::Rgb(240, 240, 240));

    // Down on the last row goes to row 1, Up on row 1 to the last.
    dlg.Grid()->view().setFocus();
    QApplication::processEvents();
    // Keys go to the widget that really holds the focus, which need not be the view it was given
    // to.
    QWidget* pane = QApplication::focusWidget();
    ASSERT_NE(pane, nullptr);
    // The wrap is measured by the grid's own row count and not by ItemCount, as empty rows can
    // follow the items.
    const int last = SSGetMaxRows(dlg.Grid());
    // This reaches the last row only if row 1 is active now, so the sort and the focus change must
    // have left it there.
    Key(pane, Qt::Key_Up);
    EXPECT_EQ(dlg.ActiveRow(), last);
    Key(pane, Qt::Key_Down);
    EXPECT_EQ(dlg.ActiveRow(), 1);
    Key(pane, Qt::Key_Up);
    EXPECT_EQ(dlg.ActiveRow(), last);
    SSGetColor(dlg.Grid(), CProjectDlg::kColName, last, &back, &fore);
    EXPECT_EQ(back, SkinColor::Rgb(225, 235, 255));
    // Escape is consumed: the page stays.
    Key(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
}

}  // namespace

namespace {

TEST_F(ProjectDlgTest, TheKindListOffersBothKindsAndEnterSavesTheName)
{
    CProjectDlg& dlg = Open();
    Click(Ctl<QWidget>("ctl_1163"));
    Click(Ctl<QWidget>("ctl_1530"));
    ASSERT_NE(dlg.KindList(), nullptr);
    EXPECT_TRUE(dlg.KindList()->isVisible());
    EXPECT_EQ(dlg.KindList()->CellText(0, 0), QStringLiteral("收入"));
    EXPECT_EQ(dlg.KindList()->CellText(1, 0), QStringLiteral("支出"));
    // The blank third row shows that the list ends after the two kinds. Its rows count from 0,
    // unlike those of the items grid.
    EXPECT_EQ(dlg.KindList()->CellText(2, 0), QString());
    // Stands in for the user's pick: the chosen text must land in the kind field and the list must
    // close by itself.
    dlg.KindList()->Commit(QStringLiteral("支出"), {}, {});
    QApplication::processEvents();
    EXPECT_EQ(dlg.KindEdit()->text(), QStringLiteral("支出"));
    EXPECT_FALSE(dlg.KindList()->isVisible());

    dlg.NameEdit()->setFocus();
    dlg.NameEdit()->SetText(QStringLiteral("快递费"));
    Key(dlg.NameEdit(), Qt::Key_Return);
    // Enter alone has to save, as the save button is not clicked; the kind in the query proves
    // that the value picked from the list was stored.
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM Project WHERE ProjectName='快递费' AND AccountType='支出';")), 1);
    EXPECT_GT(RowOf(QStringLiteral("快递费")), 0);
    // The next new item starts with the last kind.
    EXPECT_EQ(dlg.KindEdit()->text(), QStringLiteral("支出"));
    Click(Ctl<QWidget>("ctl_1890"));
    EXPECT_FALSE(dlg.IsPanelPlaced());
    EXPECT_FALSE(dlg.NameEdit()->isVisible());
}

// Enter on a row edits it as 修改 does, Delete asks as 删除 does, Tab walks
// 停用, 删除 and 修改 and then leaves the grid; a system row has no buttons,
// so its keys do nothing.
TEST_F(ProjectDlgTest, EnterEditsDeleteAsksAndTabReachesTheRowButtons)
{
    using D = CProjectDlg;
    // The buttons are in the order in which Tab must reach them. An empty list marks a system row
    // and also switches the expectations below to no panel and no question.
    const struct {
        const char* name;
        std::vector<int> buttons;
    } rows[] = {{"房租收入", {D::kColDisable, D::kColDelete, D::kColModify}}, {"销售收入", {}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString name = QString::fromUtf8(r.name);
        const bool buttons = !r.buttons.empty();
        Open();
        const int row = RowOf(name);
        ASSERT_GT(row, 0);
        GridRowKeys::PressAt(items->Grid(), D::kColName, row, Qt::Key_Return);
        EXPECT_EQ(items->IsPanelPlaced(), buttons);
        EXPECT_EQ(items->EditedItem(), buttons ? Id(name) : 0);
        if (buttons) {
            EXPECT_EQ(items->NameEdit()->text(), name);
        }

        // A fresh page takes away the panel that Enter may have opened. The row number from the
        // first page still fits, because nothing was saved.
        Open();
        boxes.shown.clear();
        // Cancel keeps the item, so the checks after it and the Tab walk still find it in the same
        // row.
        boxes.answer = MsgBox::ResultCancel;
        GridRowKeys::PressAt(items->Grid(), D::kColName, row, Qt::Key_Delete);
        ASSERT_EQ(boxes.shown.size(), buttons ? 1 : 0);
        if (buttons) {
            EXPECT_EQ(boxes.shown.front().text, QStringLiteral("确认删除当前选中的收支项目吗？"));
        }
        EXPECT_GT(Id(name), 0);
        EXPECT_EQ(RowOf(name), row);

        GridRowKeys::ExpectTabWalk(items->Grid(), D::kColName, row, r.buttons);
    }
}

}  // namespace
