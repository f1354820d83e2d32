// The stock statistics read each product's opening from its last ledger row
// before the range instead of grouping the whole history; replayed here
// against the statement that grouped it, on a shop of several years of
// random bills, over many random ranges and filters.
#include "BllTexts.h"
#include "CBaseBLL.h"
#include "CStocksBLL.h"
#include "ReportsFixture.h"

#include <QDate>

#include <cmath>
#include <random>

namespace {

// This category means no filter by category; OldSummary treats it like an empty one.
const QString kAllTypes = QStringLiteral("全部类别");

// The statement the statistics ran before, as it was: the bare columns of
// the max(SortID) row of every ledger row before the start.
QString oldSummarySql(bool joinProducts, const QString& condition)
{
    // The join drops stopped products. Both halves of the statement get the same join and
    // condition, so opening and movement cover the same rows.
    const QString join = joinProducts
                             ? QStringLiteral(" INNER JOIN Products p ON p.ProductID=s.ProductID AND p.IsDisable=0")
                             : QString();
    // A bill on the start day is movement, not opening, since the first half stops before ?1 and
    // the second begins with it. The left join keeps products without movement, whose sums are
    // then null and count as 0 in the closing figures. A product with no row before the start does
    // not appear at all. Amounts are rounded row by row before they are summed, so two rows of
    // 1.004 give 2.00 and not 2.008.
    return QStringLiteral(
               "SELECT pre.ProductID, pre.ProductName, pre.ProductCode, pre.UnitName, pre.PreCount, pre.PreAmount, "
               "mv.InCount, mv.InAmount, mv.OutCount, mv.OutAmount, "
               "pre.PreCount+ifnull(mv.InCount,0)-ifnull(mv.OutCount,0) AS LastCount, "
               "pre.PreAmount+ifnull(mv.InAmount,0)-ifnull(mv.OutAmount,0) AS LastAmount "
               "FROM (SELECT s.ProductID, s.ProductName, s.ProductCode, s.UnitName, max(s.SortID) AS PreSortID, "
               "s.LastCount AS PreCount, round(s.LastAmount,2) AS PreAmount FROM Stocks s NOT INDEXED%1 "
               "WHERE s.BillDate < ?1%2 GROUP BY s.ProductID) pre "
               "LEFT JOIN (SELECT s.ProductID, sum(s.InCount) AS InCount, sum(round(s.InAmount,2)) AS InAmount, "
               "sum(s.OutCount) AS OutCount, sum(round(s.OutAmount,2)) AS OutAmount FROM Stocks s NOT INDEXED%1 "
               "WHERE s.BillDate BETWEEN ?1 AND ?2%2 GROUP BY s.ProductID) mv ON mv.ProductID=pre.ProductID")
        .arg(join, condition);
}

// Unlike the filtered statement, this one neither rounds amounts nor joins Products, so stopped
// products stay in. The two must not be merged, or one of the comparisons would lose its meaning.
const QString kOldUnfilteredSql = QStringLiteral(
    "SELECT pre.ProductID, pre.ProductName, pre.ProductCode, pre.UnitName, pre.PreCount, "
    "pre.PreAmount, mv.InCount, mv.InAmount, mv.OutCount, mv.OutAmount, "
    "pre.PreCount+ifnull(mv.InCount,0)-ifnull(mv.OutCount,0) AS LastCount, "
    "pre.PreAmount+ifnull(mv.InAmount,0)-ifnull(mv.OutAmount,0) AS LastAmount "
    "FROM (SELECT ProductID, ProductName, ProductCode, UnitName, max(SortID) AS PreSortID, "
    "LastCount AS PreCount, LastAmount AS PreAmount FROM Stocks WHERE BillDate < ?1 "
    "GROUP BY ProductID) pre LEFT JOIN (SELECT ProductID, sum(InCount) AS InCount, "
    "sum(InAmount) AS InAmount, sum(OutCount) AS OutCount, sum(OutAmount) AS OutAmount "
    "FROM Stocks WHERE BillDate BETWEEN ?1 AND ?2 GROUP BY ProductID) mv "
    "ON mv.ProductID=pre.ProductID");

struct Case {
    QString keyword, start, end, type;
};

// One result row: its texts, and its figures apart so that the order in
// which a sum met its rows cannot tell (below 1e-7).
struct Row {
    // The first four columns are id, name, code and unit, which must match exactly.
    QStringList texts;
    std::vector<double> figures;
    // Kept beside the figures so that a product without movement is not taken for one whose
    // movement adds up to zero.
    std::vector<bool> nulls;
    bool operator==(const Row& o) const
    {
        if (texts != o.texts || nulls != o.nulls || figures.size() != o.figures.size())
            return false;
        for (size_t i = 0; i < figures.size(); ++i)
            if (std::fabs(figures[i] - o.figures[i]) > 1e-7)
                return false;
        return true;
    }
};

// Rows stay in the order of the query, and comparing two results goes by position, so the sorting
// is tested together with the figures.
std::vector<Row> Read(CppSQLite3Query q)
{
    std::vector<Row> out;
    // A query that holds no statement at all reads as an empty list.
    for (; !q.isNull() && !q.eof(); q.nextRow()) {
        Row r;
        for (int i = 0; i < q.numFields(); ++i) {
            if (i < 4) {
                r.texts << q.fieldValue(i);
                continue;
            }
            r.nulls.push_back(q.fieldIsNull(i));
            r.figures.push_back(q.getFloatField(i));
        }
        out.push_back(std::move(r));
    }
    return out;
}

// Used only for the text of a failed comparison. A null gives an empty field, which keeps it apart
// from 0.000000.
QString Describe(const std::vector<Row>& rows)
{
    QStringList lines;
    for (const Row& r : rows) {
        QStringList f = r.texts;
        for (size_t i = 0; i < r.figures.size(); ++i)
            f << (r.nulls[i] ? QString() : QString::number(r.figures[i], 'f', 6));
        lines << f.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Each test gets a freshly built shop. OldSummary puts together the earlier statement for a
// filter, and the test sets its rows beside those that CStocksBLL returns for the same filter.
class StockSummaryReplayTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal failure inside ends only BuildShop, but GoogleTest then skips the test body, so
        // no comparison runs on half a shop.
        BuildShop();
    }

    // Four years of random bills on 24 products in three categories (one a
    // child of another): purchases and sales, returns, several bills on one
    // day, a few bills deleted, then stopped products and the costing.
    void BuildShop()
    {
        // The seed is fixed, and the standard fixes the numbers this generator yields, so each run
        // builds the same shop and a failure can be repeated. An added or removed draw shifts all
        // the later ones.
        std::mt19937 rng(20240611u);
        // A plain remainder gives 0 to n-1 alike with each standard library, which the library's
        // distributions do not promise.
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        ASSERT_GT(shop.AddSupplier(QStringLiteral("茶园")), 0);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("老王")), 0);
        CBaseBLL base;
        QString err;
        ASSERT_EQ(base.InsertADBaseData(db, QStringLiteral("食品"), CBaseBLL::kProductTree, 1, err), 0);
        const int food = base.GetADBaseDataID(db, QStringLiteral("食品"), CBaseBLL::kProductTree, err);
        // This category hangs under the first by its id, so choosing the parent can bring in more
        // than one category name.
        ASSERT_EQ(base.InsertADBaseData(db, QStringLiteral("饮料"), CBaseBLL::kProductTree, food, err), 0);
        const QString types[] = {QStringLiteral("食品"), QStringLiteral("饮料"), QStringLiteral("其他类别")};
        const QString stems[] = {QStringLiteral("绿茶"), QStringLiteral("茶杯"), QStringLiteral("咖啡"),
                                 QStringLiteral("饼干")};
        for (int i = 0; i < 24; ++i) {
            const QString name = stems[i % 4] + QString::number(i);
            const QString code = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            // Every third product starts with no stock; the others start with 5+i pieces. For i =
            // 5 that is code P05 with 10 pieces at 2+5 = 7.
            const int id = shop.AddProduct(name, code, i % 3 == 0 ? 0 : 5 + i, 2 + i % 7);
            ASSERT_GT(id, 0);
            names << name;
            // The category as the product page spreads it: on the product
            // and on all its rows.
            const QString type = types[i % 3];
            for (const char* table : {"Products", "Stocks"})
                db.execDML(QStringLiteral("UPDATE %1 SET TypeName=? WHERE ProductID=?;").arg(QLatin1String(table)),
                           {type, id});
        }
        const QDate first(2021, 1, 1);
        std::vector<int> sales;
        // The 486 possible days lie three apart and reach from 2021-01-01 to 2024-12-26, so 260
        // bills are bound to share some of them.
        for (int b = 0; b < 260; ++b) {
            // Dates bunch on few days so that days carry several bills.
            const QString date = first.addDays(pick(4 * 365 / 3) * 3).toString(Qt::ISODate);
            std::vector<ShopFixture::Line> lines;
            const int n = 1 + pick(3);
            for (int l = 0; l < n; ++l) {
                const double count = 1 + pick(9);
                // Prices run from 3.00 to 11.99. One product may be drawn twice for a bill, which
                // puts two ledger rows of it on the same day.
                lines.push_back({names[pick(int(names.size()))], count, 3.0 + pick(900) / 100.0});
            }
            // About one bill in eight is a return: all its counts turn negative, and a sale also
            // takes the type 4 instead of 1.
            const bool returned = pick(8) == 0;
            if (returned)
                for (auto& line : lines)
                    line.count = -line.count;
            if (pick(2) == 0) {
                const int id = shop.Sale({QStringLiteral("老王"), date, lines, -1, 100, {},
                                          returned ? QStringLiteral("4") : QStringLiteral("1")});
                ASSERT_GT(id, 0) << shop.lastError().toStdString();
                sales.push_back(id);
            } else {
                ASSERT_GT(shop.Purchase({QStringLiteral("茶园"), date, lines}), 0) << shop.lastError().toStdString();
            }
        }
        // Takes the sales at positions 0, 7, 14 and so on to 35, so the shop needs at least 36 of
        // them; about half of the 260 bills are sales.
        for (int k = 0; k < 6; ++k)
            ASSERT_EQ(shop.DeleteSale(sales[size_t(k * 7)]), 1);
        // Stops the sixth to eighth product by id. They already have bills, so their ledger rows
        // stay and only the join can leave them out.
        db.execDML(QStringLiteral("UPDATE Products SET IsDisable=1 WHERE ProductID IN "
                                  "(SELECT ProductID FROM Products ORDER BY ProductID LIMIT 3 OFFSET 5);"));
        // The costing runs last because the deletions above change the ledger it works on.
        ASSERT_EQ(stocks.CaculateCost(db), 1);
    }

    // The old statement and its count as StockSummary made them.
    std::vector<Row> OldSummary(const Case& c, bool chart, const QString& wrap, long* count)
    {
        const QString key = BllTexts::Safe(c.keyword);
        const bool byKey = !key.isEmpty();
        const bool byType = !c.type.isEmpty() && c.type != kAllTypes;
        // The values must go in by the order of their marks: start ?1, end ?2, then the keyword if
        // there is one, then the category names.
        SqlParams params{c.start, c.end};
        if (byKey)
            params.emplace_back(BllTexts::Contains(key));
        QStringList typeNames;
        if (byType) {
            // The names come back as one text joined by quote, comma, quote. Splitting it gives
            // each name a bound value of its own.
            typeNames = stocks.GetTypeNamelst(db, c.type).split(QStringLiteral("','"));
            for (const QString& t : typeNames)
                params.emplace_back(t);
        }
        QString condition;
        // Marks 1 and 2 are the dates. With a keyword and two categories the keyword is ?3 and the
        // categories are ?4 and ?5; without a keyword the categories start at ?3.
        int mark = 3;
        if (byKey)
            condition += QStringLiteral(" AND (s.ProductName LIKE ?%1 OR s.ProductCode LIKE ?%1 OR s.SearchCode LIKE ?%1)")
                             .arg(mark++);
        if (byType) {
            QStringList marks;
            for (qsizetype i = 0; i < typeNames.size(); ++i)
                marks << QStringLiteral("?%1").arg(mark++);
            condition += QStringLiteral(" AND s.TypeName IN (%1)").arg(marks.join(QLatin1Char(',')));
            // This names the table p, which exists only when the join is there. Without a keyword
            // the join below is always made, so the two conditions have to change together.
            if (!byKey)
                condition += QStringLiteral(" AND s.TypeName=p.TypeName");
        }
        // The statistics always leave out stopped products. A chart does so only without a
        // keyword; under one it reads the ledger alone.
        const bool join = !chart || !byKey;
        QString sql = oldSummarySql(join, condition);
        sql = wrap.isEmpty() ? sql + QStringLiteral(" ORDER BY pre.ProductID") : wrap.arg(sql);
        // Counts the finished statement, including a wrapping one, with the same values as the
        // list itself.
        if (count)
            *count = db.execScalar(QStringLiteral("select count(*) from (%1)").arg(sql), params);
        return Read(db.execQuery(sql, params));
    }

    CStocksBLL stocks;
    QStringList names;
};

TEST_F(StockSummaryReplayTest, EveryRangeAndFilterGivesTheFiguresOfTheWholeHistoryGrouped)
{
    std::mt19937 rng(77u);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const QString keywords[] = {{}, QStringLiteral("茶"), QStringLiteral("P1"), QStringLiteral("咖啡3"),
                                QStringLiteral("无此货品")};
    const QString types[] = {{}, kAllTypes, QStringLiteral("食品"), QStringLiteral("饮料"), QStringLiteral("其他类别")};
    // The value order drops products with a negative closing amount, while the quantity order
    // below keeps negative counts.
    const QString byAmount = QStringLiteral("select * from (%1) t where t.LastAmount >= 0 order by t.LastAmount desc");
    const QString byCount = QStringLiteral("select * from (%1) t order by t.LastCount desc");
    const QDate first(2020, 12, 1);
    int compared = 0, nonEmpty = 0;
    for (int i = 0; i < 120; ++i) {
        // Starts reach from a month before the first bill to about a month after the last one, so
        // ranges at both ends of the history are met too.
        const QDate start = first.addDays(pick(4 * 365 + 60));
        // About one range in three is a single day, where start and end bound the same bills.
        const QDate end = start.addDays(pick(3) == 0 ? 0 : pick(400));
        const Case c{keywords[pick(5)], start.toString(Qt::ISODate), end.toString(Qt::ISODate), types[pick(5)]};
        SCOPED_TRACE(QStringLiteral("%1 %2..%3 %4").arg(c.keyword, c.start, c.end, c.type).toStdString());

        // The two start values differ, so the counts cannot agree when neither call writes one.
        long count = -1, oldCount = -2;
        const std::vector<Row> now = Read(stocks.GetStocks(db, c.keyword, c.start, c.end, count, c.type));
        const std::vector<Row> before = OldSummary(c, false, {}, &oldCount);
        EXPECT_TRUE(now == before) << Describe(now).toStdString() << "\n--- was ---\n"
                                   << Describe(before).toStdString();
        EXPECT_EQ(count, oldCount);
        nonEmpty += before.empty() ? 0 : 1;

        const std::vector<Row> amountNow = Read(stocks.GetStocksOrderByAmount(db, c.keyword, c.start, c.end, c.type));
        EXPECT_TRUE(amountNow == OldSummary(c, true, byAmount, nullptr)) << Describe(amountNow).toStdString();
        // This call takes no category, so the earlier statement gets an empty one here, whatever
        // was drawn for the case.
        const std::vector<Row> countNow = Read(stocks.GetStocksOrderByCount(db, c.keyword, c.start, c.end));
        EXPECT_TRUE(countNow == OldSummary({c.keyword, c.start, c.end, {}}, true, byCount, nullptr))
            << Describe(countNow).toStdString();

        // The overload without filters, given an empty query, is held against the unrounded
        // statement that has no join.
        const std::vector<Row> all = Read(stocks.GetStocks(db, CppSQLite3Query(), c.start, c.end));
        const std::vector<Row> allBefore =
            Read(db.execQuery(kOldUnfilteredSql + QStringLiteral(" ORDER BY pre.ProductID"), {c.start, c.end}));
        EXPECT_TRUE(all == allBefore) << Describe(all).toStdString() << "\n--- was ---\n"
                                      << Describe(allBefore).toStdString();
        ++compared;
    }
    // Together with the next check this guards against a test that passes by comparing nothing, or
    // one empty list with another.
    EXPECT_EQ(compared, 120);
    EXPECT_GT(nonEmpty, 60);  // the ranges mostly start after the first bills
}
