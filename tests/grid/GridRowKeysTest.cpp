// A list whose rows carry buttons, by key: Enter opens, Delete deletes, Tab
// walks the row's buttons and then leaves the grid; the focus frame shows.
#include "CSpreadGrid.h"
#include "GridTestUtil.h"
#include "SpreadApi.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

using namespace GridTestUtil;

// Columns: 1 name, 2 tick box, 3 删除, 4 修改; rows 1 and 2 are filled,
// row 3 is an empty row without buttons. An edit after the grid takes the
// focus when Tab leaves it.
struct ButtonList {
    static constexpr int kName = 1, kTick = 2, kDelete = 3, kEdit = 4;
    QWidget host;
    QLineEdit* before = new QLineEdit(&host);
    CSpreadGrid* grid = new CSpreadGrid(&host);
    QLineEdit* after = new QLineEdit(&host);
    QStringList pressed;

    explicit ButtonList(bool rowActions = true)
    {
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        SSSetMaxCols(grid, kEdit);
        SSSetMaxRows(grid, 3);
        SSSetBool(grid, SpreadArg::kBoolRowMode, true);
        SpreadCellType tick, del, edit;
        SSSetTypeCheckBox(grid, &tick, 0);
        SSSetTypeButton(grid, &del, 0x4000, QStringLiteral("删除"), {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x800000});
        SSSetTypeButton(grid, &edit, 0x4000, QStringLiteral("修改"), {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x800000});
        for (int r = 1; r <= 2; ++r) {
            SSSetText(grid, kName, r, QStringLiteral("货品%1").arg(r));
            SSSetCellType(grid, kTick, r, &tick);
            SSSetCellType(grid, kDelete, r, &del);
            SSSetCellType(grid, kEdit, r, &edit);
        }
        for (int c = 1; c <= kEdit; ++c)
            SSSetColWidthInPixels(grid, c, 80);
        if (rowActions)
            grid->view().setRowActions(kEdit, kDelete);
        QObject::connect(grid, &CSpreadGrid::ButtonUp, [this](int c, int r) {
            pressed << QStringLiteral("%1,%2").arg(c).arg(r);
        });
        Show(host);
    }
    [[nodiscard]] QPoint Current() const
    {
        int c = 0, r = 0;
        SSGetActiveCell(grid, &c, &r);
        return {c, r};
    }
    [[nodiscard]] bool Focused() const { return grid->view().hasGridFocus(); }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QApplication::processEvents();
    }
};

TEST(GridRowKeysTest, EnterOpensDeleteDeletesAndAButtonCellPressesItself)
{
    const struct {
        QPoint at;  // the current cell (col, row) before the key
        Qt::Key key;
        QString pressed;  // the button released, empty for none
    } cases[] = {
        {{0, 1}, Qt::Key_Return, QStringLiteral("4,1")},
        {{1, 2}, Qt::Key_Enter, QStringLiteral("4,2")},
        {{1, 2}, Qt::Key_Delete, QStringLiteral("3,2")},
        {{3, 1}, Qt::Key_Return, QStringLiteral("3,1")},
        {{4, 1}, Qt::Key_Delete, QStringLiteral("3,1")},
        // An empty row has nothing to open or delete.
        {{1, 3}, Qt::Key_Return, QString()},
        {{1, 3}, Qt::Key_Delete, QString()},
    };
    for (const auto& c : cases) {
        ButtonList list;
        SSSetActiveCell(list.grid, c.at.x(), c.at.y());
        list.grid->view().focusGrid();
        list.Press(c.key);
        EXPECT_EQ(list.pressed.join(QLatin1Char(' ')), c.pressed) << c.at.x() << "," << c.at.y() << " key " << c.key;
    }
}

TEST(GridRowKeysTest, TabWalksTheRowsButtonsThenLeavesAndShiftTabComesBack)
{
    ButtonList list;
    SSSetActiveCell(list.grid, 0, 2);
    list.before->setFocus();
    QApplication::processEvents();
    // (column, or -1 for the edit after the grid) after each Tab.
    const int forward[] = {0, ButtonList::kTick, ButtonList::kDelete, ButtonList::kEdit, -1};
    for (const int expected : forward) {
        list.Press(Qt::Key_Tab);
        if (expected < 0) {
            EXPECT_EQ(QApplication::focusWidget(), list.after);
        } else {
            EXPECT_TRUE(list.Focused()) << expected;
            EXPECT_EQ(list.Current(), QPoint(expected, 2));
        }
    }
    // Back in: the last button first, then the others, then out before.
    const int backward[] = {ButtonList::kEdit, ButtonList::kDelete, ButtonList::kTick, -1};
    for (const int expected : backward) {
        list.Press(Qt::Key_Backtab, Qt::ShiftModifier);
        if (expected < 0) {
            EXPECT_EQ(QApplication::focusWidget(), list.before);
        } else {
            EXPECT_TRUE(list.Focused()) << expected;
            EXPECT_EQ(list.Current(), QPoint(expected, 2));
        }
    }
    // Space presses the button Tab reached, as a click does.
    list.Press(Qt::Key_Tab);
    list.Press(Qt::Key_Tab);
    list.Press(Qt::Key_Tab);
    list.Press(Qt::Key_Space);
    EXPECT_EQ(list.pressed, QStringList{QStringLiteral("3,2")});
    // A row without buttons lets Tab go on at once.
    SSSetActiveCell(list.grid, 1, 3);
    list.Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list.after);
}

TEST(GridRowKeysTest, TheFocusFrameMarksTheCurrentRowAndButton)
{
    ButtonList list;
    GridView& view = list.grid->view();
    SSSetActiveCell(list.grid, 0, 1);
    view.focusGrid();
    QApplication::processEvents();
    const int row = list.grid->modelRow(1);
    EXPECT_TRUE(view.showsFocusFrame(row, 0));
    list.Press(Qt::Key_Tab);
    list.Press(Qt::Key_Tab);
    EXPECT_TRUE(view.showsFocusFrame(row, ButtonList::kDelete));
    EXPECT_FALSE(view.showsFocusFrame(row, 0));
    list.after->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(view.showsFocusFrame(row, ButtonList::kDelete));

    // A whole-row grid without row buttons keeps its plain look.
    ButtonList plain(false);
    SSSetActiveCell(plain.grid, 0, 1);
    plain.grid->view().focusGrid();
    QApplication::processEvents();
    EXPECT_FALSE(plain.grid->view().showsFocusFrame(row, 0));
    plain.Press(Qt::Key_Return);
    EXPECT_TRUE(plain.pressed.isEmpty());
}

}  // namespace
