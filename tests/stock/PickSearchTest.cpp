// What the debt, stock and profit reports' pick lists search for as the
// filter edit is typed in or its drop button pressed.
#include "DebtPageParts.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(PickSearch, DropsLeadingSpacesAndTheEditsPrompt)
{
    const QString prompt = QStringLiteral("全部货品");
    const struct {
        const char* typed;
        const char* search;
    } cases[] = {
        {"", ""},
        {"绿茶", "绿茶"},
        {"  绿茶", "绿茶"},
        {"绿 茶 ", "绿 茶 "},
        {"全部货品", ""},
        {" 全部货品", ""},
        {"全部货品a", "全部货品a"},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebtPageParts::SearchText(QString::fromUtf8(c.typed), prompt), QString::fromUtf8(c.search))
            << c.typed;
}

}  // namespace
