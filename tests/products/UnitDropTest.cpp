/*
 * Checks the list of units that drops down under an edit: what a filter shows, where the window
 * sits, and how keys and clicks turn a row into text. ShowBelow fills and places the list, the
 * arrow keys sent to the edit move its current row, and Return or a click writes the row's unit
 * back into the edit and hides the list. The keyboard focus is expected to stay in the edit
 * throughout. Expected rows come from a separate query on BaseData, so the list is compared with
 * the database and not with itself.
 */
#include "CUnitDropDlg.h"
#include "ProductsFixture.h"

#include "CBaseBLL.h"
#include "CSkinEdit.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

namespace {

class UnitDropTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the list would be built on a page and main that may not exist.
        if (HasFatalFailure())
            return;
        drop = new CUnitDropDlg(page.get(), main.get(), false);
    }

    [[nodiscard]] QStringList Rows() const
    {
        QStringList rows;
        for (int r = 0; r < drop->List()->rowCount(); ++r)
            rows.append(drop->List()->item(r, 1)->text());
        return rows;
    }

    // The suffix is bound twice, once for the name and once for the search code. An empty suffix
    // becomes "%", which matches any name that isn't NULL. There is no ORDER BY, and comparing
    // with Rows() compares the order too, so the list must keep the order this query returns.
    [[nodiscard]] QStringList UnitsEndingWith(const QString& suffix)
    {
        QStringList units;
        CppSQLite3Query q = main->m_db.execQuery(
            QStringLiteral("SELECT BaseName FROM BaseData WHERE BaseType=2 AND (BaseName LIKE ? OR SearchCode LIKE ?);"),
            {QStringLiteral("%") + suffix, QStringLiteral("%") + suffix});
        for (; !q.eof(); q.nextRow())
            units.append(q.getStringField(0));
        return units;
    }

    void ClickAt(const QPoint& at)
    {
        // A table takes its mouse events on the viewport, so the point counts from the top of the
        // first row, without the header.
        QTest::mouseClick(drop->List()->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    CUnitDropDlg* drop = nullptr;
};

}  // namespace

TEST_F(UnitDropTest, TheFilterMatchesTheEndOfNameOrSearchCode)
{
    // Makes sure the empty filter below is compared with a real list of units and not with two
    // empty ones.
    ASSERT_GE(UnitsEndingWith(QString()).size(), 10);
    struct Case {
        const char* filter;
        bool shown;
    };
    // "瓶" ends a name, "t" ends the search codes of 套, 台 and 条.
    const Case cases[] = {{"瓶", true}, {"t", true}, {"", true}, {"xyz", false}, {"瓶子", false}};
    // The same list is refilled from case to case, so "xyz" also proves that a list already on
    // screen goes away and loses its rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const QString filter = QString::fromUtf8(c.filter);
        drop->ShowBelow(edit, filter);
        EXPECT_EQ(drop->isVisible(), c.shown);
        if (!c.shown) {
            EXPECT_EQ(drop->Count(), 0);
            continue;
        }
        EXPECT_EQ(Rows(), UnitsEndingWith(filter));
        EXPECT_EQ(drop->Count(), Rows().size());
        EXPECT_EQ(drop->CurrentRow(), 0);
        // Measured from the edit: one 200 wide gives a window 218 wide and 200 high, with a unit
        // column of 192.
        EXPECT_EQ(drop->size(), QSize(edit->width() + 18, edit->width()));
        EXPECT_EQ(drop->List()->columnWidth(1), edit->width() - 8);
        EXPECT_EQ(drop->List()->rowHeight(0), 24);
        EXPECT_EQ(drop->pos(), edit->mapToGlobal(QPoint(0, edit->height())));
    }
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

// A unit typed out in full comes first and is the current row, though a
// longer one ending with it was added before it.
TEST_F(UnitDropTest, AUnitTypedOutComesFirst)
{
    QString err;
    for (const char* unit : {"大件套", "件套"})
        ASSERT_EQ(CBaseBLL().InsertBaseData(main->m_db, QString::fromUtf8(unit), 2, err), 0) << err.toStdString();
    for (const bool allRow : {false, true}) {
        SCOPED_TRACE(allRow);
        drop->ShowBelow(edit, QStringLiteral("件套"), allRow);
        // The extra row for all units moves the matches down by one: two rows with the match at 0,
        // or three rows with it at 1. The current row follows the match, not the top of the list.
        const int first = allRow ? 1 : 0;
        ASSERT_EQ(Rows().size(), first + 2);
        EXPECT_EQ(Rows().at(first), QStringLiteral("件套"));
        EXPECT_EQ(drop->CurrentRow(), first);
    }
}

TEST_F(UnitDropTest, ArrowsWrapAtBothEnds)
{
    drop->ShowBelow(edit, QStringLiteral("t"));
    const int last = drop->Count() - 1;
    // At least three rows, so that row 1 and the last row can't be the same in the checks below.
    ASSERT_GE(last, 2);
    // Up right after a fill goes to the last row.
    Key(edit, Qt::Key_Up);
    EXPECT_EQ(drop->CurrentRow(), last);
    Key(edit, Qt::Key_Down);
    EXPECT_EQ(drop->CurrentRow(), 0);
    drop->MoveSelection(true);
    EXPECT_EQ(drop->CurrentRow(), 1);
    // From row 1 the first step up reaches row 0 and the second wraps to the last row.
    drop->MoveSelection(false);
    drop->MoveSelection(false);
    EXPECT_EQ(drop->CurrentRow(), last);
    drop->MoveSelection(true);
    EXPECT_EQ(drop->CurrentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // Nothing to move on an empty list.
    drop->ShowBelow(edit, QStringLiteral("xyz"));
    drop->MoveSelection(true);
    drop->PickCurrent();
    EXPECT_FALSE(drop->isVisible());
}

TEST_F(UnitDropTest, EnterWritesTheUnitSelectsItAndHides)
{
    drop->ShowBelow(edit, QStringLiteral("t"));
    // Read before Return, while the list is still up; Down then moves from row 0 to row 1.
    const QStringList rows = Rows();
    Key(edit, Qt::Key_Down);
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), rows[1]);
    EXPECT_EQ(edit->selectedText(), rows[1]);
    EXPECT_FALSE(drop->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(UnitDropTest, OneClickChoosesAndAClickBelowTheRowsDoesNothing)
{
    drop->ShowBelow(edit, QStringLiteral("瓶"));
    ASSERT_EQ(drop->Count(), 1);
    edit->SetText(QStringLiteral("瓶"));
    // With one row 24 high, y = 72 lies well below it. The list staying visible is what shows that
    // nothing was chosen, since the text would be the same either way.
    ClickAt(QPoint(10, 24 * 3));
    EXPECT_TRUE(drop->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("瓶"));

    drop->ShowBelow(edit, QStringLiteral("t"));
    const QStringList rows = Rows();
    // y = 60 is the middle of the third row, which spans 48 to 71, hence rows[2].
    ClickAt(QPoint(10, 24 * 2 + 12));
    EXPECT_EQ(edit->text(), rows[2]);
    EXPECT_FALSE(drop->isVisible());
}

TEST_F(UnitDropTest, TheAllRowIsAnEmptyText)
{
    drop->ShowBelow(edit, QString(), true);
    ASSERT_GT(drop->Count(), 1);
    EXPECT_EQ(Rows().first(), QStringLiteral("全部单位"));
    // Some text first, so that the empty text after Return shows the edit was really cleared.
    edit->SetText(QStringLiteral("个"));
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QString());
    drop->Choose(QStringLiteral("全部单位"));
    EXPECT_EQ(edit->text(), QString());
}
