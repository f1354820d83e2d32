// The one check of every restore: a shop's books, whole, of this program's
// version or older.
#include "CRestoreCandidate.h"
#include "ShopCopy.h"
#include "TempProgramFolder.h"

#include <CppSQLite3DB.h>

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Verdict = CRestoreCandidate::Verdict;

// Has no WHERE, so it relies on SystemInfo holding the one row of a shop. The connection is local
// and ends before the file is checked.
void SetVersion(const QString& path, const QString& version)
{
    CppSQLite3DB db;
    db.open(path);
    db.execDML(QStringLiteral("UPDATE SystemInfo SET Version=?"), {version});
}

TEST(RestoreCandidate, OnlyAWholeShopOfThisVersionOrOlderPasses)
{
    TempProgramFolder folder;
    const QString program = QStringLiteral("2.0.0.0");
    const struct {
        const char* name;
        // Gets a path where no file exists yet and must leave a finished file there.
        std::function<void(const QString&)> make;
        Verdict verdict;
        const char* reason;  // part of Reason()
    } cases[] = {
        {"older shop", [](const QString& p) { ShopCopy::WriteWhole(p, 2); }, Verdict::Good, ""},
        {"same version", [](const QString& p) { ShopCopy::WriteWhole(p, 0); SetVersion(p, QStringLiteral("2.0.0.0.3")); },
         Verdict::Good, ""},
        {"no version to compare", [](const QString& p) { ShopCopy::WriteWhole(p, 0); SetVersion(p, QStringLiteral("2.1")); },
         Verdict::Good, ""},
        {"newer", [](const QString& p) { ShopCopy::WriteWhole(p, 0); SetVersion(p, QStringLiteral("2.0.0.10")); },
         Verdict::Newer, "数据文件版本高于本程序（文件 2.0.0.10，本程序 2.0.0.0）"},
        {"newer, three parts", [](const QString& p) { ShopCopy::WriteWhole(p, 0); SetVersion(p, QStringLiteral("2.1.0")); },
         Verdict::Newer, "数据文件版本高于本程序"},
        {"one table with its row",
         [](const QString& p) { ShopCopy::Write(p, 0, {QStringLiteral("SystemInfo")}); }, Verdict::NotOurs,
         "不是钧衡簿的数据文件"},
        {"no SystemInfo row",
         [](const QString& p) {
             // Starts from a whole shop, so the missing row alone must lead to the refusal.
             ShopCopy::WriteWhole(p, 0);
             CppSQLite3DB db;
             db.open(p);
             db.execDML(QStringLiteral("DELETE FROM SystemInfo"));
         },
         Verdict::NotOurs, "不是钧衡簿的数据文件"},
        {"no database",
         [](const QString& p) {
             QFile f(p);
             // A failed ASSERT leaves only this lambda; the loop goes on and stops at its own open
             // of the file.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         },
         Verdict::NotOurs, "不是钧衡簿的数据文件"},
        {"empty file",
         [](const QString& p) {
             // Opening for writing creates the file with no bytes. SQLite takes such a file for an
             // empty database, so the refusal cannot depend on an error at opening.
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         Verdict::NotOurs, "不是钧衡簿的数据文件"},
        {"damaged",
         [](const QString& p) {
             // The damage hits the very table that holds the version, and the verdict must still
             // be Damaged, not NotOurs.
             ShopCopy::WriteWhole(p, 1);
             ShopCopy::DamageTable(p, QStringLiteral("SystemInfo"));
         },
         Verdict::Damaged, "文件已损坏"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The number rises before use, so the first case is candidate1.db, which the checks after
        // the loop open again.
        const QString path = folder.file(QStringLiteral("candidate%1.db").arg(++n));
        c.make(path);
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // Taken before the check, to prove afterwards that it changed no byte.
        const QByteArray bytes = before.readAll();
        before.close();

        const CRestoreCandidate check = CRestoreCandidate::Check(path, program);
        EXPECT_EQ(check.Result(), c.verdict) << check.Detail().toStdString();
        EXPECT_EQ(check.IsGood(), c.verdict == Verdict::Good);
        // A good file must give no reason at all. The empty text in its case could not show that,
        // since every string contains it.
        if (c.verdict == Verdict::Good)
            EXPECT_TRUE(check.Reason().isEmpty());
        else
            EXPECT_TRUE(check.Reason().contains(QString::fromUtf8(c.reason))) << check.Reason().toStdString();
        // Only read.
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
    }
    // The older shop, written with 2 bills and never given to SetVersion, so it still has the
    // version ShopCopy wrote.
    const QString shop = folder.file(QStringLiteral("candidate1.db"));
    EXPECT_EQ(CRestoreCandidate::Check(shop, program).Bills(), 2);
    EXPECT_EQ(CRestoreCandidate::Check(shop, program).Version(), QStringLiteral("1.0.0.1"));
}

}  // namespace
