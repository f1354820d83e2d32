// The element value reader of the gateway's replies: first element by
// name (or by name attribute), text up to the next "<", nothing decoded.
#include "MakeXmlElement.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* xml;
    const char* prefix;
    const char* name;
    const char* expected;
};

TEST(MakeXmlElement, ReadsTheFirstElementsTextUpToTheNextTag)
{
    const Case cases[] = {
        {"<r><state>2</state></r>", "", "state", "2"},
        {"<r><account/></r>", "", "account", ""},
        {"<r><mobile>1</mobile></r>", "", "account", ""},
        {"<r><account>a@b.cn", "", "account", ""},
        {"<r><a> x &amp; y </a><a>second</a></r>", "", "a", " x &amp; y "},
        {"<r><param name=\"sign\">abc</param></r>", "param name", "sign", "abc"},
        {"<r><param name=\"other\">abc</param></r>", "param name", "sign", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeXmlElement(QString::fromUtf8(c.xml), QString::fromUtf8(c.prefix), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.expected))
            << c.xml;
    }
}

}  // namespace
