/*
 * Gives the tests a known bill, predictable field answers and PDF files they can read back. A test
 * saves BillTemplate with Write and opens the path in a CNote; a Recorder connected to that
 * control logs its signals and fills GetData through Answer. The printer catalogue and the dialogs
 * steer output into PDF files, which PdfPages, PdfText and PdfRawText then read. The recorder sees
 * only signals sent after it is connected, so it has to exist before the action under test.
 */
#include "NoteTestKit.h"

#include "NdfSaver.h"

#include <QDir>
#include <QPrinter>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace NoteTestKit {

namespace {
NdfObject Make(Ndf::ObjectType type, QRect geometry)
{
    NdfObject o;
    o.type = type;
    o.geometry = geometry;
    return o;
}
}  // namespace

// The table's height is fixed at 60 + 18 * 50 = 960, so it ends at 1360, above the total at 1400.
// It does not follow rowHeight: the 900 left under the header hold 18 rows of 50 but only 9 of
// 100.
NdfDocument BillTemplate(int rowHeight)
{
    NdfDocument doc;
    doc.page.top = 150;
    doc.page.bottom = 150;
    doc.headerFooter.footer = QStringLiteral("第{page}页/共{pages}页");
    NdfObject title = Make(Ndf::ObjectType::FixedText, QRect(700, 150, 700, 100));
    title.text = QStringLiteral("销售单");
    title.fontSize = 160;
    title.align = QStringLiteral("center");
    doc.objects.append(title);
    NdfObject code = Make(Ndf::ObjectType::FieldText, QRect(100, 280, 900, 60));
    code.field = QStringLiteral("@单据编号");
    doc.objects.append(code);
    NdfObject table = Make(Ndf::ObjectType::Table, QRect(100, 400, 1800, 60 + 18 * 50));
    table.layer = 2;
    table.headerHeight = 60;
    table.rowHeight = rowHeight;
    // The widths 200 + 1000 + 600 fill the table's 1800 exactly.
    table.columns = {{QStringLiteral("@行号"), QStringLiteral("行号"), 200, QStringLiteral("center"), {}, {}},
                     {QStringLiteral("@品名规格"), QStringLiteral("品名规格"), 1000, QStringLiteral("left"), {}, {}},
                     {QStringLiteral("@金额"), QStringLiteral("金额"), 600, QStringLiteral("right"),
                      QStringLiteral("money"), {}}};
    doc.objects.append(table);
    NdfObject total = Make(Ndf::ObjectType::FieldText, QRect(1200, 1400, 700, 60));
    total.field = QStringLiteral("@金额合计");
    total.format = QStringLiteral("money");
    total.pages = Ndf::PageSet::Last;
    doc.objects.append(total);
    return doc;
}

// Returns the path inside dir, or an empty string when saving fails.
QString Write(const NdfDocument& doc, const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QString why;
    if (!NdfSaver::ToFile(doc, path, &why))
        return QString();
    return path;
}

// For note 1, entry 3 the columns give "3", "货品N1E03" and "3234.5". A field not listed here gives
// the note and the length of its name without the @, so @单据编号 reads "NO1-4".
QString Answer(const QString& field, long note, long entry)
{
    if (field == QStringLiteral("@行号"))
        return QString::number(entry);
    if (field == QStringLiteral("@品名规格"))
        return QStringLiteral("货品N%1E%2").arg(note).arg(entry, 2, 10, QLatin1Char('0'));
    if (field == QStringLiteral("@金额"))
        // Built by hand: "%1234.5" would read as the placeholder %12.
        return QString::number(entry) + QStringLiteral("234.5");
    if (field == QStringLiteral("@金额合计"))
        return QStringLiteral("99999.125");
    return QStringLiteral("NO%1-%2").arg(note).arg(field.mid(1).size());
}

Recorder::Recorder(CNote& note)
{
    // The line is added before the answer, so a field that answers() turns down is still logged;
    // its value is then left as the control passed it.
    QObject::connect(&note, &CNote::GetData, this,
                     [this](const QString& field, long n, long entry, QString* value, long*) {
                         lines << QStringLiteral("GetData %1 %2 %3").arg(field).arg(n).arg(entry);
                         if (answers(field))
                             *value = Answer(field, n, entry);
                     });
    QObject::connect(&note, &CNote::NoteEvent, this,
                     [this](const QString& name, const QVariant& first, const QVariant&, QVariant* result) {
                         if (name == QLatin1String("PrePrint")) {
                             lines << name;
                         } else if (name == QLatin1String("UndoRedoChange")) {
                             return;
                         } else {
                             // Only the first argument is logged. PrintInitError alone gets a
                             // reply; for other events the result stays untouched.
                             lines << name + QLatin1Char(' ') + first.toString();
                             if (name == QLatin1String("PrintInitError"))
                                 *result = initErrorResult;
                         }
                     });
    QObject::connect(&note, &CNote::SelectChanged, this, [this](short a, short b, short c, short d, short e, short f) {
        lines << QStringLiteral("Select %1 %2 %3 %4 %5 %6").arg(a).arg(b).arg(c).arg(d).arg(e).arg(f);
    });
}

// Keeps the order of the notices. "GetData @金额" also matches the lines of @金额合计; a space after the
// name keeps those out.
QStringList Recorder::only(const QString& prefix) const
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

bool RecordingDialogs::choosePrinter(QPrinter& printer, QWidget*)
{
    m_lines << QStringLiteral("choosePrinter");
    // The paper is turned even when accept is false, so a refusal still hands back a changed
    // printer.
    if (orientation != 0)
        printer.setPageOrientation(orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
    return accept;
}

bool RecordingDialogs::pageSetup(QPrinter&, QWidget*)
{
    m_lines << QStringLiteral("pageSetup");
    return accept;
}

void RecordingDialogs::preview(QPrinter& printer, QWidget*, const std::function<void(QPrinter*)>& paint)
{
    m_lines << QStringLiteral("preview");
    // Format and file must be set before paint starts, as QPrinter does not let them change while
    // it is being painted on.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_previewPdf);
    paint(&printer);
}

QStringList PdfPrinterCatalogue::names() const { return {QStringLiteral("PDF测试")}; }
QString PdfPrinterCatalogue::defaultName() const { return QStringLiteral("PDF测试"); }

std::unique_ptr<QPrinter> PdfPrinterCatalogue::open(const QString& name) const
{
    if (name != names().first())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // Unqueued, painting writes m_path directly. Queued, nothing appears there until submit copies
    // the finished job.
    if (!m_queued)
        printer->setOutputFileName(m_path);
    return printer;
}

bool PdfPrinterCatalogue::submit(const QPrinter&, const QString& pdfPath) const
{
    // QFile::copy does not overwrite, so the previous job has to go first. The removal also
    // happens when unqueued, where the result is then false.
    QFile::remove(m_path);
    return m_queued && QFile::copy(pdfPath, m_path);
}

namespace {
QString Run(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    // A tool that cannot start, runs past 30 seconds or exits with an error gives an empty string,
    // the same as a tool that printed nothing.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

bool HavePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

int PdfPages(const QString& path)
{
    if (!HavePoppler()) {
        // Without poppler: the page objects of Qt's writer are plain text.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        // The [^s] keeps out the "/Type /Pages" nodes of the page tree, which would otherwise be
        // counted as pages.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        return int(QString::fromLatin1(f.readAll()).count(page));
    }
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    // "Pages:   3" gives 3. When Run fails, the text is empty, no line matches and the result is
    // -1.
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The last "-" sends the text to standard output, where Run collects it.
QString PdfText(const QString& path) { return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}); }
QString PdfRawText(const QString& path) { return Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}); }

}  // namespace NoteTestKit
