/*
 * Exercises the lookups around printing on a seeded database: the key words of a document kind,
 * the mark that splits kinds into edited and initial ones, sample rows, the search history and the
 * staging table for imported bills. Each test gets a new database, so numbers such as 35 key words
 * are those of the seed. Three tests end by dropping a table, which shows what a failing statement
 * returns and must come last because the table is gone afterwards.
 */
#include "SysDataFixture.h"

namespace {

using PrintKindsTest = SysDataTest;

TEST_F(PrintKindsTest, KeyWordsOfAKindInOrder)
{
    // Starts at a value no count can have, so the check below proves that the call wrote it.
    int count = -1;
    QString err;
    QStringList codes;
    for (CppSQLite3Query q = bll.AddKeyWords(db, QStringLiteral("销售单"), count, err); !q.eof(); q.nextRow())
        codes.append(q.fieldValue(QStringLiteral("FCode")));
    EXPECT_EQ(count, 35);
    ASSERT_EQ(codes.size(), 35);
    EXPECT_EQ(codes.mid(0, 5), (QStringList{"RowNo", "StoreName", "StoreAddr", "StoreLink", "DisCountRate"}));
    EXPECT_EQ(codes.mid(33), (QStringList{"Amount", "BillAmountRMB"}));

    count = -1;
    CppSQLite3Query none = bll.AddKeyWords(db, QStringLiteral("没有的单据"), count, err);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(none.eof());
    EXPECT_TRUE(err.isEmpty());

    db.execDML(QStringLiteral("drop table NoteCitation"));
    // A failing query leaves count at the preset 7, while an unknown kind sets it to 0. Both
    // return an empty query, so only err tells a failure from a kind without key words.
    count = 7;
    CppSQLite3Query failed = bll.AddKeyWords(db, QStringLiteral("销售单"), count, err);
    EXPECT_TRUE(failed.eof());
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(err.contains(QStringLiteral("NoteCitation")));
}

TEST_F(PrintKindsTest, EditedMarkSplitsTheChooser)
{
    // An unknown kind gives -1 and a changed one gives 1.
    EXPECT_EQ(bll.UpdateNote(db, QStringLiteral("没有的单据"), 1), -1);
    EXPECT_EQ(bll.UpdateNote(db, QStringLiteral("进货单"), 1), 1);
    db.execDML(QStringLiteral("update NoteType set FInUse=0 where FNoteTypeName='货品库存'"));

    QStringList edited;
    for (CppSQLite3Query q = bll.GetNoteInfo(db, 1); !q.eof(); q.nextRow())
        edited.append(q.fieldValue(QStringLiteral("FNoteTypeName")));
    EXPECT_EQ(edited, QStringList{"进货单"});
    int initial = 0;
    QString first;
    // The comma steps the row and the counter together; first keeps the name of the top row, which
    // pins the order.
    for (CppSQLite3Query q = bll.GetNoteInfo(db, 0); !q.eof(); q.nextRow(), ++initial)
        if (first.isEmpty())
            first = q.fieldValue(QStringLiteral("FNoteTypeName"));
    EXPECT_EQ(initial, 19);
    EXPECT_EQ(first, QStringLiteral("销售单"));
}

TEST_F(PrintKindsTest, SampleRowsAreCountedPerKind)
{
    const struct {
        const char* kind;
        int rows;
    } cases[] = {
        {"应收欠款", 10},
        {"销售单", 21},
        {"没有的单据", 0},
        // The kind is a value, never part of the statement.
        {"应收欠款' or '1'='1", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bll.CountPrintTestData(db, QString::fromUtf8(c.kind)), c.rows) << c.kind;

    db.execDML(QStringLiteral("drop table SysPrintTestData"));
    // A failed count also reads as 0, so this result alone does not prove that the table exists.
    EXPECT_EQ(bll.CountPrintTestData(db, QStringLiteral("销售单")), 0);
}

TEST_F(PrintKindsTest, SearchHistoryCountsAndRanks)
{
    // Keyword i is saved i times, so its hits equal its number: 红茶01 once, 红茶15 fifteen times. The
    // padding to two digits keeps the names equally long.
    for (int i = 1; i <= 15; ++i)
        for (int hit = 0; hit < i; ++hit)
            bll.SaveSearchHistory(db, QStringLiteral("红茶%1").arg(i, 2, 10, QLatin1Char('0')));
    bll.SaveSearchHistory(db, QStringLiteral("绿茶"));
    EXPECT_EQ(bll.SaveSearchHistory(db, QStringLiteral("  ")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from SearchHistory")), 16);

    int count = 0;
    QStringList top;
    for (CppSQLite3Query q = bll.GetTop10SearchHistory(db, QStringLiteral("红茶"), count); !q.eof(); q.nextRow())
        top.append(q.fieldValue(QStringLiteral("Keyword")));
    // count reports all 15 matches although the query stops at ten rows. Ranked by hits, these run
    // from 红茶15 down to 红茶06.
    EXPECT_EQ(count, 15);
    ASSERT_EQ(top.size(), 10);
    EXPECT_EQ(top.first(), QStringLiteral("红茶15"));
    EXPECT_EQ(top.last(), QStringLiteral("红茶06"));
    EXPECT_EQ(Count(QStringLiteral("select Hits from SearchHistory where Keyword='红茶02'")), 2);

    // The text is kept in its safe form, so a quote can neither break the
    // statement nor match everything.
    bll.SaveSearchHistory(db, QStringLiteral("it's"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from SearchHistory where Keyword='it*s'")), 1);
    (void)bll.GetTop10SearchHistory(db, QStringLiteral("%"), count);
    // As a wildcard the percent sign would have matched all 17 rows saved so far.
    EXPECT_EQ(count, 0);

    db.execDML(QStringLiteral("drop table SearchHistory"));
    EXPECT_EQ(bll.SaveSearchHistory(db, QStringLiteral("x")), 0);
    EXPECT_TRUE(bll.GetTop10SearchHistory(db, QStringLiteral("x"), count).eof());
    // Neither failing call throws; the two messages come from the save and the search on the
    // dropped table.
    EXPECT_EQ(notifier.messages.size(), 2);
}

TEST_F(PrintKindsTest, StagingKeepsImportedTextsUntilCleared)
{
    // Count and price are kept as texts. As numbers, 1.50 would lose its last zero and 0012 its
    // leading ones.
    EXPECT_EQ(bll.InsertBillDataTemp(db, QStringLiteral("A-01"), QStringLiteral("红茶"), QStringLiteral("1.50"),
                                     QStringLiteral("0012")),
              1);
    EXPECT_EQ(bll.InsertBillDataTemp(db, QStringLiteral("A-02"), QStringLiteral("绿茶"), QStringLiteral("2"),
                                     QStringLiteral("3.0")),
              1);
    CppSQLite3Query q = bll.GetBillDataTemp(db);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldValue(QStringLiteral("ProdCount")), QStringLiteral("1.50"));
    EXPECT_EQ(q.fieldValue(QStringLiteral("ProdPrice")), QStringLiteral("0012"));
    // Ends the open read before the rows under it are deleted.
    q.finalize();
    EXPECT_EQ(bll.ClearBillDataTemp(db), 2);
    EXPECT_TRUE(bll.GetBillDataTemp(db).eof());
}

}  // namespace
