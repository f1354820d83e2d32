// The discount rate's one conversion: what the bill page shows after a
// save and reopen, what the print shows, what the lists' SQL gives the
// export and the fraction the due amount is worked with agree for every
// rate a shop types.
#include <CppSQLite3DB.h>
#include <DiscountRate.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DiscountRate, EveryRouteShowsTheRateAsTyped)
{
    struct Case {
        const char* typed;
        const char* shown;      // the rate field and the print
        double dueFraction;     // four places
    };
    const Case cases[] = {
        {"95", "95.00", 0.95}, {"87.5", "87.50", 0.875}, {"33.33", "33.33", 0.3333},
        {"100", "100.00", 1.0}, {"0", "0.00", 0.0},      {"", "0.00", 0.0},
        {"33.335", "33.34", 0.3334}, {"12.345", "12.35", 0.1235},
    };
    QTemporaryDir dir;
    CppSQLite3DB db;
    db.open(dir.filePath(QStringLiteral("rates.db")));
    for (const Case& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        const double stored = DiscountRate::FromPercentText(typed);
        EXPECT_EQ(DiscountRate::PercentText(stored), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_DOUBLE_EQ(DiscountRate::FractionForDue(typed), c.dueFraction) << c.typed;
        // The lists read the stored column as a percentage in SQL.
        const QString percent = db.execScalarStr(
            QStringLiteral("SELECT %1 FROM (SELECT ? AS R);").arg(DiscountRate::PercentSql(QStringLiteral("R"))),
            {QString::number(stored, 'f', 8)});
        EXPECT_EQ(DiscountRate::PercentText(percent.toDouble() / 100.0), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(DiscountRate, TheRateOfTheAmounts)
{
    EXPECT_EQ(DiscountRate::PercentText(DiscountRate::OfAmounts(87.5, 100)), QStringLiteral("87.50"));
    EXPECT_EQ(DiscountRate::PercentText(DiscountRate::OfAmounts(100, 100)), QStringLiteral("100.00"));
    EXPECT_EQ(DiscountRate::PercentText(DiscountRate::OfAmounts(20, 60)), QStringLiteral("33.33"));
    EXPECT_EQ(DiscountRate::PercentText(DiscountRate::OfAmounts(5, 0)), QStringLiteral("100.00"));
}
