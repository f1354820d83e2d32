// A 库存流水 print of 2,000 lines written by the library's stock-flow print
// writer on a generated shop, rendered to PDF through the designer's
// binding (one query per field), against the floor of the same document
// answered from an in-memory map of the same values. Prints both and their
// ratio (the aim: at most 2).
#include "BenchShop.h"
#include "CPrintNoteBinder.h"
#include "HeadlessMainServices.h"
#include "MainPrintBinding.h"
#include "PrintDesignerHost.h"

#include <CNote.h>
#include <CStocksBLL.h>
#include <SchemaCreator.h>
#include <SkinMsgBox.h>

#include <BenchMain.h>

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kLines = 2000;
const QString kKind = QStringLiteral("库存流水");

// A message would stop the run for an answer: print it and go on.
class PrintedBoxes : public IMsgBoxResponder {
public:
    unsigned Answer(const MsgBoxRequest& request) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return MsgBox::ResultOk;
    }
};

class NoHost : public PrintDesignerHost {
public:
    bool IsModified() const override { return false; }
    void SetModified(bool) override {}
    bool IsChanged() const override { return false; }
    void SetChanged(bool) override {}
    int SaveTemplate() override { return 1; }
    void RunPageSetup() override {}
    bool IsDirectPrint() const override { return false; }
    void PrintAgain() override {}
};

ShopGenerator::Size ShopSize()
{
    ShopGenerator::Size size;
    size.products = 300;
    size.partners = 100;
    size.bills = 600;
    size.linesPerBill = 5;
    return size;
}

void Prepare(CNote& note, const QString& templatePath)
{
    note.OpenFile(templatePath);
    note.SetNoteCount(1);
    note.SetEntrysPerNote(30);
    note.EntryCount(1, kLines);
}

}  // namespace

int main(int argc, char** argv)
{
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    PrintedBoxes boxes;
    MsgBoxResponder::Install(&boxes);

    const ShopGenerator::Size size = ShopSize();
    const QString file = BenchShop::File(size);
    HeadlessMainServices main;
    main.m_db.open(file);
    // The generated shop has the business tables; the print kinds and
    // their key words come as the start-up makes them.
    QTemporaryDir statsDir;
    CppSQLite3DB stats;
    stats.open(statsDir.filePath(QStringLiteral("syscfg")));
    {
        SchemaCreator creator(main.m_db, stats, QFileInfo(file).path() + QLatin1Char('/'));
        if (!creator.CreatPrintTestTable() || !creator.CreatPrintTable()) {
            std::printf("print_report: the print tables were not made\n");
            return 1;
        }
    }
    main.LoadSysSetting();
    long lastEntry = 0;
    CStocksBLL().InsertStockFlowPrintData(main.m_db, 0, QString(), QString(), QString(), QString(), lastEntry, kKind);
    if (lastEntry < kLines) {
        std::printf("print_report: the shop gave only %ld lines\n", lastEntry);
        return 1;
    }
    const QString templatePath = QStringLiteral(QV_PROGRAM_FOLDER "/BackupNoteFiles/StockFlow.ndf");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("flow.pdf"));

    MainPrintBinding binding(main);
    NoHost host;
    long calls = 0;
    QHash<QString, QString> answers;  // "field|entry" -> value, as the binding gave them
    double bound = 0;
    {
        CNote note;
        CPrintNoteBinder binder(note, binding, host, kKind);
        binder.LoadKeyWords();
        binder.Options() = PrintOptions::ForKind(kKind);
        Prepare(note, templatePath);
        QObject::connect(&note, &CNote::GetData, &note,
                         [&](const QString& field, long, long entry, QString* value, long*) {
                             ++calls;
                             answers.insert(field + QLatin1Char('|') + QString::number(entry), *value);
                         });
        bound = BenchMain::BestMs([&] {
            calls = 0;
            note.ExportPdf(pdf);
        });
    }
    double floor = 0;
    {
        CNote note;
        Prepare(note, templatePath);
        note.SetMoneyFormat(QStringLiteral("##,##0.00"));
        QObject::connect(&note, &CNote::GetData, &note, [&](const QString& field, long, long entry, QString* value, long*) {
            const auto it = answers.constFind(field + QLatin1Char('|') + QString::number(entry));
            if (it != answers.cend())
                *value = *it;
        });
        floor = BenchMain::BestMs([&] { note.ExportPdf(pdf); });
    }
    const BenchMain::FloorTable table(28, "report note into a PDF");
    table.Row("lines, data asked per field", kLines, bound, floor);
    std::printf("GetData calls: %ld\n", calls);
    return 0;
}
