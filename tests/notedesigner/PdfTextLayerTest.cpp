// The PDFs' text layer: the words drawn are the words read, and the file
// stays a sound PDF after the repair.
#include "NoteTestKit.h"
#include "PdfTextLayer.h"

#include <SkinFont.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

}  // namespace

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
