#include "GbkCodec.h"
#include "IniFile.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray utf16le(const QString& text)
{
    QByteArray b("\xFF\xFE", 2);
    b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return b;
}

class IniFileTest : public ::testing::Test {
protected:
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

    ASSERT_TRUE(IniFile::writeString(ini, "sysconfig", "restart", "1"));  // names ignore case
    ASSERT_TRUE(IniFile::writeString(ini, "SYSCONFIG", "New", "新值"));
    ASSERT_TRUE(IniFile::writeString(ini, "Added", "K", "v"));

    const QByteArray raw = readAll(ini);
    ASSERT_TRUE(raw.startsWith("\xFF\xFE"));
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
        EXPECT_EQ(IniFile::readString(ini, "店铺", "Quoted"), "  spaced  ");
        // A write turns any of them into UTF-16LE and keeps the Chinese texts.
        ASSERT_TRUE(IniFile::writeString(ini, "店铺", "电话", "123"));
        EXPECT_TRUE(readAll(ini).startsWith("\xFF\xFE"));
        EXPECT_EQ(IniFile::readString(ini, "店铺", "名称"), "钧衡小店");
    }
}

TEST_F(IniFileTest, ReadIntFollowsGetPrivateProfileInt)
{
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

}  // namespace
