/*
 * Drives the suggestion edit with real key and mouse events and checks the text, the list's rows
 * and its geometry. Most tests go through SearchDialog, which creates the list by setting a mode,
 * fills it and waits for an active window so that keys and focus behave as for a user. Typing
 * filters the stored items into the shown rows, and the arrow keys or a click then write a row
 * back into the edit. The last two tests build their own dialog, because they need the plain
 * prefix mode and the folder mode.
 */
#include "CAutoCompleteEdit.h"
#include "CAutoCompleteList.h"

#include "EventWait.h"
#include "TempProgramFolder.h"
#include "TypeText.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A dialog with the price search box set up as the program does it:
// bar-separated suggestions, token mode, a backslash as separator.
struct SearchDialog {
    // The members are built in this order and destroyed in reverse: the folder outlives the
    // dialog, and the dialog exists before the edit that it parents and deletes.
    TempProgramFolder home;
    QDialog dialog;
    CAutoCompleteEdit* edit = new CAutoCompleteEdit(&dialog);
    SearchDialog(const QStringList& suggestions)
    {
        dialog.resize(400, 300);
        edit->setGeometry(10, 10, 240, 20);
        // The mode has to be set before the strings are added, since AddString has no effect until
        // the list exists.
        edit->SetMode(CAutoCompleteEdit::ModeBarSeparated);
        edit->SetSeparator(QStringLiteral("\\"));
        for (const QString& s : suggestions)
            edit->AddString(s);
        dialog.show();
        dialog.activateWindow();
        // Focus only takes effect in an active window, so activation is waited for before
        // setFocus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
    }
    CAutoCompleteList* list() const { return edit->List(); }
};

QStringList Products(int n)
{
    QStringList out;
    // The number is padded to two digits and fills both places: i = 3 gives "ab03|货品03|五金", that
    // is code, name and a third field.
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("ab%1|货品%1|五金").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

}  // namespace

TEST(AutoComplete, AtMostTenNamesInListOrder)
{
    QStringList items = {QStringLiteral("XYZ|螺丝|五金"), QStringLiteral("no bars at all ab"),
                         QStringLiteral("only|one bar AB"), QStringLiteral("ZZ|蓝AB胶带|辅料")};
    // The search "ab" finds 蓝AB胶带 by its name and all 14 products by their code, 15 in all. The
    // limit of ten leaves the tape and products 00 to 08.
    items += Products(14);
    SearchDialog d(items);
    ASSERT_EQ(d.edit->GetMode(), CAutoCompleteEdit::ModeToken);
    QSignalSpy changed(d.edit, &CAutoCompleteEdit::AutoCompleteChanged);
    TypeText(d.edit, QStringLiteral("aB"));
    // One signal for each of the two characters typed.
    EXPECT_EQ(changed.count(), 2);
    ASSERT_TRUE(d.edit->IsListVisible());
    const QStringList shown = d.list()->ShownItems();
    ASSERT_EQ(shown.size(), CAutoCompleteList::kMatchLimit);
    // The name alone, matched in code or name in either case; texts with
    // fewer than two bars never match.
    EXPECT_EQ(shown.first(), QStringLiteral("蓝AB胶带"));
    EXPECT_EQ(shown[1], QStringLiteral("货品00"));
    EXPECT_EQ(shown.last(), QStringLiteral("货品08"));
    // Ten rows and a one-pixel border at top and bottom.
    EXPECT_EQ(d.list()->height(), 10 * CAutoCompleteList::kRowHeight + 2);
    // The edit ends at y = 30, so the list starts three pixels below it, at 33, aligned to its
    // left edge.
    EXPECT_EQ(d.list()->geometry().topLeft(), QPoint(10, 10 + 23));
    EXPECT_EQ(d.list()->width(), d.edit->width());

    // No match hides the list; an empty text too.
    TypeText(d.edit, QStringLiteral("q"));
    EXPECT_FALSE(d.edit->IsListVisible());
    d.edit->clear();
    EXPECT_FALSE(d.edit->IsListVisible());
}

TEST(AutoComplete, ArrowKeysWrapAndWriteTheName)
{
    SearchDialog d(Products(4));
    TypeText(d.edit, QStringLiteral("ab"));
    ASSERT_TRUE(d.edit->IsListVisible());
    // The spy is made after typing, so it counts only suggestions written by the keys that follow.
    QSignalSpy taken(d.edit, &CAutoCompleteEdit::SuggestionTaken);
    QTest::keyClick(d.edit, Qt::Key_Down);
    EXPECT_EQ(d.list()->CurrentRow(), 0);
    EXPECT_EQ(d.edit->text(), QStringLiteral("货品00"));
    EXPECT_EQ(taken.count(), 1);
    EXPECT_TRUE(d.edit->IsListVisible());  // writing a name does not search again
    QTest::keyClick(d.edit, Qt::Key_Up);   // first row up: the last
    EXPECT_EQ(d.list()->CurrentRow(), 3);
    EXPECT_EQ(d.edit->text(), QStringLiteral("货品03"));
    QTest::keyClick(d.edit, Qt::Key_Down);  // last row down: the first
    EXPECT_EQ(d.list()->CurrentRow(), 0);
    QTest::keyClick(d.edit, Qt::Key_PageUp);  // page up on the first stays
    EXPECT_EQ(d.list()->CurrentRow(), 0);
    QTest::keyClick(d.edit, Qt::Key_End);
    EXPECT_EQ(d.list()->CurrentRow(), 3);
    QTest::keyClick(d.edit, Qt::Key_Home);
    EXPECT_EQ(d.list()->CurrentRow(), 0);
}

TEST(AutoComplete, EnterHidesTheListWithoutClosingTheDialog)
{
    SearchDialog d(Products(3));
    QSignalSpy accepted(&d.dialog, &QDialog::accepted);
    TypeText(d.edit, QStringLiteral("ab"));
    ASSERT_TRUE(d.edit->IsListVisible());
    QTest::keyClick(d.edit, Qt::Key_Return);
    EXPECT_FALSE(d.edit->IsListVisible());
    EXPECT_TRUE(d.dialog.isVisible());
    EXPECT_EQ(accepted.count(), 0);
    // No row was chosen, so the text becomes "ab0". That is still part of the codes ab00 to ab02,
    // and the list opens again.
    TypeText(d.edit, QStringLiteral("0"));
    ASSERT_TRUE(d.edit->IsListVisible());
    QTest::keyClick(d.edit, Qt::Key_Escape);
    EXPECT_FALSE(d.edit->IsListVisible());
    EXPECT_TRUE(d.dialog.isVisible());
    // With the list closed, Esc reaches the dialog.
    QTest::keyClick(d.edit, Qt::Key_Escape);
    EXPECT_FALSE(d.dialog.isVisible());
}

TEST(AutoComplete, HidesWhenTheDialogMovesOrTheFocusLeaves)
{
    SearchDialog d(Products(3));
    TypeText(d.edit, QStringLiteral("ab"));
    ASSERT_TRUE(d.edit->IsListVisible());
    d.dialog.move(d.dialog.pos() + QPoint(30, 20));
    // The move may be reported only after move() returns, so the hiding is waited for rather than
    // checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.edit->IsListVisible(); }, kEventWaitMs));

    auto* other = new QLineEdit(&d.dialog);
    other->setGeometry(10, 250, 100, 20);
    // A child added to a dialog that is already visible stays hidden until it is shown itself, and
    // a hidden widget cannot take the focus.
    other->show();
    TypeText(d.edit, QStringLiteral("0"));
    ASSERT_TRUE(d.edit->IsListVisible());
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d.edit->IsListVisible());
}

TEST(AutoComplete, ClickTakesTheRowAndHidesAfterAMoment)
{
    SearchDialog d(Products(5));
    TypeText(d.edit, QStringLiteral("ab"));
    CAutoCompleteList* list = d.list();
    ASSERT_TRUE(list->isVisible());
    // The y is 1 for the border, 40 for two rows of 20 and 5 more, so 46 falls in the third row,
    // index 2.
    EXPECT_EQ(list->RowAt(QPoint(20, 1 + 2 * 20 + 5)), 2);
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 1 + 2 * 20 + 5));
    EXPECT_EQ(d.edit->text(), QStringLiteral("货品02"));
    // The click writes the name at once but leaves the list up for a short while, so both states
    // are checked in turn.
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, kEventWaitMs));
}

TEST(AutoComplete, ResizedListKeepsItsSize)
{
    SearchDialog d(Products(12));
    TypeText(d.edit, QStringLiteral("ab"));
    CAutoCompleteList* list = d.list();
    ASSERT_TRUE(list->isVisible());
    const QPoint grip = list->GripRect().center();
    QTest::mousePress(list, Qt::LeftButton, {}, grip);
    // The drag is relative to the grip: 40 to the right widens the list from 240 to 280, and 60
    // upwards makes it lower.
    QTest::mouseMove(list, grip + QPoint(40, -60));
    QTest::mouseRelease(list, Qt::LeftButton, {}, grip + QPoint(40, -60));
    const QSize resized = list->size();
    EXPECT_EQ(resized.width(), d.edit->width() + 40);
    EXPECT_EQ(list->UserSize(), resized);
    QTest::keyClick(d.edit, Qt::Key_Return);
    // "ab1" matches only ab10 and ab11. Two rows would need far less height, so an equal size
    // shows that the dragged size wins over the fitted one.
    TypeText(d.edit, QStringLiteral("1"));
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->size(), resized);
}

TEST(AutoComplete, ShowAllOnKeyAndPlainPrefixes)
{
    TempProgramFolder home;
    QDialog dialog;
    dialog.resize(300, 300);
    auto* edit = new CAutoCompleteEdit(&dialog);
    edit->setGeometry(10, 10, 200, 20);
    EXPECT_FALSE(edit->IsAttached());
    // The string is dropped, not kept for later: the count below is 13, the twelve apples and the
    // pear.
    edit->AddString(QStringLiteral("ignored before the list exists"));
    edit->SetMode(CAutoCompleteEdit::ModeShowAllOnKey);
    // Asking for show-all alone also sets the whole-text flag, so GetMode does not return the
    // value passed in.
    EXPECT_EQ(edit->GetMode(), CAutoCompleteEdit::ModeShowAllOnKey | CAutoCompleteEdit::ModeWholeText);
    for (int i = 0; i < 12; ++i)
        edit->AddString(QStringLiteral("Apple %1").arg(i));
    edit->AddString(QStringLiteral("pear"));
    dialog.show();
    edit->setFocus();
    EXPECT_EQ(edit->List()->AllItems().size(), 13);
    QTest::keyClick(edit, Qt::Key_Down);  // empty: the whole list, no limit of ten
    ASSERT_TRUE(edit->IsListVisible());
    EXPECT_EQ(edit->List()->ShownItems().size(), 13);
    // All 13 items are in the list, but the height stays at that of ten rows, 202 pixels.
    EXPECT_EQ(edit->List()->height(), 10 * 20 + 2);
    QTest::keyClick(edit, Qt::Key_Escape);
    TypeText(edit, QStringLiteral("PE"));  // a plain list matches prefixes, any case
    ASSERT_TRUE(edit->IsListVisible());
    EXPECT_EQ(edit->List()->ShownItems(), QStringList{QStringLiteral("pear")});
}

TEST(AutoComplete, FolderModeListsAFolderOnce)
{
    TempProgramFolder home;
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("data/backup"))));
    for (const char* name : {"data/a.db", "data/b.db"}) {
        QFile f(home.file(QLatin1String(name)));
        // The files stay empty, since only their names matter; each is closed when f goes out of
        // scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDialog dialog;
    auto* edit = new CAutoCompleteEdit(&dialog);
    edit->setGeometry(10, 10, 300, 20);
    edit->SetMode(CAutoCompleteEdit::ModeFolder);
    dialog.show();
    edit->setFocus();
    const QString folder = home.file(QStringLiteral("data/"));
    // Setting the text from code opens the list too, without any key press. Folders come before
    // files and carry a trailing slash.
    edit->setText(folder);
    ASSERT_TRUE(edit->IsListVisible());
    EXPECT_EQ(edit->List()->ShownItems(),
              (QStringList{folder + QStringLiteral("backup/"), folder + QStringLiteral("a.db"),
                           folder + QStringLiteral("b.db")}));
    TypeText(edit, QStringLiteral("b"));  // same folder: only filters
    // AllItems still holds the three entries of the folder, while the shown rows drop a.db because
    // it does not start with "b".
    EXPECT_EQ(edit->List()->AllItems().size(), 3);
    EXPECT_EQ(edit->List()->ShownItems(),
              (QStringList{folder + QStringLiteral("backup/"), folder + QStringLiteral("b.db")}));
    QTest::keyClick(edit, Qt::Key_Down);  // a folder is written without its slash
    EXPECT_EQ(edit->text(), folder + QStringLiteral("backup"));
}
