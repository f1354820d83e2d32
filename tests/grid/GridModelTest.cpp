/*
 * Drives GridModel directly, with no view, and checks what its calls leave behind: attributes,
 * numeric texts, merges, spans, sorting, borders, editing rights and change notices. Most tests
 * size a model or take a SmallGrid, set cell types or headers, write texts, then read the result
 * back. A numeric text has two forms, the rounded one from text() and the formatted one from
 * displayText(), and GridNumber gives the reference for the first. Notices for changed areas are
 * held back until flushChanges() or a turn of the event loop, so tests that count them clear the
 * setup's notices first. Cells are addressed row first, from 0, with headers included in the
 * count.
 */
#include "GridModel.h"
#include "GridNumber.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets the fields in which the numeric cases differ. The decimal and separator characters keep
// GridCellType's defaults, so a test that wants a decimal comma changes them on the returned copy.
GridCellType Numeric(CellKind kind, int decimals, bool separator, const QString& sign = {},
                     const QString& format = {})
{
    GridCellType t;
    t.kind = kind;
    t.decimals = decimals;
    t.separator = separator;
    t.currencySign = sign;
    t.format = format;
    return t;
}

// A model of 5 x 4 with one header row and one header column.
struct SmallGrid {
    GridModel m;
    // With the headers at index 0, the data cells are rows 1 to 4 and columns 1 to 3. Tests use
    // (0, c) and (r, 0) for header cells and (4, 3) for the last data cell.
    SmallGrid()
    {
        m.setColumnCount(4);
        m.setRowCount(5);
        m.setFrozenRows(1);
        m.setFrozenColumns(1);
    }
};

}  // namespace

TEST(GridModel, PassesTheItemModelTesterThroughShapeChangesAndSorting)
{
    GridModel m;
    // Attached while the model is still empty, so it watches each insert, removal and layout
    // change that follows. In Fatal mode a broken signal or index ends the test program at once.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setColumnCount(3);
    m.setRowCount(10);
    m.setFrozenRows(1);
    // Column 1 runs from 9 down to 1, so the ascending sort below has to move rows.
    for (int r = 1; r < 10; ++r)
        m.setText(r, 1, QString::number(10 - r));
    // Ten rows become twelve, then eleven. The sort then covers rows 1 to 10, which include the
    // two blank rows just inserted, now at 2 and 3.
    m.insertRowsAt(3, 2);
    m.removeRowsAt(1, 1);
    m.sortRows(1, true, 1, m.rowCount() - 1);
    m.setColumnCount(2);
    m.setRowCount(4);
    // A notice still held back goes out here, after the shrink, while the tester can check that
    // its indexes fit the smaller grid.
    m.flushChanges();
    EXPECT_EQ(m.rowCount(), 4);
}

// Colours one cell through ever wider areas. The later call wins even where the area set earlier
// is narrower, so the order of the calls decides and not how specific they are.
TEST(GridModel, TheLastSettingOfAnAttributeWinsAndHeadersStayOutOfAll)
{
    SmallGrid g;
    GridModel& m = g.m;
    m.setBackColor(GridArea::cell(2, 2), 0x0000FF);
    m.setBackColor(GridArea::column(2), 0x00FF00);  // clears the cell's own
    EXPECT_EQ(m.backColor(2, 2).value(), 0x00FF00u);
    m.setBackColor(GridArea::row(2), 0xFF0000);
    EXPECT_EQ(m.backColor(2, 2).value(), 0xFF0000u);
    // Row 3 was not touched by the row setting, so the column's colour still shows there.
    EXPECT_EQ(m.backColor(3, 2).value(), 0x00FF00u);
    m.setBackColor(GridArea::all(), 0x123456);
    EXPECT_EQ(m.backColor(2, 2).value(), 0x123456u);
    EXPECT_EQ(m.backColor(4, 3).value(), 0x123456u);
    // Header cells are never part of "all".
    EXPECT_FALSE(m.backColor(0, 2).has_value());
    // The colour is an optional, so "not set" differs from black, which is 0. Both header cells
    // lie in a column or row coloured earlier and still report nothing.
    EXPECT_FALSE(m.backColor(2, 0).has_value());
    // Rows added later take the column's and the grid's settings.
    m.setRowCount(7);
    EXPECT_EQ(m.backColor(6, 1).value(), 0x123456u);
}

// Runs each input through setText and compares both forms. The stored text holds plain digits with
// the type's decimals; separators, currency sign, percent sign and format pattern appear in the
// shown text alone.
TEST(GridModel, NumericCellsStoreTheValueAndShowItFormatted)
{
    struct Case {
        GridCellType type;
        QString input;
        QString stored;
        QString shown;
    };
    // A percent cell stores the fraction with two more decimals than it shows: 0.2534 is shown as
    // 25.34%. The currency sign stands after the minus, as in -￥7.50. A format pattern brings its
    // own sign and separators, although the type's separator flag is off. Text that is no number
    // leaves the cell empty.
    const Case cases[] = {
        {Numeric(CellKind::Number, 2, false), "1234.5", "1234.50", "1234.50"},
        {Numeric(CellKind::Number, 2, true), "1234.5", "1234.50", "1,234.50"},
        {Numeric(CellKind::Number, 0, true), "-1234567.5", "-1234568", "-1,234,568"},
        {Numeric(CellKind::Currency, 2, true), "1,234.5", "1234.50", "1,234.50"},
        {Numeric(CellKind::Currency, 2, true, "￥"), "-7.5", "-7.50", "-￥7.50"},
        {Numeric(CellKind::Currency, 2, false), "￥1234.567", "1234.57", "1234.57"},
        {Numeric(CellKind::Percent, 2, false), "0.2534", "0.2534", "25.34%"},
        {Numeric(CellKind::Number, 2, false, {}, "￥##,##0.00"), "12345.6", "12345.60", "￥12,345.60"},
        {Numeric(CellKind::Number, 2, false), "abc", "", ""},
        {Numeric(CellKind::Number, 2, false), "", "", ""},
        // Half away from zero, also for values stored just below the half.
        {Numeric(CellKind::Number, 2, false), "2.675", "2.68", "2.68"},
        {Numeric(CellKind::Number, 2, false), "-2.675", "-2.68", "-2.68"},
    };
    for (const Case& c : cases) {
        SmallGrid g;
        // The type goes in before the text, because setText parses and rounds by the type the cell
        // has at that moment. A fresh grid for each case keeps one case's type and text out of the
        // next.
        g.m.setCellType(GridArea::cell(1, 1), c.type);
        g.m.setText(1, 1, c.input);
        EXPECT_EQ(g.m.text(1, 1), c.stored) << c.input.toStdString();
        EXPECT_EQ(g.m.displayText(1, 1), c.shown) << c.input.toStdString();
    }
}

// Texts that look stored already (or nearly) come out as the parse and the
// rounding make them: leading zeros, a negative zero, other decimals, marks
// of the type and numbers too long for a double to carry unchanged.
TEST(GridModel, TextsAlmostInStoredFormAreStoredAsTheRoundingMakesThem)
{
    // Here the point groups thousands, so "1.50" loses its point and reads as 150, stored as
    // "150.00". A shortcut that took the text as already stored would keep 1.50.
    GridCellType comma = Numeric(CellKind::Number, 2, false);
    comma.decimalChar = u',';
    comma.separatorChar = u'.';
    struct Case {
        GridCellType type;
        QString input;
        QString stored;
    };
    // The odd rows guard against accepting a text by its looks. With "1" as the currency sign,
    // "15.00" loses its first digit and becomes 5.00. A percent type with 2 decimals needs four,
    // so 0.25 becomes 0.2500. A zero drops its minus, and with 0 decimals the point goes too.
    const Case cases[] = {
        {Numeric(CellKind::Currency, 2, true), "12.30", "12.30"},
        {Numeric(CellKind::Currency, 2, true), "-12.30", "-12.30"},
        {Numeric(CellKind::Currency, 2, true), "007.50", "7.50"},
        {Numeric(CellKind::Currency, 2, true), "-0.00", "0.00"},
        {Numeric(CellKind::Currency, 2, true), "0.00", "0.00"},
        {Numeric(CellKind::Currency, 2, true), "12.3", "12.30"},
        {Numeric(CellKind::Currency, 2, true), "12.305", "12.31"},
        {Numeric(CellKind::Currency, 2, true), ".50", "0.50"},
        {Numeric(CellKind::Currency, 2, true), "5.", "5.00"},
        {Numeric(CellKind::Currency, 2, true), "5", "5.00"},
        {Numeric(CellKind::Currency, 2, true), "-0.0", "0.00"},
        {Numeric(CellKind::Currency, 2, true), " 5.00", "5.00"},
        {Numeric(CellKind::Number, 0, false), "-0", "0"},
        {Numeric(CellKind::Number, 0, false), "42", "42"},
        {Numeric(CellKind::Number, 0, false), "42.0", "42"},
        {Numeric(CellKind::Number, 0, false), "42.", "42"},
        {Numeric(CellKind::Percent, 2, false), "0.25", "0.2500"},
        {Numeric(CellKind::Percent, 2, false), "0.2534", "0.2534"},
        {Numeric(CellKind::Currency, 2, false, "1"), "15.00", "5.00"},
        {comma, "1.50", "150.00"},
        {Numeric(CellKind::Currency, 2, false), "99999999999.99", "99999999999.99"},
    };
    for (const Case& c : cases) {
        SmallGrid g;
        g.m.setCellType(GridArea::cell(1, 1), c.type);
        g.m.setText(1, 1, c.input);
        EXPECT_EQ(g.m.text(1, 1), c.stored) << c.input.toStdString();
    }
    // Beyond what a double carries digit for digit the rounding decides.
    const GridCellType money = Numeric(CellKind::Currency, 2, false);
    // These inputs have 15 and 19 digits. The expected text is computed by Parse and Stored
    // instead of being written out, so the check is that setText agrees with them, not that the
    // digits survive. Parse must return a value here, since the optional is dereferenced.
    for (const QString& input : {QStringLiteral("1234567890123.45"), QStringLiteral("99999999999999999.99")}) {
        SmallGrid g;
        g.m.setCellType(GridArea::cell(1, 1), money);
        g.m.setText(1, 1, input);
        EXPECT_EQ(g.m.text(1, 1), GridNumber::Stored(*GridNumber::Parse(input, money), money)) << input.toStdString();
    }
}

// Normalize has to give the same text as Parse followed by Stored, whichever way it gets there.
// Each text is tried with each type, so a text that is in stored form for one type is tested as a
// near miss for the others.
TEST(GridModel, ATextAlreadyInItsStoredFormIsStoredAsTheParseAndRoundWouldStoreIt)
{
    // Texts at the edge of the stored form: a negative zero, leading zeros,
    // too few or too many decimals, a sign, blanks, separators, and values
    // with 14, 15 and 16 digits, where the rounding's nudge starts to show.
    const char* const texts[] = {
        "0.00",   "-0.00",  "-0.01",  "007.50", "0.5",     "1.500",  "+1.00",   " 1.00",  "1,234.00", "1.",
        ".50",    "-",      "",       "12",     "-12",     "0",      "-0",      "00",     "1e3",     "1.0e2",
        "2.67",   "-2.68",  "123456789012.34",  "999999999999.99",   "1234567890123.45",   "12345678901234.56",
        "3000000000000.00", "-3000000000000.00", "99999999999999",   "999999999999999",    "12345678901234567",
        "0.12345678",       "1.23456789",       "-0.00000001",       "0.00000000",          "5.00000000"};
    GridCellType commaPoint = Numeric(CellKind::Number, 2, false);
    commaPoint.decimalChar = u',';
    commaPoint.separatorChar = u'.';
    // Among the types are 0, 8 and -1 decimals, a decimal comma, and a currency whose sign is the
    // digit "0", which can clash with the leading zero of a text such as "0.5".
    const GridCellType types[] = {Numeric(CellKind::Number, 2, false),
                                  Numeric(CellKind::Number, 0, true),
                                  Numeric(CellKind::Number, 8, false),
                                  Numeric(CellKind::Currency, 2, true, QStringLiteral("￥")),
                                  Numeric(CellKind::Currency, 2, false, QStringLiteral("0")),
                                  Numeric(CellKind::Percent, 2, false),
                                  Numeric(CellKind::Number, -1, false),
                                  commaPoint};
    for (const GridCellType& type : types) {
        for (const char* text : texts) {
            const QString t = QString::fromLatin1(text);
            const std::optional<double> value = GridNumber::Parse(t, type);
            // A text that does not parse is expected to become an empty one. Qt compares a null
            // and an empty QString as equal, so this check does not tell the two apart.
            const QString expected = value ? GridNumber::Stored(*value, type) : QString();
            EXPECT_EQ(GridNumber::Normalize(t, type), expected)
                << text << " decimals " << type.decimals << " kind " << int(type.kind);
        }
    }
    // The same for the texts the lists write: every value formatted with
    // the cell's decimals.
    const GridCellType two = Numeric(CellKind::Number, 2, false);
    // Gives 4001 steps with four values each. The factors move from half cents between -10 and 10
    // up to about 1.4e13, which is 16 digits with two decimals, so small, tied and very large
    // amounts are covered on both sides of zero.
    for (int i = -2000; i <= 2000; ++i) {
        for (const double value : {i * 0.005, i * 1.0005, i * 123456.789, i * 7.0e9 + 0.125}) {
            const QString t = QString::asprintf("%.2f", value);
            EXPECT_EQ(GridNumber::Normalize(t, two), GridNumber::Stored(*GridNumber::Parse(t, two), two))
                << t.toStdString();
        }
    }
}

// Checks merges derived from equal texts. A GridSpan reads row, column, number of rows, number of
// columns.
TEST(GridModel, RowMergesJoinEqualNeighboursAndColumnMergesStayInsideTheBlockOnTheLeft)
{
    GridModel m;
    m.setColumnCount(6);
    m.setRowCount(6);
    m.setFrozenRows(1);
    const QStringList header = {"行号", "品名", "操作", "操作", "操作", "备注"};
    for (int c = 0; c < 6; ++c)
        m.setText(0, c, header[c]);
    m.setRowMerge(0, 2);
    // Column 1 merges freely, column 2 only inside column 1's blocks.
    const QStringList c1 = {"甲", "甲", "乙", "乙", "乙"};
    // Column 1 has blocks at rows 1 to 2 and 3 to 5. The x run covers rows 1 to 3 and is cut at
    // the block edge after row 2, while the y run at rows 4 and 5 lies within the second block and
    // merges whole.
    const QStringList c2 = {"x", "x", "x", "y", "y"};
    for (int r = 1; r < 6; ++r) {
        m.setText(r, 1, c1[r - 1]);
        m.setText(r, 2, c2[r - 1]);
    }
    m.setColumnMerge(1, 2);
    m.setColumnMerge(2, 2);
    const std::vector<GridSpan> spans = m.spans();
    // Compares complete spans, so a run that is one row too long or too short does not count as
    // found.
    auto has = [&](GridSpan s) { return std::find(spans.begin(), spans.end(), s) != spans.end(); };
    EXPECT_TRUE(has({0, 2, 1, 3}));  // 操作 over three columns
    EXPECT_TRUE(has({1, 1, 2, 1}));
    EXPECT_TRUE(has({3, 1, 3, 1}));
    EXPECT_TRUE(has({1, 2, 2, 1}));   // x x inside 甲 甲
    EXPECT_FALSE(has({1, 2, 3, 1}));  // the third x belongs to 乙
    EXPECT_TRUE(has({4, 2, 2, 1}));
    // A hidden column inside a run is carried, the run is not broken.
    m.setColumnWidth(3, 0);
    // The lambda searches the vector copied before the column was hidden, so the spans are fetched
    // again and searched directly.
    const auto after = m.spans();
    EXPECT_NE(std::find(after.begin(), after.end(), GridSpan{0, 2, 1, 3}), after.end());
}

TEST(GridModel, SpansFollowInsertedRowsAndANewSpanReplacesTheOnesItOverlaps)
{
    SmallGrid g;
    // Covers row 2, columns 1 and 2. Two rows inserted above move it to row 4, and asking at
    // column 2 returns the whole span with its origin at column 1.
    g.m.addSpan({2, 1, 1, 2});
    g.m.insertRowsAt(1, 2);
    EXPECT_EQ(g.m.spanAt(4, 2), (GridSpan{4, 1, 1, 2}));
    // Covers rows 3 and 4, columns 2 and 3, and meets the old span at (4, 2). The old one is
    // dropped whole, not trimmed, so (4, 1) reports itself as a single cell.
    g.m.addSpan({3, 2, 2, 2});
    EXPECT_EQ(g.m.spanAt(4, 1), (GridSpan{4, 1, 1, 1}));
    EXPECT_EQ(g.m.spanAt(4, 3), (GridSpan{3, 2, 2, 2}));
}

TEST(GridModel, SortKeepsEmptyRowsLastAndComparesNumbersByValue)
{
    GridModel m;
    m.setColumnCount(3);
    m.setRowCount(7);
    m.setFrozenRows(1);
    // Compared as text, "100.00" would come before "9.00"; the order 9, 10, 100 shows that the
    // values are compared.
    m.setCellType(GridArea::column(2), Numeric(CellKind::Number, 2, false));
    const QStringList names = {"王五", "", "李四", "张三"};
    const QStringList amounts = {"10", "", "9", "100"};
    for (int i = 0; i < 4; ++i) {
        m.setText(i + 1, 1, names[i]);
        m.setText(i + 1, 2, amounts[i]);
    }
    // Rows 2, 5 and 6 are blank, so the three filled rows must end up in 1 to 3. The range starts
    // at 1 to leave the header row in place.
    m.sortRows(2, true, 1, 6);
    EXPECT_EQ(m.text(1, 2), "9.00");
    EXPECT_EQ(m.text(2, 2), "10.00");
    EXPECT_EQ(m.text(3, 2), "100.00");
    EXPECT_EQ(m.text(4, 2), "");
    // By character code 张三 would come first, so this order shows that the names are collated.
    m.sortRows(1, true, 1, 6);  // pinyin order: li, wang, zhang
    EXPECT_EQ(m.text(1, 1), "李四");
    EXPECT_EQ(m.text(2, 1), "王五");
    EXPECT_EQ(m.text(3, 1), "张三");
    // Descending order reverses the filled rows but leaves the blank ones at the end.
    m.sortRows(1, false, 1, 6);
    EXPECT_EQ(m.text(1, 1), "张三");
    EXPECT_EQ(m.text(4, 1), "");
}

TEST(GridModel, ABurstOfWritesGivesOneChangeNotice)
{
    GridModel m;
    m.setColumnCount(10);
    m.setRowCount(500);
    // Delivers the notices left over from sizing the model, so that the spies below start from
    // zero.
    QCoreApplication::processEvents();
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy texts(&m, &GridModel::cellTextChanged);
    for (int r = 0; r < 500; ++r)
        for (int c = 0; c < 10; ++c)
            m.setText(r, c, QStringLiteral("x"));
    // No event has been processed since the writes, so the notice is still pending. After the next
    // turn a single one spans the whole written area, from (0, 0) to (499, 9).
    EXPECT_EQ(changed.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), m.index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), m.index(499, 9));
    EXPECT_EQ(texts.count(), 5000);  // the per-cell notice stays immediate
}

TEST(GridModel, BordersKeepTheSidesNotNamed)
{
    SmallGrid g;
    // The mask has one bit per side: 2 sets side[1], 4 sets side[2] and 8 sets side[3]. The later
    // calls replace the sides they name, so side[2] keeps the value from this first call.
    g.m.setBorder(GridArea::cell(2, 2), 4 | 8, {1, 0xBEBEBE});
    g.m.setBorder(GridArea::cell(2, 2), 2, {6, 0xFFFFFF});
    g.m.setBorder(GridArea::cell(2, 2), 8, {1, 0xB2B2B2});
    const GridBorders b = g.m.borders(2, 2);
    EXPECT_EQ(b.side[0], (GridBorderSide{0, 0}));
    EXPECT_EQ(b.side[1], (GridBorderSide{6, 0xFFFFFF}));
    EXPECT_EQ(b.side[2], (GridBorderSide{1, 0xBEBEBE}));
    EXPECT_EQ(b.side[3], (GridBorderSide{1, 0xB2B2B2}));
    // The cell to the right reports no border of its own, although it touches the one just set.
    EXPECT_EQ(g.m.borders(2, 3), GridBorders{});
}

TEST(GridModel, LockedHeaderAndReadOnlyCellsAreNotEditable)
{
    SmallGrid g;
    GridCellType edit;
    edit.kind = CellKind::Edit;
    g.m.setCellType(GridArea::all(), edit);
    EXPECT_TRUE(g.m.isEditable(2, 2));
    EXPECT_FALSE(g.m.isEditable(0, 2));
    EXPECT_FALSE(g.m.isEditable(2, 0));
    // Locks row 2 from column 1 to column 3; row 3 stays editable until the whole model is made
    // read-only, which overrides the cell's own state.
    g.m.setLocked(GridArea::block(2, 1, 2, 3), true);
    EXPECT_FALSE(g.m.isEditable(2, 2));
    EXPECT_TRUE(g.m.isEditable(3, 2));
    g.m.setReadOnly(true);
    EXPECT_FALSE(g.m.isEditable(3, 2));
}

TEST(GridModel, ABlockTakenInIsWrittenAsSetTextWouldWithOneNoticeAndNoneBeyondTheGrid)
{
    SmallGrid g;
    GridModel& m = g.m;
    m.setCellType(GridArea::column(3), Numeric(CellKind::Number, 2, true));
    m.setText(3, 1, QStringLiteral("old"));
    // Sends the notice for the setup before the spy exists, so that the count below belongs to the
    // block alone.
    m.flushChanges();
    const char* const texts[][3] = {{"甲", "1.5", "x"}, {"乙", "abc", "y"}, {"", "", ""}};
    GridTextBlock block(3);
    for (const auto& row : texts) {
        const int r = block.addRow();
        for (int c = 0; c < 3; ++c)
            block.at(r, c) = QString::fromUtf8(row[c]);
    }
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    // From row 2, column 2: the third block column falls beyond the grid.
    m.takeTexts(block, 0, block.rows(), 2, 2);
    // The block's three rows land on rows 2 to 4 and its first two columns on columns 2 and 3.
    // Column 4 does not exist, so the x and y texts go nowhere.
    m.flushChanges();
    EXPECT_EQ(m.text(2, 2), QStringLiteral("甲"));
    EXPECT_EQ(m.text(2, 3), QStringLiteral("1.50"));  // the stored form, as setText gives it
    EXPECT_EQ(m.text(3, 3), QString());               // no number, as setText leaves it
    EXPECT_EQ(m.text(4, 2), QString());
    EXPECT_EQ(m.text(3, 1), QStringLiteral("old"));   // outside the block
    EXPECT_EQ(changed.count(), 1);
    // The texts were moved, not copied: the block keeps empty ones.
    EXPECT_TRUE(block.at(0, 0).isNull());

    // A listener to single cells hears each text that changed.
    GridTextBlock again(1);
    // Row 2 already holds 甲 and is written with the same text, so it gives no notice. Row 3
    // changes from 乙 to 丙 and gives the single one, with row and column as arguments. No flush is
    // needed for this signal.
    again.at(again.addRow(), 0) = QStringLiteral("甲");
    again.at(again.addRow(), 0) = QStringLiteral("丙");
    QSignalSpy cells(&m, &GridModel::cellTextChanged);
    m.takeTexts(again, 0, again.rows(), 2, 2);
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells[0], (QVariantList{3, 2}));
}
