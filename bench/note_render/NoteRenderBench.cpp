// A 2,000-entry list of 10 columns printed to PDF through the control, from
// an in-memory host, against the floor of drawing the same strings at the
// same places straight into a QPdfWriter. Prints the export's time over the
// floor's (the aim: at most 2).
#include "CNote.h"
#include "NdfSaver.h"
#include "SkinFont.h"

#include <BenchMain.h>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <vector>

namespace {

constexpr int kEntries = 2000;
constexpr int kColumns = 10;
constexpr int kRows = 30;
// Rounds up so a part-filled last page counts: (2000 + 29) / 30 = 67 pages, the last holding 2000
// - 66 * 30 = 20 entries.
constexpr int kPages = (kEntries + kRows - 1) / kRows;
// In tenths of a millimetre, as the floor's scale of dpi / 254 shows. The table is 10 * 190 = 1900
// wide and 60 + 30 * 50 = 1560 high, so it ends at 2000 by 1860, within a landscape A4 page of
// 2970 by 2100.
constexpr int kLeft = 100, kTop = 300, kHeader = 60, kRowHeight = 50, kColumnWidth = 190;

// The strings both benchmarks draw, so that their times differ by the work around the text and not
// by the text itself.
struct Data {
    std::vector<QString> captions;
    std::vector<QString> fields;
    std::vector<std::vector<QString>> cells;  // [entry - 1][column]
    Data()
    {
        for (int c = 0; c < kColumns; ++c) {
            captions.push_back(QStringLiteral("列%1").arg(c + 1));
            fields.push_back(QStringLiteral("@字段%1").arg(c + 1));
        }
        for (int e = 1; e <= kEntries; ++e) {
            std::vector<QString> row;
            // Columns 0, 3, 6 and 9 hold numbers with two decimals, the others text: entry 2 gives
            // 23.50 in column 3 and 货品2-1 in column 1.
            for (int c = 0; c < kColumns; ++c)
                row.push_back(c % 3 == 0 ? QString::number(e * 10.25 + c, 'f', 2) : QStringLiteral("货品%1-%2").arg(e).arg(c));
            cells.push_back(std::move(row));
        }
    }
};

// Built on the first call and shared from then on; both benchmarks call it ahead of their timed
// loops, so making the strings is not measured.
const Data& TheData()
{
    static const Data data;
    return data;
}

// The table takes its place and sizes from the same constants as the floor. Each column carries
// the field name that the GetData handler later looks up, so the names must come from TheData().
NdfDocument Template()
{
    NdfDocument doc;
    doc.page.orientation = Ndf::Orientation::Landscape;
    NdfObject table;
    table.type = Ndf::ObjectType::Table;
    table.geometry = QRect(kLeft, kTop, kColumns * kColumnWidth, kHeader + kRows * kRowHeight);
    table.headerHeight = kHeader;
    table.rowHeight = kRowHeight;
    for (int c = 0; c < kColumns; ++c)
        table.columns.append({TheData().fields[size_t(c)], TheData().captions[size_t(c)], kColumnWidth,
                              QStringLiteral("left"), {}, {}});
    doc.objects.append(table);
    return doc;
}

// 90 * 25.4 / 72 = 31.75, rounded to 32: nine points expressed in tenths of a millimetre, the unit
// the floor draws in.
QFont TextFont() { return SkinFont::Make(QStringLiteral("宋体"), -qRound(90 * 25.4 / 72.0), 400); }

void BM_FloorStraightIntoPdfWriter(benchmark::State& state)
{
    const Data& d = TheData();
    for (auto _ : state) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        // Without margins the painter's origin is the paper's corner, from which kLeft and kTop
        // are measured.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter p(&writer);
        const QFont font = TextFont();
        QFont bold = font;
        bold.setBold(true);
        const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        for (int page = 1; page <= kPages; ++page) {
            // The writer starts with its first page open; a call for page 1 would leave a blank
            // sheet in front.
            if (page > 1)
                writer.newPage();
            // Saved and restored around each page, because the painter keeps its transform across
            // newPage() and the scale would otherwise multiply. At 600 dpi it is 600 / 254, about
            // 2.36 dots a unit.
            p.save();
            p.scale(writer.logicalDpiX() / 254.0, writer.logicalDpiY() / 254.0);
            p.setFont(bold);
            for (int c = 0; c < kColumns; ++c)
                p.drawText(QRectF(kLeft + c * kColumnWidth + 5, kTop, kColumnWidth - 10, kHeader),
                           flags | Qt::AlignHCenter, d.captions[size_t(c)]);
            p.setFont(font);
            for (int r = 1; r <= kRows; ++r) {
                const int entry = (page - 1) * kRows + r;
                // Only the last page gets here: its entries start at 1981, so row 21 would be
                // entry 2001.
                if (entry > kEntries)
                    break;
                for (int c = 0; c < kColumns; ++c)
                    p.drawText(QRectF(kLeft + c * kColumnWidth + 5, kTop + kHeader + (r - 1) * kRowHeight,
                                      kColumnWidth - 10, kRowHeight),
                               flags | Qt::AlignLeft, d.cells[size_t(entry - 1)][size_t(c)]);
            }
            p.restore();
        }
        // Ending the painter completes the PDF in the buffer, so that work is timed and out has
        // its full size when read below.
        p.end();
        benchmark::DoNotOptimize(out.size());
    }
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FloorStraightIntoPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

// The template goes through a file because the control opens it by path. That, and setting up the
// note, happen before the loop, so only ExportPdf is timed.
void BM_NoteExportPdf(benchmark::State& state)
{
    const Data& d = TheData();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ndf"));
    if (!NdfSaver::ToFile(Template(), path, nullptr)) {
        state.SkipWithError("template not written");
        return;
    }
    CNote note;
    note.OpenFile(path);
    note.SetNoteCount(1);
    note.SetEntrysPerNote(kRows);
    note.EntryCount(1, kEntries);
    std::map<QString, int> column;
    for (int c = 0; c < kColumns; ++c)
        column[d.fields[size_t(c)]] = c;
    // Answers the control through the value pointer while the export runs. Entries count from 1
    // and cells from 0, hence entry - 1; an unknown field or an entry out of range leaves the
    // value as it was. The captures are references, so column and d must outlive the exports.
    QObject::connect(&note, &CNote::GetData, &note, [&](const QString& field, long, long entry, QString* value, long*) {
        const auto it = column.find(field);
        if (it != column.end() && entry >= 1 && entry <= kEntries)
            *value = d.cells[size_t(entry - 1)][size_t(it->second)];
    });
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    for (auto _ : state)
        if (!note.ExportPdf(pdf))
            state.SkipWithError("export failed");
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NoteExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The export against the floor.
void PrintFigures(const BenchMain::FiguresReporter& figures)
{
    const auto* floor = figures.Find("BM_FloorStraightIntoPdfWriter");
    const auto* note = figures.Find("BM_NoteExportPdf");
    // A run that left out either benchmark has no ratio to show.
    if (!floor || !note)
        return;
    BenchMain::FloorTable(20, "pages into a PDF").Row("note export", kPages, note->realMs, floor->realMs);
}

}  // namespace

int main(int argc, char** argv) { return BenchMain::App(argc, argv).RunAndPrint(PrintFigures); }
