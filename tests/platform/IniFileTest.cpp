/*
 * Writes INI files byte by byte in several encodings, lets IniFile read and change them, and then
 * compares both the values and the raw bytes on disk. Reads must leave a file as it is, while a
 * successful write turns it into UTF-16LE with a mark. A file that did not decode cleanly is first
 * copied aside and reported through the notice hook, which the fixture records. Refused input and
 * oversized files must leave the file alone.
 */
#include "GbkCodec.h"
#include "IniFile.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The function returns void because ASSERT_TRUE returns from it on failure. That ends only this
// helper, not the test that called it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray utf16le(const QString& text)
{
    // The bytes are copied as they lie in memory, so this gives UTF-16LE only on a little-endian
    // host. The size counts 16-bit units, hence twice as many bytes.
    QByteArray b("\xFF\xFE", 2);
    b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return b;
}

QByteArray utf16be(const QString& text)
{
    // Each unit is split by hand, high byte first, so the result does not depend on the host's
    // byte order: U+4E2D gives 4E 2D.
    QByteArray b("\xFE\xFF", 2);
    for (QChar c : text) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}

// Peak resident size of this process so far, in KiB.
long peakKiB()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

// recordNotice is a plain function with no fixture at hand, so the texts go into a global list.
// SetUp empties it so that no test sees the notices of another.
QStringList s_notices;
void recordNotice(const QString& text) { s_notices << text; }

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_notices.clear();
        IniFile::SetNotice(recordNotice);
    }
    void TearDown() override { IniFile::SetNotice(nullptr); }
    // The files kept aside beside the INI file.
    QStringList asideFiles() const
    {
        // entryList returns bare names, so callers must pass them through folder.file() before
        // opening them.
        return QDir(folder.path()).entryList({QStringLiteral("QVMain.ini.bad-*")}, QDir::Files);
    }

    // folder must stay declared before ini, whose initializer uses it.
    TempProgramFolder folder;
    const QString ini = folder.file("QVMain.ini");
};

TEST_F(IniFileTest, WriteKeepsEverythingElseAndWritesUtf16WithBom)
{
    const QString original = QStringLiteral(
        "; 钧衡簿 settings\r\n"
        "[SYSCONFIG]\r\n"
        "RESTART=0\r\n"
        "; keep me\r\n"
        "Skin=默认\r\n"
        "\r\n"
        "[Other]\r\n"
        "A = 1\r\n");
    writeAll(ini, utf16le(original));

    // The matching line is replaced in place and takes the caller's spelling, so RESTART=0 becomes
    // restart=1, while the section header keeps its capitals.
    ASSERT_TRUE(IniFile::writeString(ini, "sysconfig", "restart", "1"));  // names ignore case
    // A new key goes after the last entry of its section and before the blank line, not at the
    // very end of the section. A new section goes to the end of the file.
    ASSERT_TRUE(IniFile::writeString(ini, "SYSCONFIG", "New", "新值"));
    ASSERT_TRUE(IniFile::writeString(ini, "Added", "K", "v"));

    const QByteArray raw = readAll(ini);
    ASSERT_TRUE(raw.startsWith("\xFF\xFE"));
    // The old mark must not be taken for a character of the text, or each rewrite would put one
    // more in front.
    EXPECT_NE(raw.mid(2, 2), QByteArray("\xFF\xFE", 2)) << "one mark only";
    const QString text(reinterpret_cast<const QChar*>(raw.constData() + 2), (raw.size() - 2) / 2);
    EXPECT_EQ(text, QStringLiteral("; 钧衡簿 settings\r\n"
                                   "[SYSCONFIG]\r\n"
                                   "restart=1\r\n"
                                   "; keep me\r\n"
                                   "Skin=默认\r\n"
                                   "New=新值\r\n"
                                   "\r\n"
                                   "[Other]\r\n"
                                   "A = 1\r\n"
                                   "[Added]\r\n"
                                   "K=v\r\n"));

    EXPECT_EQ(IniFile::readString(ini, "SYSCONFIG", "RESTART"), "1");
    EXPECT_EQ(IniFile::readString(ini, "SYSCONFIG", "Skin"), "默认");
    // The line is still "A = 1" in the file, so the reader has to drop the spaces around the
    // equals sign and ignore the case of the key.
    EXPECT_EQ(IniFile::readString(ini, "Other", "a"), "1");
    EXPECT_EQ(IniFile::readString(ini, "Other", "Missing", "dflt"), "dflt");
    EXPECT_EQ(IniFile::readString(folder.file("none.ini"), "S", "K", "dflt"), "dflt");
    EXPECT_EQ(IniFile::sectionNames(ini), QStringList({"SYSCONFIG", "Other", "Added"}));

    ASSERT_TRUE(IniFile::removeKey(ini, "SYSCONFIG", "Skin"));
    ASSERT_TRUE(IniFile::removeSection(ini, "Other"));
    EXPECT_EQ(IniFile::keyNames(ini, "SYSCONFIG"), QStringList({"restart", "New"}));
    EXPECT_EQ(IniFile::sectionNames(ini), QStringList({"SYSCONFIG", "Added"}));
}

TEST_F(IniFileTest, ReadsUtf8AndGbkFiles)
{
    const QString content = QStringLiteral("[店铺]\r\n名称=钧衡小店\r\nQuoted=\"  spaced  \"\r\n");
    // Two of the cases carry no mark, so UTF-8 and GBK have to be told apart by their bytes.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"utf-8 with mark", QByteArray("\xEF\xBB\xBF") + content.toUtf8()},
        {"utf-8", content.toUtf8()},
        {"gbk", GbkCodec::fromUnicode(content)},
        {"utf-16le", utf16le(content)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(ini, c.bytes);
        EXPECT_EQ(IniFile::readString(ini, "店铺", "名称"), "钧衡小店");
        // The enclosing quotes are removed, but the spaces inside them belong to the value.
        EXPECT_EQ(IniFile::readString(ini, "店铺", "Quoted"), "  spaced  ");
        // A write turns any of them into UTF-16LE and keeps the Chinese texts.
        ASSERT_TRUE(IniFile::writeString(ini, "店铺", "电话", "123"));
        EXPECT_TRUE(readAll(ini).startsWith("\xFF\xFE"));
        EXPECT_EQ(IniFile::readString(ini, "店铺", "名称"), "钧衡小店");
    }
}

TEST_F(IniFileTest, ReadIntFollowsGetPrivateProfileInt)
{
    // A missing key and an empty value both give the default 99, but a value that does not start
    // as a number gives 0. Digits are read up to the first character that does not fit, so 42abc
    // gives 42 and 1.5 gives 1. Prefixes select the base: 0x1F is 31, 0o17 is 15 and 0b101 is 5. A
    // value too large wraps to 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    const struct {
        const char* value;  // nullptr: key missing
        int expected;
    } cases[] = {
        {" 12", 12}, {"12", 12},     {"-3", -3},  {"+7", 7},       {"0x1F", 31}, {"0X1f", 31},
        {"abc", 0},  {"", 99},       {nullptr, 99}, {"42abc", 42}, {"1.5", 1},   {"0b101", 5},
        {"0o17", 15}, {"-0x10", -16}, {"4294967297", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        QString body = "[S]\r\n";
        if (c.value)
            body += QStringLiteral("Key=%1\r\n").arg(QString::fromLatin1(c.value));
        writeAll(ini, utf16le(body));
        EXPECT_EQ(IniFile::readInt(ini, "S", "Key", 99), c.expected);
    }
}

TEST_F(IniFileTest, BadlyDecodedFilesAreKeptAsideBeforeTheirFirstRewrite)
{
    // The damage sits in a comment line, so every setting still reads right.
    const QString content = QStringLiteral("[店铺]\r\n名称=钧衡小店\r\n;备注\r\n[其他]\r\n地址=北京路\r\n");
    // bytes is taken by value, so the caller's content stays whole. The insert goes in front of
    // the first place where at occurs.
    const auto damaged = [](QByteArray bytes, const QByteArray& at, const QByteArray& insert) {
        bytes.insert(bytes.indexOf(at), insert);
        return bytes;
    };
    // C3 opens a two-byte sequence, but the next byte is E5, which starts a character of its own,
    // so C3 is left without its second byte.
    const QByteArray strayUtf8 = damaged(content.toUtf8(), QStringLiteral("备").toUtf8(), "\xC3");
    const QByteArray brokenGbk = damaged(GbkCodec::fromUnicode(content), GbkCodec::fromUnicode("备"), "\xFF");
    QByteArray oddUtf16 = utf16le(content);
    // One extra byte leaves half a 16-bit unit at the end.
    oddUtf16.append('\x41');
    // mid(2) cuts off the mark that utf16le puts in front, which would keep the search text from
    // being found. The inserted bytes are D800 in little-endian order, followed by an ordinary
    // character instead of a low surrogate. Their length is given because the first byte is zero
    // and would end the literal.
    const QByteArray loneSurrogate =
        damaged(utf16le(content), utf16le(QStringLiteral("备")).mid(2), QByteArray("\x00\xD8", 2));
    const struct {
        const char* what;
        QByteArray bytes;
        bool clean;
    } cases[] = {
        {"utf-16be", utf16be(content), true},
        {"utf-8 with a stray byte", strayUtf8, false},
        {"utf-8 with mark and a stray byte", QByteArray("\xEF\xBB\xBF") + strayUtf8, false},
        {"gbk with a byte no code maps", brokenGbk, false},
        {"utf-16le with an odd byte", oddUtf16, false},
        {"utf-16le with a lone surrogate", loneSurrogate, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so copies left by the case before would spoil the counts
        // below.
        for (const QString& f : asideFiles())
            QFile::remove(folder.file(f));
        s_notices.clear();
        writeAll(ini, c.bytes);
        // Read as well as the file goes: the Chinese texts never garbled.
        EXPECT_EQ(IniFile::readString(ini, "店铺", "名称"), "钧衡小店");
        // The damaged comment stands right before the second section, so a decoder that swallowed
        // the line end would lose that header.
        EXPECT_EQ(IniFile::sectionNames(ini).size(), 2);
        EXPECT_EQ(readAll(ini), c.bytes) << "a read changes nothing";
        EXPECT_TRUE(asideFiles().isEmpty());

        // The copy is made by this first write, not by the reads above.
        ASSERT_TRUE(IniFile::writeString(ini, "店铺", "电话", "123"));
        EXPECT_EQ(IniFile::readString(ini, "店铺", "名称"), "钧衡小店");
        EXPECT_EQ(IniFile::readString(ini, "其他", "地址"), "北京路");
        EXPECT_EQ(IniFile::readString(ini, "店铺", "电话"), "123");
        const QStringList aside = asideFiles();
        // UTF-16BE is rewritten in another byte order too, but it decodes without loss, so there
        // is nothing to keep aside or report.
        if (c.clean) {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(s_notices.isEmpty());
            continue;
        }
        // This has to stop the test on a wrong count, because aside[0] is used next.
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readAll(folder.file(aside[0])), c.bytes) << "the original, byte for byte";
        ASSERT_EQ(s_notices.size(), 1);
        EXPECT_TRUE(s_notices[0].contains(QStringLiteral("原文件已另存为"))) << s_notices[0].toStdString();
        EXPECT_TRUE(s_notices[0].contains(aside[0]));
        // The rewritten file decodes cleanly: the next write keeps nothing aside.
        ASSERT_TRUE(IniFile::writeString(ini, "店铺", "电话", "456"));
        // The one copy is still that of the first write.
        EXPECT_EQ(asideFiles().size(), 1);
    }
}

TEST_F(IniFileTest, LineBreaksAreRefusedAndStoreNothing)
{
    writeAll(ini, utf16le(QStringLiteral("[S]\r\nK=v\r\n")));
    const QByteArray before = readAll(ini);
    // Written as they are, these would add lines to the file: the first value would create a key
    // Admin, and the section name with the bracket would open a section T. A lone CR or LF is
    // refused as well as the pair, in the section, the key and the value alike.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "K", "v\r\nAdmin=1"}, {"S", "K", "v\nX=1"},  {"S", "K", "v\r"},
        {"S", "K\r\nAdmin", "1"},   {"S", "New\n", "1"},    {"S]\r\n[T", "K", "1"},
        {"S\n", "K", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FALSE(IniFile::writeString(ini, c.section, c.key, c.value));
        EXPECT_EQ(readAll(ini), before);
    }
    EXPECT_EQ(IniFile::keyNames(ini, "S"), QStringList({"K"}));
    EXPECT_EQ(IniFile::sectionNames(ini), QStringList({"S"}));
    // A tab and spaces stay within one line, so they are allowed.
    EXPECT_TRUE(IniFile::writeString(ini, "S", "K", "tab\tand spaces ok"));
}

TEST_F(IniFileTest, OversizedFilesAreNeitherReadNorRewritten)
{
    const struct {
        const char* what;
        qint64 size;
    } cases[] = {
        {"one byte over", IniFile::kMaxFileBytes + 1},
        {"200 MB", qint64(200) * 1024 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s_notices.clear();
        {
            // f closes at the end of this block, so the content and the new size are in place
            // before IniFile opens the file.
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(utf16le(QStringLiteral("[S]\r\nK=v\r\n")));
            ASSERT_TRUE(f.resize(c.size));  // sparse: the rest reads as zeros
        }
        // The peak never falls, so the difference taken below is only the growth beyond what
        // earlier tests already reached.
        const long before = peakKiB();
        EXPECT_EQ(IniFile::readString(ini, "S", "K", "dflt"), "dflt");
        EXPECT_TRUE(IniFile::sectionNames(ini).isEmpty());
        EXPECT_FALSE(IniFile::writeString(ini, "S", "K", "new"));
        EXPECT_FALSE(IniFile::removeKey(ini, "S", "K"));
        EXPECT_FALSE(IniFile::removeSection(ini, "S"));
        // Each call reads up to the bound only (the sanitizer keeps freed
        // blocks a while, so five calls may add up).
        EXPECT_LT(peakKiB() - before, 16 * IniFile::kMaxFileBytes / 1024);
        // Neither the refused write nor the two refused removals may cut the file or touch its
        // beginning.
        EXPECT_EQ(QFileInfo(ini).size(), c.size);
        EXPECT_TRUE(readAll(ini).startsWith(utf16le(QStringLiteral("[S]\r\nK=v\r\n"))));
        EXPECT_TRUE(asideFiles().isEmpty());
        ASSERT_FALSE(s_notices.isEmpty());
        EXPECT_TRUE(s_notices[0].contains(QStringLiteral("未读取也未改写")));
    }
    // Just under the bound still reads.
    writeAll(ini, utf16le(QStringLiteral("[S]\r\nK=v\r\n;") + QString((IniFile::kMaxFileBytes - 100) / 2, 'x')));
    // The filler takes about kMaxFileBytes - 100 bytes at two bytes a character. The mark and the
    // 11 characters before it add 24, so the file ends about 76 bytes below the bound.
    EXPECT_EQ(IniFile::readString(ini, "S", "K"), "v");
}

TEST_F(IniFileTest, WrittenFilesAreOwnerOnly)
{
    const QString other = folder.file("Registry.ini");
    writeAll(other, utf16le(QStringLiteral("[S]\r\nK=v\r\n")));
    // The mode is set by hand so that the test does not depend on the umask. ini does not exist
    // yet, so the loop covers both a file being created and a wider mode being narrowed.
    ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0644), 0);
    for (const QString& path : {ini, other}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(IniFile::writeString(path, "Account", "User", "老板"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type bits that st_mode also holds.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // The copy kept aside of a damaged file, too.
    writeAll(ini, QByteArray("[S]\r\nK=\xe4\xb8\xad\xC3\r\n"));
    // In the file just written, C3 is followed by CR and so is an incomplete sequence. This write
    // therefore makes the copy checked below.
    ASSERT_TRUE(IniFile::writeString(ini, "S", "K", "v"));
    ASSERT_EQ(asideFiles().size(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.file(asideFiles()[0])).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
