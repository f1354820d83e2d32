// The PDFs' text layer: the words drawn are the words read, and the file
// stays a sound PDF after the repair.
#include "NoteTestKit.h"
#include "PdfTextLayer.h"

#include "NdfLoader.h"

#include <SkinFont.h>

#include <QBuffer>
#include <QDirIterator>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iconv.h>

#include <set>

namespace {

QByteArray Drawn(const QString& text, const QString& face)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.setFont(SkinFont::PointFont(face, 120));
        painter.drawText(QRect(0, 0, 9000, 3000), Qt::AlignLeft | Qt::TextWordWrap, text);
    }
    return buffer.data();
}

// Every object the cross-reference table names starts where it says, and
// every stream is as long as its dictionary says.
void ExpectSound(const QByteArray& pdf)
{
    const qsizetype sx = pdf.lastIndexOf("startxref");
    ASSERT_GT(sx, 0);
    const qsizetype xref = pdf.mid(sx + 9).trimmed().split('\n').value(0).toLongLong();
    ASSERT_TRUE(pdf.mid(xref).startsWith("xref\n0 "));
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    const int count = lines.value(1).split(' ').value(1).toInt();
    ASSERT_GT(count, 5);
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = lines.value(2 + i);
        if (entry.mid(17, 1) != "n")
            continue;
        const qsizetype at = entry.left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(i) + " 0 obj")) << i;
    }
    for (qsizetype at = pdf.indexOf("/Length "); at >= 0; at = pdf.indexOf("/Length ", at + 1)) {
        const qsizetype stream = pdf.indexOf(">>\nstream\n", at);
        const QByteArray number = pdf.mid(at + 8, 12).split(' ').value(0).split('\n').value(0);
        if (stream < 0 || number.contains('R') || pdf.mid(at + 8, 24).contains(" R"))
            continue;
        EXPECT_TRUE(pdf.mid(stream + 10 + number.toLongLong()).startsWith("\nendstream")) << at;
    }
}

// The hanzi of GB2312, levels 1 and 2: rows 16 to 87, 94 a row but 89 in
// row 55.
QString Gb2312Hanzi()
{
    QByteArray bytes;
    for (int row = 16; row <= 87; ++row)
        for (int cell = 1; cell <= (row == 55 ? 89 : 94); ++cell)
            bytes.append(char(0xA0 + row)).append(char(0xA0 + cell));
    QStringDecoder decoder("GB2312");
    if (decoder.isValid())
        return decoder.decode(bytes);
    // Qt without ICU knows no GB2312.
    QByteArray utf8(bytes.size() * 2, '\0');
    iconv_t cd = iconv_open("UTF-8", "GB2312");
    if (cd == iconv_t(-1))
        return {};
    char* in = bytes.data();
    char* out = utf8.data();
    std::size_t inLeft = std::size_t(bytes.size());
    std::size_t outLeft = std::size_t(utf8.size());
    const bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != std::size_t(-1);
    iconv_close(cd);
    return ok ? QString::fromUtf8(utf8.data(), utf8.size() - qsizetype(outLeft)) : QString();
}

// The texts the shipped templates print themselves: fixed texts, column
// captions, header and footer.
QStringList ShippedCaptions()
{
    std::set<QString> texts;
    for (const char* folder : {"BackupNoteFiles", "SamllNoteFiles", "ProdcodeNoteFiles"}) {
        QDirIterator it(QStringLiteral(QV_PROGRAM_FOLDER "/") + QLatin1String(folder), {QStringLiteral("*.ndf")},
                        QDir::Files);
        while (it.hasNext()) {
            QString why;
            const auto doc = NdfLoader::FromFile(it.next(), &why);
            if (!doc)
                continue;
            texts.insert({doc->headerFooter.header, doc->headerFooter.footer});
            for (const NdfObject& o : doc->objects) {
                texts.insert(o.text);
                for (const NdfColumn& c : o.columns)
                    texts.insert(c.caption);
            }
        }
    }
    texts.erase(QString());
    return QStringList(texts.begin(), texts.end());
}

// The lines of pdftotext's text without blanks, and a few words on where
// they differ from the lines drawn (empty when they do not).
QString Differences(const QStringList& drawn, const QString& read)
{
    QStringList lines;
    for (const QString& line : read.split(QRegularExpression(QStringLiteral("[\\n\\f]"))))
        if (QString bare = QString(line).remove(QRegularExpression(QStringLiteral("\\s"))); !bare.isEmpty())
            lines << bare;
    QStringList out;
    if (lines.size() != drawn.size())
        out << QStringLiteral("%1 lines drawn, %2 read").arg(drawn.size()).arg(lines.size());
    for (qsizetype i = 0; i < std::min(lines.size(), drawn.size()) && out.size() < 10; ++i) {
        const QString want = QString(drawn[i]).remove(QRegularExpression(QStringLiteral("\\s")));
        if (lines[i] != want)
            out << QStringLiteral("drawn %1, read %2").arg(want, lines[i]);
    }
    return out.join(QStringLiteral("; "));
}

// Prints one text a line through the control, one column of a table whose
// cells are answered from `lines`, by way of the route given.
class DrawnLines : public ::testing::Test {
protected:
    enum class Route { Export, PrinterFile, Queue };

    QString printed(const QStringList& lines, const QString& face, bool bold, Route route)
    {
        constexpr int kRows = 50;
        NdfDocument doc;
        NdfObject table;
        table.type = Ndf::ObjectType::Table;
        table.geometry = QRect(100, 150, 1900, 60 + kRows * 50);
        table.columns = {{QStringLiteral("@行"), QString(), 1900, QStringLiteral("left"), {}, {}}};
        table.font = face;
        table.bold = bold;
        doc.objects.append(table);
        const QString pdf = dir.filePath(QStringLiteral("lines.pdf"));
        QFile::remove(pdf);
        CNote note;
        note.SetPrinterCatalogue(
            std::make_unique<NoteTestKit::PdfPrinterCatalogue>(pdf, route == Route::Queue));
        QObject::connect(&note, &CNote::GetData, [&lines](const QString&, long, long entry, QString* value, long*) {
            *value = lines.value(entry - 1);
        });
        if (note.OpenFile(NoteTestKit::Write(doc, dir)) != Ndf::kOpened)
            return {};
        note.SetNoteCount(1);
        note.SetEntrysPerNote(kRows);
        note.EntryCount(1, lines.size());
        if (route == Route::Export)
            note.ExportPdf(pdf);
        else
            note.SetAction(long(Ndf::Action::Print));
        return pdf;
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(DrawnLines, EveryGb2312HanziAndShippedCaptionReadsAsDrawn)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    const QString hanzi = Gb2312Hanzi();
    ASSERT_EQ(hanzi.size(), 6763);
    ASSERT_TRUE(std::all_of(hanzi.cbegin(), hanzi.cend(), [](QChar c) { return c >= u'\u4E00' && c <= u'\u9FFF'; }));
    const QStringList captions = ShippedCaptions();
    ASSERT_GT(captions.size(), 100);
    QStringList lines;
    for (qsizetype i = 0; i < hanzi.size(); i += 40)
        lines << hanzi.mid(i, 40);
    lines << captions;
    struct Case {
        const char* face;
        bool bold;
        Route route;
    };
    // The faces the templates use, saved, printed into the printer's own
    // file and handed to the system's queue.
    const Case cases[] = {
        {"宋体", false, Route::Export},      {"宋体", true, Route::Export},   {"楷体", false, Route::Export},
        {"宋体", false, Route::PrinterFile}, {"宋体", false, Route::Queue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << (c.bold ? " bold" : "") << " route " << int(c.route));
        const QString pdf = printed(lines, QString::fromUtf8(c.face), c.bold, c.route);
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ExpectSound(file.readAll());
        EXPECT_EQ(Differences(lines, NoteTestKit::PdfRawText(pdf)), QString());
    }
}

// The characters drawn are the characters read, also where the font
// draws them with the glyph of a lower one.
TEST_F(DrawnLines, ACharacterSharingItsGlyphReadsAsTheOneDrawn)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    // 㬵 U+3B35 has the glyph of 胶, ⽇ U+2F47 that of 日, U+F900 that of
    // 豈 U+8C48; each is read as it was drawn, in a file of its own.
    const char* const texts[] = {"透明胶带 胶州路", "\u3B35", "\u2F47期", "\uF900", "16.50 28.50"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QStringList lines{QString::fromUtf8(text)};
        const QString pdf = printed(lines, QStringLiteral("宋体"), false, Route::Export);
        EXPECT_EQ(Differences(lines, NoteTestKit::PdfRawText(pdf)), QString());
    }
}

TEST(PdfTextLayer, TheWordsDrawnAreTheWordsReadAndTheFileStaysSound)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    struct Case {
        const char* face;
        const char* text;
    };
    // Ideographs whose glyphs the fonts share with a radical, in both
    // faces the templates use, and a line without any.
    const Case cases[] = {
        {"宋体", "客户 日期 金额 欠款 李老板 一二三人入八 车门长见马鱼黄龙页风飞 行号 角 牙刷 大写"},
        {"楷体", "客户 日期 金额 欠款 李老板 门 见 页"},
        {"宋体", "16.50 28.50"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const QByteArray drawn = Drawn(text, QString::fromUtf8(c.face));
        const QByteArray repaired = PdfTextLayer::Repaired(drawn);
        ExpectSound(repaired);
        const QString path = dir.filePath(QStringLiteral("t.pdf"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(repaired);
        f.close();
        const QString read = NoteTestKit::PdfText(path).simplified();
        EXPECT_EQ(read, text.simplified());
    }
    // Nothing to repair: the same bytes.
    const QByteArray latin = Drawn(QStringLiteral("16.50 28.50"), QStringLiteral("宋体"));
    EXPECT_EQ(PdfTextLayer::Repaired(latin), latin);
    EXPECT_EQ(PdfTextLayer::Repaired("not a pdf"), QByteArray("not a pdf"));
}
