// The style and colour chooser of the clothing bill rows: what it lists and
// highlights, how the keys typed in the cell move over the colour groups,
// clicks, and what stays with the cell while the list follows the typing.
#include "CStyleColorSelDlg.h"
#include "ClothingPopupFixture.h"

#include <QLayout>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>

namespace {

// Shows the chooser for a cell of a small bill grid and checks the rows it lists, the one it
// highlights and the choice it signals. ShowStyleList and ShowColorList fill the same list, set
// the mode and return the number of rows, group headers included. The keyboard stays in the cell's
// editor, from where arrows and Enter act on the highlighted row. Choosing a row signals mode and
// name, hides the popup and lets go of the grid; cancelling or moving the focus away hides it but
// keeps the grid attached.
class StyleColorSel : public ClothingPopupFixture {
protected:
    void SetUp() override
    {
        ClothingPopupFixture::SetUp();
        if (HasFatalFailure())
            return;
        popup = new CStyleColorSelDlg(*main, host.get());
        chosen = std::make_unique<QSignalSpy>(popup, &CStyleColorSelDlg::StyleColorChosen);
    }
    // Header rows are included, so an index into this list is also a row number of the popup.
    [[nodiscard]] QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < popup->ItemCount(); ++row)
            names << popup->List()->model()->index(row, CStyleColorSelDlg::kNameCol).data().toString();
        return names;
    }
    // Returns -1 when no row is selected, which no expected row can equal.
    [[nodiscard]] int Highlighted() const
    {
        const QList<int> rows = popup->SelectedRows();
        return rows.isEmpty() ? -1 : rows.first();
    }
    void ClickRow(int row)
    {
        QTableView* list = popup->List();
        // visualRect answers in the coordinates of the viewport, so the click has to go to the
        // viewport and not to the table itself.
        const QRect rect = list->visualRect(list->model()->index(row, CStyleColorSelDlg::kNameCol));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QApplication::processEvents();
    }

    CStyleColorSelDlg* popup = nullptr;
    // Argument 0 of each recorded signal is the mode and argument 1 the chosen name.
    std::unique_ptr<QSignalSpy> chosen;
};

struct SelectionCase {
    const char* what;
    int mode;
    const char* key;
    // Row number in the list as shown. With colours, row 0 is a group header, so the first colour
    // is row 1.
    int highlighted;
    const char* name;
};

TEST_F(StyleColorSel, HighlightsByTheSelectionRule)
{
    const SelectionCase cases[] = {
        {"empty key, styles", 1, "", 0, "衬衫"},
        {"empty key, colours: the first colour under the first header", 2, "", 1, "红"},
        {"an exact match comes before the rows containing the key", 1, "裙", 0, "裙"},
        {"of two exact matches the first", 1, "风衣", 0, "风衣"},
        {"an exact match in row 0 stays highlighted", 1, "衬衫", 0, "衬衫"},
        {"no exact match: the first containing row after row 0", 1, "衫", 1, "花衬衫"},
    };
    // The cases share one popup, so each call must replace the key, mode and highlight of the one
    // before.
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = QString::fromUtf8(c.key);
        // The T恤 passed with the colours decides which of them count as stocked; the style list
        // needs no product.
        const int count = c.mode == 1 ? popup->ShowStyleList(key, grid, 1, kStyleCol)
                                      : popup->ShowColorList(key, QStringLiteral("T恤"), grid, 1, kColourCol);
        EXPECT_GT(count, c.highlighted);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(Highlighted(), c.highlighted);
        // value() gives an empty string for a row that is not there, so a list that is too short
        // fails the comparison instead of stopping the run.
        EXPECT_EQ(Names().value(c.highlighted), QString::fromUtf8(c.name));
    }
}

// Typed out in full, a name comes first (in its group) and is highlighted,
// though longer names holding it sort before it by code or by name.
TEST_F(StyleColorSel, ANameTypedOutComesFirstAndIsHighlighted)
{
    QString err;
    // Gives 红 a longer name that also contains it. For 背心 both fall into the one unused group,
    // where 红 has to come first; for T恤 红 is in stock and 粉红 is not, so each has its own header.
    ASSERT_EQ(clothing.AddStyleColor(main->m_db, QStringLiteral("粉红"), 0, err), 0);
    const struct {
        int mode;
        const char* product;
        const char* key;
        QStringList names;
        int highlighted;
    } cases[] = {
        {1, "", "风衣", {QStringLiteral("风衣"), QStringLiteral("风衣"), QStringLiteral("长风衣")}, 0},
        {2, "背心", "红", {QStringLiteral("未使用的颜色"), QStringLiteral("红"), QStringLiteral("粉红")}, 1},
        {2, "T恤", "红",
         {QStringLiteral("仓库中的颜色"), QStringLiteral("红"), QStringLiteral("未使用的颜色"), QStringLiteral("粉红")},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromUtf8(c.key);
        if (c.mode == 1)
            popup->ShowStyleList(key, grid, 1, kStyleCol);
        else
            popup->ShowColorList(key, QString::fromUtf8(c.product), grid, 1, kColourCol);
        // The whole list is compared, headers and order included, so the returned counts are not
        // needed here.
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Highlighted(), c.highlighted);
    }
}

TEST_F(StyleColorSel, ListsEnabledStylesHoldingTheKeyByCode)
{
    // All three names contain the key. The full match leads, and the other two follow in the order
    // of their codes.
    EXPECT_EQ(popup->ShowStyleList(QStringLiteral("裙"), grid, 1, kStyleCol), 3);
    // 裙裤 is disabled; the one named 裙 comes first.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("裙"), QStringLiteral("衬衫裙"), QStringLiteral("长裙")}));
    EXPECT_EQ(popup->GetMode(), CStyleColorSelDlg::kStyles);
    // Only the name column shows, in 24-pixel rows, 130 x 200 under the cell.
    EXPECT_TRUE(popup->List()->isColumnHidden(CStyleColorSelDlg::kCodeCol));
    EXPECT_EQ(popup->List()->rowHeight(0), 24);
    EXPECT_EQ(popup->size(), QSize(130, 200));
    // The popup hangs from the lower left corner of the very cell it serves, so its position is
    // worked out from that cell and turned into screen coordinates.
    const C_GridCell cell = grid->Cell(1, kStyleCol);
    EXPECT_EQ(popup->pos(), grid->mapToGlobal(QPoint(cell.Left(), cell.Top() + cell.Height())));
    // The search code finds a style too.
    EXPECT_EQ(popup->ShowStyleList(QStringLiteral("g"), grid, 1, kStyleCol), 1);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("长风衣")});
}

TEST_F(StyleColorSel, GroupsColoursByStock)
{
    // Six rows are two headers with two colours under each.
    EXPECT_EQ(popup->ShowColorList(QString(), QStringLiteral("T恤"), grid, 1, kColourCol), 6);
    const QStringList names = Names();
    EXPECT_EQ(names.value(0), QStringLiteral("仓库中的颜色"));
    // Compared as a set because the order inside a group is not fixed here. The end of the range
    // is exclusive, so this covers rows 1 and 2.
    EXPECT_EQ(QSet<QString>(names.begin() + 1, names.begin() + 3), (QSet<QString>{QStringLiteral("红"), QStringLiteral("蓝")}));
    EXPECT_EQ(names.value(3), QStringLiteral("未使用的颜色"));
    EXPECT_EQ(QSet<QString>(names.begin() + 4, names.end()), (QSet<QString>{QStringLiteral("白"), QStringLiteral("黑")}));
    EXPECT_TRUE(popup->IsHeaderRow(0));
    EXPECT_TRUE(popup->IsHeaderRow(3));
    EXPECT_EQ(popup->List()->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(227, 235, 251));
    EXPECT_EQ(popup->List()->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));

    // Without stock only the other colours; with every matching one only
    // the stocked group.
    EXPECT_EQ(popup->ShowColorList(QString(), QStringLiteral("背心"), grid, 1, kColourCol), 5);
    EXPECT_EQ(Names().value(0), QStringLiteral("未使用的颜色"));
    EXPECT_EQ(Names().count(QStringLiteral("仓库中的颜色")), 0);
    // Only 红 matches and it is in stock, so the list is one header and one colour. The highlight
    // skips the header.
    EXPECT_EQ(popup->ShowColorList(QStringLiteral("红"), QStringLiteral("T恤"), grid, 1, kColourCol), 2);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("仓库中的颜色"), QStringLiteral("红")}));
    EXPECT_EQ(Highlighted(), 1);
}

TEST_F(StyleColorSel, KeysInTheCellWrapAndStepOverHeaders)
{
    // Opens the editor in the colour cell with no text, so the arrow keys have a place to arrive.
    QLineEdit* editor = TypeInCell(1, kColourCol, QString());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(popup->ShowColorList(QString(), QStringLiteral("T恤"), grid, 1, kColourCol), 6);
    // Fetched again after the list is shown, in case the cell has been given another editor since.
    editor = grid->view().lineEditor();
    ASSERT_NE(editor, nullptr);
    // Rows: 0 header, 1-2 stocked, 3 header, 4-5 others.
    const struct {
        Qt::Key key;
        int then;
    } steps[] = {{Qt::Key_Up, 5}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 4},
                 {Qt::Key_Down, 5}, {Qt::Key_Up, 4},  {Qt::Key_Up, 2}};
    // The walk starts at row 1. Up would meet header 0 and wraps to 5; Down from 5 passes header 0
    // to 1; Down from 2 passes header 3 to 4, and Up from 4 passes it back to 2.
    for (const auto& step : steps) {
        QTest::keyClick(editor, step.key);
        EXPECT_EQ(Highlighted(), step.then);
    }
    // The editor kept the focus through all the moves, so typing could go on at once.
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // Up on the first style row wraps to the last, Down there to row 0.
    ASSERT_EQ(popup->ShowStyleList(QStringLiteral("裙"), grid, 1, kStyleCol), 3);
    ASSERT_EQ(Highlighted(), 0);
    // Called directly, because the open editor belongs to the colour cell while the list now
    // serves the style cell.
    popup->MoveSelection(-1);
    EXPECT_EQ(Highlighted(), 2);
    popup->MoveSelection(1);
    EXPECT_EQ(Highlighted(), 0);
    popup->MoveSelection(-1);
    EXPECT_EQ(Highlighted(), 2);
}

TEST_F(StyleColorSel, AClickOnAHeaderDoesNothingAndOnARowAnswers)
{
    ASSERT_EQ(popup->ShowColorList(QString(), QStringLiteral("T恤"), grid, 1, kColourCol), 6);
    // Row 3 is the header of the second group: the list stays open, nothing is signalled and the
    // highlight remains on row 1.
    ClickRow(3);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(chosen->count(), 0);
    EXPECT_EQ(Highlighted(), 1);
    ClickRow(4);
    ASSERT_EQ(chosen->count(), 1);
    EXPECT_EQ(chosen->at(0).at(0).toInt(), CStyleColorSelDlg::kColours);
    // The rows can still be read after the popup has hidden, so the name is compared with row 4 of
    // the same list.
    EXPECT_EQ(chosen->at(0).at(1).toString(), Names().value(4));
    EXPECT_FALSE(popup->isVisible());
    // A choice ends the link to the grid; the next Show call has to name the grid again.
    EXPECT_EQ(popup->AttachedGrid(), nullptr);

    // Enter in the cell takes the highlighted style.
    QLineEdit* editor = TypeInCell(2, kStyleCol, QStringLiteral("长"));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(popup->ShowStyleList(QStringLiteral("长"), grid, 2, kStyleCol), 2);
    // 长裙, 长风衣: row 0 only contains the key, so row 1 is highlighted.
    EXPECT_EQ(Highlighted(), 1);
    QTest::keyClick(grid->view().lineEditor(), Qt::Key_Return);
    // The spy keeps the colour chosen above, so this answer is the second, at index 1.
    ASSERT_EQ(chosen->count(), 2);
    EXPECT_EQ(chosen->at(1).at(0).toInt(), CStyleColorSelDlg::kStyles);
    EXPECT_EQ(chosen->at(1).at(1).toString(), QStringLiteral("长风衣"));
}

TEST_F(StyleColorSel, FollowsTheTypingWithoutTakingTheCell)
{
    QLineEdit* editor = TypeInCell(1, kStyleCol, QStringLiteral("风"));
    ASSERT_NE(editor, nullptr);
    // Three rows: two styles named 风衣, and 长风衣.
    EXPECT_EQ(popup->ShowStyleList(editor->text(), grid, 1, kStyleCol), 3);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid->view().lineEditor());
    // The text is committed as an input method does it, at the caret. If showing the list had
    // selected the 风 already typed, the commit would replace it and leave 衣x.
    QInputMethodEvent more;
    more.setCommitString(QStringLiteral("衣x"));
    QApplication::sendEvent(grid->view().lineEditor(), &more);
    editor = grid->view().lineEditor();
    ASSERT_NE(editor, nullptr);
    const QString typed = editor->text();
    EXPECT_EQ(typed, QStringLiteral("风衣x"));

    // Nothing matches: hidden, the cell current, the caret after its text.
    EXPECT_EQ(popup->ShowStyleList(typed, grid, 1, kStyleCol), 0);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(grid->ActiveCol(), kStyleCol);
    // Hiding the list must not end the edit: the same cell is active, its editor has the focus and
    // the text is whole, so the next character goes after the x.
    ASSERT_NE(grid->view().lineEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), grid->view().lineEditor());
    EXPECT_EQ(grid->view().lineEditor()->text(), typed);
    EXPECT_EQ(grid->view().lineEditor()->cursorPosition(), typed.size());
    EXPECT_EQ(chosen->count(), 0);
}

TEST_F(StyleColorSel, EscapeInTheListReachesNobody)
{
    ASSERT_EQ(popup->ShowStyleList(QString(), grid, 1, kStyleCol), 9);
    int hostKeys = 0;
    // Counts the key presses that arrive at the host or the grid. Qt passes a key that a widget
    // does not accept on to its parent, so an Escape let through by the popup could show up here.
    struct Counter : QObject {
        int* keys;
        explicit Counter(int* k)
            : keys(k)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++*keys;
            // False lets the event carry on, so counting does not change what the widgets do.
            return false;
        }
    } counter(&hostKeys);
    host->installEventFilter(&counter);
    grid->installEventFilter(&counter);
    // Sent once to the list and once to the popup around it, since either may hold the focus.
    QTest::keyClick(popup->List(), Qt::Key_Escape);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(hostKeys, 0);
    EXPECT_EQ(chosen->count(), 0);
    // Enter in the list takes the highlighted row.
    QTest::keyClick(popup->List(), Qt::Key_Return);
    ASSERT_EQ(chosen->count(), 1);
    EXPECT_EQ(chosen->at(0).at(1).toString(), QStringLiteral("衬衫"));
}

TEST_F(StyleColorSel, AKeyWithAQuoteFindsTheStoredFormAndChangesNothing)
{
    const int styles = Count(QStringLiteral("SELECT COUNT(*) FROM StyleType"));
    QString stored = QStringLiteral("7'S");
    // The expected name is made with the same conversion as stored text, so the test does not
    // depend on how a quote is stored.
    CSysBLL::GetSafeString(stored);
    EXPECT_EQ(popup->ShowStyleList(QStringLiteral("'"), grid, 1, kStyleCol), 1);
    EXPECT_EQ(Names(), QStringList{stored});
    // SQL text in the key is only searched for. No style contains it, so the list is empty, and
    // the counts below show that the table kept its rows.
    EXPECT_EQ(popup->ShowStyleList(QStringLiteral("' OR 1=1; DELETE FROM StyleType; --"), grid, 1, kStyleCol), 0);
    // The product name carries a quote too. With no colour found there are no headers either,
    // hence 0.
    EXPECT_EQ(popup->ShowColorList(QStringLiteral("'"), QStringLiteral("T恤'"), grid, 1, kColourCol), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM StyleType")), styles);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM StyleType WHERE STName='衬衫'")), 1);
}

TEST_F(StyleColorSel, WithoutAGridNothingHappens)
{
    EXPECT_EQ(popup->ShowStyleList(QString(), nullptr, 1, kStyleCol), 0);
    EXPECT_EQ(popup->ShowColorList(QString(), QStringLiteral("T恤"), nullptr, 1, kColourCol), 0);
    // The call ends before a mode is set, so the popup remains as it was built.
    EXPECT_EQ(popup->GetMode(), CStyleColorSelDlg::kNoMode);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(StyleColorSel, CancelOnlyHidesAndKeepsTheGrid)
{
    ASSERT_EQ(popup->ShowStyleList(QString(), grid, 1, kStyleCol), 9);
    // The buttons are found by object name. This one hides the list without an answer, and
    // ctl_1270 below answers with the highlighted row, here row 0.
    popup->findChild<QPushButton*>(QStringLiteral("ctl_1271"))->click();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(chosen->count(), 0);
    EXPECT_EQ(popup->AttachedGrid(), grid);
    // The popup can be shown again for the same grid straight after a cancel.
    ASSERT_EQ(popup->ShowStyleList(QString(), grid, 1, kStyleCol), 9);
    popup->findChild<QPushButton*>(QStringLiteral("ctl_1270"))->click();
    ASSERT_EQ(chosen->count(), 1);
    EXPECT_EQ(chosen->at(0).at(1).toString(), QStringLiteral("衬衫"));
}

TEST_F(StyleColorSel, HidesWhenTheFocusLeavesTheCell)
{
    auto* other = new QLineEdit(host.get());
    // Placed in the same window as the grid, so the focus moves between two widgets and the window
    // itself stays active.
    host->layout()->addWidget(other);
    other->show();
    // The cell must have an open editor first, otherwise there would be no focus to leave it.
    ASSERT_NE(TypeInCell(1, kStyleCol, QString()), nullptr);
    ASSERT_EQ(popup->ShowStyleList(QString(), grid, 1, kStyleCol), 9);
    ASSERT_TRUE(popup->isVisible());
    // Elsewhere: it hides, the grid stays attached.
    other->setFocus();
    // Lets events queued by the focus change run before the popup is checked.
    QApplication::processEvents();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->AttachedGrid(), grid);
    EXPECT_EQ(chosen->count(), 0);
}

}  // namespace
