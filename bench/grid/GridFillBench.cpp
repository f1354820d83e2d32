// Filling a grid of 10,000 rows x 15 columns the way a list page does
// (texts, cell types, colours) against building the same QStandardItemModel,
// the floor of what a Qt model costs; and scrolling the shown grid.
#include "SpreadApi.h"

#include <BenchMain.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 15;

// Both fills pass row and column counted from 1, so they store equal texts. Columns 3, 6, 9, 12
// and 15 hold a number: row 2, column 3 gives 2 * 1.25 + 3 = "5.50"; column 1 of that row gives
// "货品2-1".
QString CellText(int r, int c)
{
    return c % 3 == 0 ? QString::number(r * 1.25 + c, 'f', 2) : QStringLiteral("货品%1-%2").arg(r).arg(c);
}

void FillSpread(CSpreadGrid& g)
{
    // Redraw stays off until the last cell is set; the matching call at the end must not be
    // skipped.
    SSSetRedraw(&g, false);
    SSSetMaxCols(&g, kCols);
    SSSetMaxRows(&g, kRows);
    SpreadCellType text;
    SSSetTypeStaticText(&g, &text, 0x49);
    // The text type goes on the whole grid first, so that the loop can override single cells with
    // the money and button types.
    SSSetCellType(&g, SpreadArg::kAll, SpreadArg::kAll, &text);
    SpreadCellType money;
    SSSetTypeCurrencyEx(&g, &money, 0x10C20000, 2, -1e15, 1e15);
    SpreadCellType button;
    SSSetTypeButton(&g, &button, 0x4000, "删除");
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            if (c % 3 == 0)
                SSSetCellType(&g, c, r, &money);
            SSSetText(&g, c, r, CellText(r, c));
        }
        // Column 15 is divisible by 3 and has just been given the money type, so the button must
        // be set after the inner loop.
        SSSetCellType(&g, kCols, r, &button);
        // These colours hold red in the lowest byte: 0xFFEBE1 is red 225, green 235, blue 255, and
        // 0x643728 is 40, 55, 100, the same as the brushes in FillStandard.
        SSSetColor(&g, SpreadArg::kAll, r, r % 2 ? 0xFFFFFF : 0xFFEBE1, 0x643728);
    }
    SSSetRedraw(&g, true);
}

void FillStandard(QStandardItemModel& m)
{
    m.setRowCount(kRows);
    m.setColumnCount(kCols);
    const QBrush white(Qt::white);
    const QBrush blue(QColor(225, 235, 255));
    const QBrush text(QColor(40, 55, 100));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            auto* item = new QStandardItem(CellText(r + 1, c + 1));
            item->setBackground(r % 2 ? white : blue);
            item->setForeground(text);
            // The model takes ownership of the item, so nothing is deleted here.
            m.setItem(r, c, item);
        }
}

void BM_FillSpreadGrid(benchmark::State& state)
{
    for (auto _ : state) {
        CSpreadGrid g;
        g.resize(900, 600);
        g.show();
        FillSpread(g);
        // Delivers the pending paint inside the timed pass, so the figure includes showing the
        // filled grid.
        QApplication::processEvents();
        benchmark::DoNotOptimize(g.model().rowCount());
    }
}
BENCHMARK(BM_FillSpreadGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FillStandardItemModel(benchmark::State& state)
{
    for (auto _ : state) {
        QStandardItemModel m;
        FillStandard(m);
        benchmark::DoNotOptimize(m.rowCount());
    }
}
BENCHMARK(BM_FillStandardItemModel)->Unit(benchmark::kMillisecond)->Iterations(5);

// One page down and a repaint, over a full grid.
void BM_ScrollFilledGrid(benchmark::State& state)
{
    CSpreadGrid g;
    g.resize(900, 600);
    g.show();
    FillSpread(g);
    QApplication::processEvents();
    QScrollBar* bar = g.view().findChildren<QScrollBar*>().value(0);
    int value = 0;
    for (auto _ : state) {
        // Runs 25, 50 up to 8975, then back to 0, so the active row stays between 1 and 8976,
        // inside the 10,000 filled rows.
        value = (value + 25) % 9000;
        SSSetActiveCell(&g, 1, value + 1);
        g.view().repaint();
        benchmark::DoNotOptimize(bar);
    }
}
BENCHMARK(BM_ScrollFilledGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    app.RunBenchmarks();
    // The figures of one run side by side.
    QElapsedTimer t;
    t.start();
    {
        // This grid is never shown, so unlike BM_FillSpreadGrid the figure holds no painting. The
        // block ends before the clock is read, which counts the destruction too, as it does for
        // the model below.
        CSpreadGrid g;
        FillSpread(g);
    }
    const qint64 grid = t.restart();
    {
        QStandardItemModel m;
        FillStandard(m);
    }
    const qint64 floor = t.elapsed();
    const BenchMain::FloorTable table(36, "grid fill against QStandardItemModel");
    table.Row("fill, " + std::to_string(kCols) + " columns", kRows, double(grid), double(floor));
    return 0;
}
