// The web service's flat replies: returnCode is read at the top level only.
#include "XmlReply.h"

#include <gtest/gtest.h>

namespace {

// An empty code stands for every way of having none: nested in a root, absent, or in text that
// does not parse. A reply that breaks off after a complete returnCode gives none either, so the
// code counts only once the whole reply has been read. Blanks around the number are dropped, as "
// 12 " gives "12".
TEST(XmlReply, ReturnCodeIsReadAtTheTopLevelOnly)
{
    const struct {
        const char* reply;
        const char* code;
    } cases[] = {
        {"<returnCode>0</returnCode><nickName>n</nickName>", "0"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><returnCode> 12 </returnCode><message>ok</message>", "12"},
        {"<message>ok</message>\r\n<returnCode>3</returnCode>", "3"},
        {"<returnCode>3</returnCode>", "3"},
        {"<response><returnCode>0</returnCode></response>", ""},  // wrapped in a root
        {"<a><b><returnCode>0</returnCode></b></a>", ""},
        {"<status>0</status>", ""},
        {"not xml", ""},
        {"Offline", ""},
        {"", ""},
        {"<returnCode>0</r>", ""},
        {"<returnCode>0</returnCode><cut", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlReply::GetXmlReturnCode(QString::fromUtf8(c.reply)), QString::fromUtf8(c.code)) << c.reply;
}

// Several elements may stand side by side, with a declaration and line breaks before them. Loose
// text, an unclosed element or an empty string is refused.
TEST(XmlReply, FlatDocumentNeedsElementsAndNothingElse)
{
    EXPECT_TRUE(XmlReply::IsFlatDocument(QStringLiteral("<returnCode>0</returnCode><list><f id=\"1\"/></list>")));
    EXPECT_TRUE(XmlReply::IsFlatDocument(QStringLiteral("<?xml version=\"1.0\"?>\n<returnCode>0</returnCode>")));
    EXPECT_FALSE(XmlReply::IsFlatDocument(QStringLiteral("<returnCode>0</returnCode>stray")));
    EXPECT_FALSE(XmlReply::IsFlatDocument(QStringLiteral("<returnCode>0</returnCode><list>")));
    EXPECT_FALSE(XmlReply::IsFlatDocument(QStringLiteral("Error")));
    EXPECT_FALSE(XmlReply::IsFlatDocument(QString()));
}

}  // namespace
