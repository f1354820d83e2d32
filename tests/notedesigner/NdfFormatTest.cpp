// The template format: the canonical fixture round-trips byte for byte with
// its unknown parts, and every kind of bad file is refused with a log line.
#include "CNote.h"
#include "NdfLoader.h"
#include "NdfSaver.h"
#include "NoteLog.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// EXPECT_TRUE does not end the test, so a fixture that cannot be opened gives an empty array and
// the callers fail on that. QV_NOTE_DATA has to be a string literal from the build, because it is
// joined to the file name before compilation.
QByteArray Fixture()
{
    QFile f(QStringLiteral(QV_NOTE_DATA "/every-kind.ndf"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Collects log lines while it lives. The hook holds this, so the destructor has to put an empty
// hook in its place, or a later log line would be written through a dangling pointer. It sets an
// empty hook and not an earlier one, so captures must not be nested.
class LogCapture {
public:
    LogCapture() { NoteLog::SetHook([this](const QString& l) { lines << l; }); }
    ~LogCapture() { NoteLog::SetHook({}); }
    QStringList lines;
};

TEST(NdfFormat, EveryKindRoundTripsByteForByte)
{
    const QByteArray original = Fixture();
    QString why;
    const auto doc = NdfLoader::FromBytes(original, &why);
    ASSERT_TRUE(doc) << why.toStdString();
    ASSERT_EQ(doc->objects.size(), 6);
    const QByteArray saved = NdfSaver::ToBytes(*doc);
    // Compared as std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(saved.toStdString(), original.toStdString());
}

TEST(NdfFormat, UnknownPartsAreKeptWhereTheyWere)
{
    const auto doc = NdfLoader::FromBytes(Fixture(), nullptr);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->extras.attributes.size(), 1);
    EXPECT_EQ(doc->extras.attributes[0].first, QStringLiteral("editor"));
    ASSERT_EQ(doc->extras.elements.size(), 1);
    EXPECT_EQ(doc->extras.elements[0].text, QStringLiteral("keep me"));
    EXPECT_EQ(doc->page.extras.attributes[0].first, QStringLiteral("gutter"));
    // The indexes follow the order of the objects in the fixture file; inserting an object there
    // shifts the checks below.
    const NdfObject& table = doc->objects[2];
    EXPECT_EQ(table.type, Ndf::ObjectType::Table);
    EXPECT_EQ(table.extras.attributes[0].second, QStringLiteral("odd"));
    ASSERT_EQ(table.extras.elements.size(), 1);
    EXPECT_EQ(table.extras.elements[0].name, QStringLiteral("shadow"));
    EXPECT_EQ(table.columns[2].extras.attributes[0].first, QStringLiteral("sum"));
    EXPECT_EQ(doc->objects[5].extras.attributes[0].first, QStringLiteral("tip"));
    EXPECT_EQ(doc->objects[3].text, QStringLiteral("销售单 & <票>"));
    EXPECT_FALSE(doc->objects[4].picture.isEmpty());
    EXPECT_TRUE(doc->overprint.has_value());
}

// The objects are well formed, so a count of one over the limit is the one reason left for
// refusing the file.
QByteArray WithObjects(int count)
{
    QByteArray b = "<?xml version=\"1.0\"?><ndf version=\"1.0\"><page/>";
    for (int i = 0; i < count; ++i)
        b += "<object type=\"4\" text=\"x\"/>";
    return b + "</ndf>";
}

// Builds a real PNG, so that the refusal comes from the size and not from broken data. Format_Mono
// takes one bit per pixel, which keeps a very wide image small in memory.
QByteArray WithPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return "<ndf version=\"1.0\"><page/><object type=\"5\"><png>" + png.toBase64() + "</png></object></ndf>";
}

// The bytes are a QByteArray because one case holds zero bytes, where a plain C string would end
// early, and others are built at run time.
struct BadFile {
    const char* name;
    QByteArray bytes;
};

TEST(NdfFormat, BadFilesGiveZeroAndALogLine)
{
    const QByteArray oldWindows = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0');
    const BadFile cases[] = {
        {"damaged", Fixture().left(900)},
        {"old Windows template", oldWindows},
        {"foreign XML", "<?xml version=\"1.0\"?><html><body/></html>"},
        {"newer major", "<ndf version=\"2.0\"><page/></ndf>"},
        {"no version", "<ndf><page/></ndf>"},
        {"entity", "<?xml version=\"1.0\"?><!DOCTYPE ndf [<!ENTITY a \"aaaaaaaa\">]><ndf version=\"1.0\"><page/>"
                   "<object type=\"4\" text=\"&a;\"/></ndf>"},
        {"outside reference", "<?xml version=\"1.0\"?><!DOCTYPE ndf SYSTEM \"file:///etc/passwd\"><ndf version=\"1.0\"/>"},
        {"undeclared entity", "<ndf version=\"1.0\"><page/><object type=\"4\" text=\"&x;\"/></ndf>"},
        {"too many objects", WithObjects(Ndf::kMaxObjects + 1)},
        {"picture too large", WithPicture(Ndf::kMaxPicturePixels + 1, 2)},
        {"picture not PNG", "<ndf version=\"1.0\"><page/><object type=\"5\"><png>aGVsbG8=</png></object></ndf>"},
        {"layer 0", "<ndf version=\"1.0\"><page/><object type=\"4\" layer=\"0\"/></ndf>"},
        {"unknown type", "<ndf version=\"1.0\"><page/><object type=\"6\"/></ndf>"},
        {"bad number", "<ndf version=\"1.0\"><page width=\"wide\"/></ndf>"},
        {"no page", "<ndf version=\"1.0\"/>"},
    };
    QTemporaryDir dir;
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("bad.ndf"));
        // The cases share one path, and Truncate keeps the tail of a longer earlier case from
        // staying behind a shorter one.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        // A new capture per case makes the line count below belong to this file alone. It is
        // declared before the note and so outlives it.
        LogCapture log;
        CNote note;
        EXPECT_EQ(note.OpenFile(path), 0);
        // ASSERT and not EXPECT, since the next check reads lines[0].
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("OpenFile"))) << log.lines[0].toStdString();
    }
}

TEST(NdfFormat, OversizedFileIsRefusedBeforeReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.ndf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<ndf version=\"1.0\"><page/>");
    // resize() extends the file to one byte over the limit without the test having to hold that
    // much in memory.
    ASSERT_TRUE(f.resize(Ndf::kMaxFileBytes + 1));
    f.close();
    LogCapture log;
    CNote note;
    EXPECT_EQ(note.OpenFile(path), 0);
    ASSERT_EQ(log.lines.size(), 1);
    // The wording ties the refusal to the size; the XML is also incomplete and would otherwise be
    // refused for that.
    EXPECT_TRUE(log.lines[0].contains(QStringLiteral("larger")));
}

TEST(NdfFormat, FailedOpenKeepsTheLoadedTemplate)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.ndf"));
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(Fixture());
    g.close();
    LogCapture log;
    CNote note;
    ASSERT_EQ(note.OpenFile(good), Ndf::kOpened);
    // The failed open must leave both the document in memory and its unknown parts alone, which
    // the save and the byte comparison below show.
    EXPECT_EQ(note.OpenFile(dir.filePath(QStringLiteral("missing.ndf"))), 0);
    EXPECT_EQ(note.document().objects.size(), 6);
    const QString again = dir.filePath(QStringLiteral("again.ndf"));
    ASSERT_TRUE(note.SaveFile(again));
    QFile a(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), Fixture());
}

}  // namespace
