// Pinyin initials of the search codes.
#include "CSysBLL.h"
#include "GbkCodec.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    const char* initials;
};

TEST(PinyinTest, FirstPinyinOfWords)
{
    const Case cases[] = {
        {"张三abc", "ZSabc"}, {"银行卡", "YXK"}, {"A4纸", "A4Z"},   {"零售客户", "LSKH"},
        {"单据", "DJ"},       {"，", " "},       {"亍丌", "CJ"},    // level 2: by the dictionary
        {"盄", " "},          // a GBK extension character: no range, no entry
        {"\u0e01", "?"},      // no GBK form at all
        {"", ""},
    };
    for (const Case& c : cases) {
        QString out = QStringLiteral("old");
        EXPECT_EQ(CSysBLL::GetFirstPY(QString::fromUtf8(c.text), out), 1);
        EXPECT_EQ(out, QString::fromUtf8(c.initials)) << c.text;
    }
}

TEST(PinyinTest, FirstLetterUsesTheDictionaryAlone)
{
    const Case cases[] = {
        {"银行卡", "YHK"}, {"单据", "CJ"}, {"a1", "  "}, {"零售客户", "LSKH"}, {"，", " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSysBLL::GetFirstLetter(QString::fromUtf8(c.text)), QString::fromUtf8(c.initials)) << c.text;
}

TEST(PinyinTest, ByteFormsAnswerByTheFirstByte)
{
    struct ByteCase {
        const char* text;
        int result;
        const char* initials;
    };
    const ByteCase cases[] = {{"a张", 1, "aZ"}, {"张a", 0, "Za"}, {"", 0, ""}};
    for (const ByteCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        std::string narrow = "old";
        EXPECT_EQ(CSysBLL::GetFirstPY(GbkCodec::fromUnicode(text).toStdString(), narrow), c.result) << c.text;
        EXPECT_EQ(narrow, c.initials);
        std::u16string wide = u"old";
        EXPECT_EQ(CSysBLL::GetFirstPY(text.toStdU16String(), wide), c.result) << c.text;
        EXPECT_EQ(QString::fromStdU16String(wide), QString::fromUtf8(c.initials));
    }
    // A lead byte without its trail byte.
    std::string out;
    EXPECT_EQ(CSysBLL::GetFirstPY(std::string("a\xD5"), out), 1);
    EXPECT_EQ(out, "a ");
}

// Every GB2312 character of levels 1 and 2 has an initial, and a level-1
// character's range letter is what GetFirstPY gives.
TEST(PinyinTest, DictionaryCoversGb2312)
{
    int characters = 0;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail >= 0xFA)
                continue;  // the end of level 1 is unassigned
            const char bytes[2] = {char(lead), char(trail)};
            const QString ch = GbkCodec::toUnicode(QByteArray(bytes, 2));
            ASSERT_EQ(ch.size(), 1);
            const QString letter = CSysBLL::GetFirstLetter(ch);
            EXPECT_NE(letter, QStringLiteral(" ")) << "no initial for U+" << std::hex << int(ch[0].unicode());
            QString py;
            CSysBLL::GetFirstPY(ch, py);
            EXPECT_NE(py, QStringLiteral(" ")) << "no initial for U+" << std::hex << int(ch[0].unicode());
            ++characters;
        }
    }
    EXPECT_EQ(characters, 6763);
}

}  // namespace
