// The editors of a grid of six panes (frozen header rows, header column and
// totals row): each edit is committed or dropped by the pane that opened it,
// whichever way it ends, and no pane is handed an editor that is not its own.
#include "C_Grid.h"
#include "GridTestUtil.h"
#include "SpreadApi.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageLogContext>
#include <gtest/gtest.h>

using namespace GridTestUtil;

namespace {

QStringList g_foreign;
QtMessageHandler g_previous = nullptr;

void Catch(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QLatin1String("does not belong to this view")))
        g_foreign << text;
    if (g_previous)
        g_previous(type, context, text);
}

// Keeps the warnings about foreign editors while it lives.
struct ForeignEditorWarnings {
    ForeignEditorWarnings()
    {
        g_foreign.clear();
        g_previous = qInstallMessageHandler(Catch);
    }
    ~ForeignEditorWarnings() { qInstallMessageHandler(g_previous); }
};

// The ways an edit ends.
enum class End { Enter, Tab, Escape, Click, FocusAway, Code };

void EndEdit(GridView& view, End how, QWidget& elsewhere)
{
    switch (how) {
    case End::Enter:
        Key(view, Qt::Key_Return);
        break;
    case End::Tab:
        Key(view, Qt::Key_Tab);
        break;
    case End::Escape:
        Key(view, Qt::Key_Escape);
        break;
    case End::Click:
        ClickAt(view, view.cellRect(view.currentRow(), 2));
        break;
    case End::FocusAway:
        elsewhere.setFocus();
        QApplication::processEvents();
        break;
    case End::Code:
        view.endEdit(true);
        QApplication::processEvents();
        break;
    }
}

// Eight rows of five columns in six panes: two header rows and two header
// columns frozen, and a frozen last row.
C_Grid* SixPaneGrid(QWidget& window)
{
    auto* grid = new C_Grid(&window);
    grid->setGeometry(0, 30, 600, 300);
    grid->SetCols(5);
    grid->SetRows(8);
    grid->SetFixedRows(2);
    grid->SetFixedCols(2);
    grid->SetFrozenBottomRows(1);
    Show(window, 640, 360);
    return grid;
}

}  // namespace

TEST(GridEditors, EveryEndOfAnEditIsHandledByThePaneThatOpenedIt)
{
    const struct {
        End how;
        bool kept;
    } ends[] = {{End::Enter, true},  {End::Tab, true},       {End::Escape, false},
                {End::Click, true}, {End::FocusAway, true}, {End::Code, true}};
    QWidget window;
    auto* elsewhere = new QLineEdit(&window);
    elsewhere->setGeometry(0, 0, 100, 20);
    C_Grid* grid = SixPaneGrid(window);
    GridView& view = grid->view();

    ForeignEditorWarnings warnings;
    int row = 2;
    for (const auto& e : ends) {
        // A body cell, and one of the frozen last row.
        for (const int col : {3, 4}) {
            const int at = col == 4 ? grid->GetRows() - 1 : row;
            const QString typed = QStringLiteral("r%1c%2").arg(at).arg(col);
            grid->Cell(at, col).SetText(QString());
            view.setCurrentCell(at, col);
            Type(view, typed);
            ASSERT_TRUE(view.isEditing()) << at << "," << col;
            EndEdit(view, e.how, *elsewhere);
            EXPECT_FALSE(view.isEditing()) << at << "," << col;
            EXPECT_EQ(grid->Cell(at, col).Text(), e.kept ? typed : QString()) << at << "," << col;
        }
        ++row;
    }
    EXPECT_TRUE(g_foreign.isEmpty()) << qPrintable(g_foreign.join(QLatin1Char('\n')));
}

// Text from an input method into a cell that is not being edited: the
// editor opens with the text in place of the cell's, whether the input
// method commits at once or shows its composition first; a locked cell
// takes nothing.
TEST(GridEditors, AnInputMethodsTextLandsInTheCellItOpens)
{
    QWidget window;
    C_Grid* grid = SixPaneGrid(window);
    GridView& view = grid->view();
    grid->Cell(4, 4).SetLocked(true);
    const auto send = [](QInputMethodEvent&& e) {
        QApplication::sendEvent(QApplication::focusWidget(), &e);
        QApplication::processEvents();
    };
    const struct {
        int row;
        int col;
        bool composed;
    } cases[] = {{3, 3, false}, {7, 3, false}, {3, 3, true}, {7, 3, true}, {4, 4, false}};
    const QString old = QStringLiteral("旧名");
    const QString typed = QStringLiteral("老王");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << (c.composed ? " composed" : ""));
        const bool locked = grid->Cell(c.row, c.col).Locked();
        grid->Cell(c.row, c.col).SetText(old);
        view.setCurrentCell(c.row, c.col);
        view.focusGrid();
        ASSERT_FALSE(view.isEditing());
        if (c.composed)
            send(QInputMethodEvent(QStringLiteral("laowang"), {}));
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        send(std::move(commit));
        EXPECT_EQ(view.isEditing(), !locked);
        if (!locked) {
            ASSERT_NE(view.lineEditor(), nullptr);
            EXPECT_EQ(view.lineEditor()->text(), typed);
            EXPECT_EQ(QApplication::focusWidget(), view.lineEditor());
        }
        view.endEdit(true);
        EXPECT_EQ(grid->Cell(c.row, c.col).Text(), locked ? old : typed);
    }
}
