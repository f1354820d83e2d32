// Texts too long for their boxes in the shipped templates: drawn smaller,
// wrapped inside the box or cut at the end with "…", never past the box nor
// over another text, and a PDF's text holds exactly what was drawn.
#include "CNote.h"
#include "NoteDataSource.h"
#include "NoteRenderer.h"
#include "NoteTestKit.h"
#include "SchemaFixture.h"
#include "TemplateKit.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace TemplateKit;

namespace {

const QChar kEllipsis(0x2026);

// Texts far longer than any box of the templates: Chinese names, an e-mail
// address and a figure with no break in it.
const QStringList& LongTexts()
{
    static const QStringList texts = {
        QStringLiteral("金龙鱼粮油（青岛）有限公司华北分公司黄岛区前湾港路仓储配送中心"),
        QStringLiteral("purchasing.department.qingdao@jinlongyu-grain-and-oil-company.com.cn"),
        QStringLiteral("-123456789012345678901234567890.55"),
        QStringLiteral("纸箱加固，封箱胶带另计（每卷三元，按实际用量结算）"),
    };
    return texts;
}

class LongAnswers : public NoteDataSource {
public:
    void getData(const QString& field, int, int entry, QString& value) override
    {
        value = LongTexts().at(int((qHash(field) + uint(std::max(entry, 0))) % uint(LongTexts().size())));
    }
};

// What a box's lines read as one text, without the blanks a wrap drops.
QString Joined(const std::vector<const NoteRenderer::DrawnLine*>& lines)
{
    QString text;
    for (const NoteRenderer::DrawnLine* l : lines)
        text += l->text;
    return text.remove(u' ');
}

// Whether the text is a long text whole, or its start cut with "…".
bool WholeOrMarked(const QString& shown)
{
    for (const QString& text : LongTexts()) {
        const QString bare = QString(text).remove(u' ');
        if (shown == bare)
            return true;
        if (shown.size() > 1 && shown.endsWith(kEllipsis) && bare.startsWith(shown.chopped(1)))
            return true;
    }
    return false;
}

// Where a line's glyphs are inked, from their outlines.
QRectF Ink(const NoteRenderer::DrawnLine& line)
{
    QPainterPath path;
    path.addText(QPointF(line.bounds.left(), line.bounds.top() + QFontMetricsF(line.font).ascent()), line.font,
                 line.text);
    return path.boundingRect();
}

bool Within(const QRectF& inner, const QRectF& outer)
{
    constexpr qreal e = 0.01;
    return inner.left() >= outer.left() - e && inner.right() <= outer.right() + e && inner.top() >= outer.top() - e &&
           inner.bottom() <= outer.bottom() + e;
}

using TemplateTextFit = SchemaFixture;

// Every text box of every shipped template, labels and captions included,
// given a text far too long for it: each line inside its box, none over
// another box's text, and each box shows its text whole or marked cut.
TEST_F(TemplateTextFit, NoGlyphOfAnOverlongTextLeavesItsBox)
{
    const QList<Shipped> files = ShippedFiles(db);
    ASSERT_FALSE(files.isEmpty());
    for (const Shipped& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        CNote note;
        ASSERT_EQ(note.OpenFile(QDir(ProgramFolder()).filePath(file.path)), Ndf::kOpened);
        NdfDocument doc = note.document();
        int n = 0;
        for (NdfObject& o : doc.objects) {
            if (o.type == Ndf::ObjectType::FixedText)
                o.text = LongTexts().at(n++ % LongTexts().size());
            for (NdfColumn& c : o.columns)
                c.caption = LongTexts().at(n++ % LongTexts().size());
        }
        for (QString* line : {&doc.headerFooter.header, &doc.headerFooter.footer})
            if (!line->isEmpty())
                *line = LongTexts().at(n++ % LongTexts().size());
        NoteJob job;
        job.entrysPerNote = RowsOf(file.kind);
        job.setEntryCount(1, job.rowsPerPage());
        NoteOverrides overrides;
        MoneyFormat money;
        LongAnswers answers;
        NoteRenderer renderer(doc, job, overrides, money, answers);
        std::vector<NoteRenderer::DrawnLine> lines;
        renderer.recordLinesInto(&lines);
        QImage page(doc.page.printedWidth() / 2, doc.page.printedHeight() / 2, QImage::Format_RGB32);
        page.setDotsPerMeterX(5000);  // 127 dpi, two template units a pixel
        page.setDotsPerMeterY(5000);
        page.fill(Qt::white);
        QPainter painter(&page);
        renderer.drawPage(painter, 1, 1);
        painter.end();

        ASSERT_GT(lines.size(), 10u);
        std::map<std::tuple<qreal, qreal, qreal, qreal>, std::vector<const NoteRenderer::DrawnLine*>> boxes;
        std::vector<QRectF> inks;
        for (const NoteRenderer::DrawnLine& line : lines) {
            const QRectF ink = inks.emplace_back(Ink(line));
            EXPECT_TRUE(Within(line.bounds, line.box) && Within(ink, line.box))
                << line.text.toStdString() << " at " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                << ink.height() << " in " << line.box.x() << "," << line.box.y() << " " << line.box.width() << "x"
                << line.box.height();
            boxes[{line.box.x(), line.box.y(), line.box.width(), line.box.height()}].push_back(&line);
        }
        for (const auto& [box, inBox] : boxes) {
            const QString shown = Joined(inBox);
            EXPECT_TRUE(WholeOrMarked(shown)) << shown.toStdString();
            if (inBox.size() > 1) {
                EXPECT_EQ(shown.count(kEllipsis), 0) << "a wrapped text is whole";
            }
        }
        for (std::size_t i = 0; i < inks.size(); ++i)
            for (std::size_t j = i + 1; j < inks.size(); ++j) {
                EXPECT_FALSE(inks[i].intersects(inks[j]))
                    << lines[i].text.toStdString() << " / " << lines[j].text.toStdString();
            }
    }
}

// The long texts of the bill lists, the customer list, the cash journal and
// the receipt, printed to PDF: the PDF's text holds each whole (on one
// line, smaller, or wrapped) or its start with "…", exactly as drawn.
TEST_F(TemplateTextFit, APdfHoldsALongTextWholeOrMarkedCut)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QList<Shipped> files = ShippedFiles(db);
    QTemporaryDir out;
    struct Case {
        QString path;
        QString field;
        QString text;
    };
    const QString supplier = QStringLiteral("金龙鱼粮油（青岛）有限公司");
    const QString remark = QStringLiteral("纸箱加固，封箱胶带另计（每卷三元）");
    const QList<Case> cases = {
        {QStringLiteral("BackupNoteFiles/PurBillList.ndf"), QStringLiteral("@供应商名称"), supplier},
        {QStringLiteral("BackupNoteFiles/PurBillList.ndf"), QStringLiteral("@备注"), remark},
        {QStringLiteral("BackupNoteFiles/PurBillList.ndf"), QStringLiteral("@供应商名称"), LongTexts().at(0)},
        {QStringLiteral("BackupNoteFiles/SaleBillList.ndf"), QStringLiteral("@客户名称"), supplier},
        {QStringLiteral("BackupNoteFiles/SaleBillList.ndf"), QStringLiteral("@备注"), LongTexts().at(3)},
        {QStringLiteral("BackupNoteFiles/CustListBill.ndf"), QStringLiteral("@电子邮箱"), LongTexts().at(1)},
        {QStringLiteral("BackupNoteFiles/CustListBill.ndf"), QStringLiteral("@联系地址"), LongTexts().at(0)},
        {QStringLiteral("BackupNoteFiles/AccBill.ndf"), QStringLiteral("@摘要"), remark},
        {QStringLiteral("SamllNoteFiles/SaleBill.ndf"), QStringLiteral("@品名规格"),
         QStringLiteral("户外折叠椅（大号）加厚牛津布带扶手")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.path + QLatin1Char(' ') + c.field).toStdString());
        const auto file = std::find_if(files.begin(), files.end(), [&](const Shipped& f) { return f.path == c.path; });
        ASSERT_NE(file, files.end());
        CNote note;
        note.SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
        (new SampleHost(note, db, *file))->setParent(&note);
        // After the sample host, so its answer is the one printed.
        QObject::connect(&note, &CNote::GetData, &note, [&c](const QString& field, long, long, QString* value, long*) {
            if (field == c.field)
                *value = c.text;
        });
        ASSERT_EQ(note.OpenFile(QDir(ProgramFolder()).filePath(c.path)), Ndf::kOpened);
        note.SetEntrysPerNote(short(RowsOf(file->kind)));
        note.EntryCount(1, 1);
        const QString pdf = out.filePath(QStringLiteral("long.pdf"));
        ASSERT_TRUE(note.ExportPdf(pdf));
        // In drawing order, a wrapped text's lines follow each other.
        const QString text = NoteTestKit::PdfRawText(pdf).remove(QRegularExpression(QStringLiteral("\\s")));
        const QString whole = QString(c.text).remove(u' ');
        if (text.contains(Loosely(whole)))
            continue;
        qsizetype kept = whole.size() - 1;
        while (kept > 0 && !text.contains(Loosely(whole.left(kept) + kEllipsis)))
            --kept;
        ASSERT_GT(kept, 0) << "neither whole nor marked cut: " << text.toStdString();
        // Nothing of the text after the mark, and the mark right after the
        // drawn start.
        EXPECT_FALSE(text.contains(Loosely(whole.left(kept + 1)))) << text.toStdString();
    }
}

}  // namespace
