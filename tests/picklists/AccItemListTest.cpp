/*
 * Checks the list of account items that drops down under an edit: what it holds, how typing
 * narrows it and what choosing a row does. SetUp connects typing in the edit to ShowBelow, which
 * takes its filters from the fixture's fields. A test therefore sets those fields first and types
 * afterwards. Direct calls of ShowBelow pass their own filters and ignore the fields.
 */
#include "CAccItemListDlg.h"
#include "PickListFixture.h"

#include "CSkinEdit.h"

#include <QApplication>
#include <QSet>
#include <QSignalSpy>

namespace {

class AccItemListTest : public PickListFixture {
protected:
    void SetUp() override
    {
        PickListFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so this check keeps
        // the code below from using a page or main window that may not exist.
        if (HasFatalFailure())
            return;
        list = new CAccItemListDlg(page.get(), main.get(), true);
        // textEdited reports typing but not setText, so a name written into the edit by code does
        // not open the list again.
        QObject::connect(edit, &QLineEdit::textEdited, list, [this](const QString& text) {
            list->ShowBelow(edit, text, accountType, 0, allRow, includeType2);
        });
    }

    CAccItemListDlg* list = nullptr;
    QString accountType;
    bool allRow = false;
    bool includeType2 = false;
};

}  // namespace

TEST_F(AccItemListTest, AllEnabledItemsButTheDepositItemsSystemFirst)
{
    list->ShowBelow(edit, QString(), QString(), 0, false, false);
    ASSERT_TRUE(list->isVisible());
    // Column 1 holds the names. The first two are compared as a set below, since their order is
    // left to the database.
    const QStringList names = Column(list, 1);
    ASSERT_EQ(names.size(), 16);  // 18 seeded items less the two deposit and debt items
    // (in the database's own text order)
    EXPECT_EQ(QSet<QString>(names.begin(), names.begin() + 2),
              (QSet<QString>{QStringLiteral("进货支出"), QStringLiteral("销售收入")}));
    EXPECT_FALSE(names.contains(QStringLiteral("收订金/欠款")));
    EXPECT_FALSE(names.contains(QStringLiteral("客户")));  // contact groups are no items
    EXPECT_TRUE(names.contains(QStringLiteral("房租")));
    // As tall as the anchor is wide.
    EXPECT_EQ(list->size(), QSize(160 + 18, 160));
    EXPECT_EQ(InPage(list), QPoint(20, 42));
    EXPECT_EQ(list->ColumnWidth(1), 160 - 8);
}

TEST_F(AccItemListTest, TypingFiltersByNameAndSearchCode)
{
    struct Case {
        QString accountType;
        bool includeType2;
        QString typed;
        QStringList names;
    };
    // The deposit item 收订金/欠款 is found by 欠款 only with includeType2 on; the same text without it
    // finds nothing.
    const Case cases[] = {
        // The system item first, then the others in the database's text order.
        {QStringLiteral("收入"), false, QStringLiteral("sr"),
         {QStringLiteral("销售收入"), QStringLiteral("利息收入"), QStringLiteral("其它收入"),
          QStringLiteral("投资收入")}},
        {QStringLiteral("收入"), true, QStringLiteral("欠款"), {QStringLiteral("收订金/欠款")}},
        {QStringLiteral("收入"), false, QStringLiteral("欠款"), {}},
        {QString(), false, QStringLiteral("利息"), {QStringLiteral("利息支出"), QStringLiteral("利息收入")}},
        {QString(), false, QStringLiteral("xyz"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        accountType = c.accountType;
        includeType2 = c.includeType2;
        // Starts from an empty edit, so that the text is not added to that of the previous case.
        edit->clear();
        Type(edit, c.typed);
        // A search that finds nothing hides the list instead of showing it empty.
        EXPECT_EQ(list->isVisible(), !c.names.isEmpty());
        if (!c.names.isEmpty()) {
            EXPECT_EQ(Column(list, 1), c.names);
        }
        EXPECT_TRUE(edit->hasFocus());
    }
}

TEST_F(AccItemListTest, ChoosingWritesTheNameSelectsItAndTells)
{
    QSignalSpy chosen(list, &CAccItemListDlg::ItemChosen);
    accountType = QStringLiteral("支出");
    allRow = true;
    Type(edit, QStringLiteral("zc"));
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(Column(list, 1).value(0), QStringLiteral("全部项目"));
    EXPECT_EQ(list->CurrentRow(), 0);
    Key(edit, Qt::Key_Up);  // wraps to the last row
    // Taken while the list is still open, to be compared with the edit after Enter.
    const QString last = Column(list, 1).last();
    EXPECT_EQ(list->CurrentRow(), int(Column(list, 1).size()) - 1);
    Key(edit, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(edit->text(), last);
    // The written name is left selected, so further typing replaces it.
    EXPECT_EQ(edit->selectedText(), last);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QWidget*>(), edit);

    // "全部项目" empties the edit and still tells.
    list->ShowBelow(edit, QString(), accountType, 0, true, false);
    ClickRow(list, 0);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_FALSE(list->isVisible());
}
