// A child process saves bills in a loop and is killed with SIGKILL at a
// random moment, round after round: every save it acknowledged (it writes a
// line after each commit) must survive whole.
#include "BillsFixture.h"
#include "Money.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern std::string g_testProgram;

namespace {

pid_t startChild(const QString& dataFile, unsigned seed, const QString& ackFile)
{
    const std::string file = dataFile.toStdString();
    const std::string seedText = std::to_string(seed);
    const std::string ack = ackFile.toStdString();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(g_testProgram.c_str(), g_testProgram.c_str(), "--save-loop", file.c_str(), seedText.c_str(),
              ack.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

struct AckedBill {
    int lines = 0;
    double due = 0;
};
// By "sale"/"purchase" and the bill's ID: the bills the child's
// acknowledged steps leave.
using AckedBills = std::map<std::pair<QString, int>, AckedBill>;

// Reads the child's acknowledgements into the bills they leave, and
// whether the kill came in the middle of a step.
void readAcks(const QString& ackFile, AckedBills& bills, bool& killedInStep, int& acked)
{
    QFile f(ackFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    f.remove();
    killedInStep = !lines.isEmpty() && lines.last().startsWith(QLatin1String("step "));
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() != 5)
            continue;
        ++acked;
        const QString kind = f[0];
        const QString side = kind.endsWith(QLatin1String("sale")) ? QStringLiteral("sale") : QStringLiteral("purchase");
        if (kind.startsWith(QLatin1String("edit ")) || kind.startsWith(QLatin1String("delete ")))
            bills.erase({side, f[1].toInt()});
        if (!kind.startsWith(QLatin1String("delete ")))
            bills[{side, f[2].toInt()}] = {f[3].toInt(), f[4].toDouble()};
    }
}

}  // namespace

TEST_F(BillsTest, CommittedBillsSurviveAKill)
{
    ASSERT_FALSE(g_testProgram.empty());
    std::mt19937 rng(20240305u);
    const QString ackFile = folder.file(QStringLiteral("acks.txt"));
    const QString journal = db.path() + QStringLiteral("-journal");
    AckedBills bills;
    int acked = 0, killsInStep = 0, killsInTransaction = 0;
    for (unsigned round = 1; round <= 8; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = startChild(db.path(), round, ackFile);
        ASSERT_GT(child, 0);
        // The child's start (the sanitizers, a busy machine) takes its own
        // time: the kill comes at a random moment of its work, not before it.
        for (int waited = 0; waited < 600 && QFileInfo(ackFile).size() == 0; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Long enough for the child to be in the middle of its work.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 900)(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
        // A journal left behind (before anything here reads the file and
        // rolls it back) shows the kill hit an open write transaction.
        if (QFileInfo(journal).size() > 0)
            ++killsInTransaction;

        bool killedInStep = false;
        readAcks(ackFile, bills, killedInStep, acked);
        if (killedInStep)
            ++killsInStep;

        EXPECT_EQ(Text(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        ExpectBooksHold();
        ExpectBillsWhole();
        // Every acknowledged bill is there with all its lines and its amount;
        // one the unacknowledged last step edited or deleted may be gone.
        int gone = 0;
        for (auto it = bills.begin(); it != bills.end();) {
            const auto& [key, bill] = *it;
            const bool sale = key.first == QStringLiteral("sale");
            const QString heads = sale ? QStringLiteral("SaleBills WHERE SaleID=?") : QStringLiteral("PurBills WHERE PurID=?");
            const QString items =
                sale ? QStringLiteral("SaleBillItems WHERE SaleID=?") : QStringLiteral("PurBillItems WHERE PurID=?");
            if (Count(QStringLiteral("SELECT count(*) FROM %1;").arg(heads), {key.second}) == 0 && killedInStep &&
                gone == 0) {
                // Taken by the step the kill cut short, after its commit.
                ++gone;
                it = bills.erase(it);
                continue;
            }
            SCOPED_TRACE(key.first.toStdString() + " " + std::to_string(key.second));
            EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM %1;").arg(heads), {key.second}), 1);
            EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM %1;").arg(items), {key.second}), bill.lines);
            EXPECT_NEAR(Number(QStringLiteral("SELECT DiscountAmount FROM %1;").arg(heads), {key.second}), bill.due,
                        0.005);
            ++it;
        }
        if (HasFailure())
            return;
    }
    // The rounds got work done, and kills cut steps and their transactions.
    EXPECT_GT(acked, 10);
    EXPECT_GT(killsInStep, 2);
    EXPECT_GT(killsInTransaction, 0);
    RecordProperty("acknowledged", acked);
    RecordProperty("killsInStep", killsInStep);
    RecordProperty("killsInTransaction", killsInTransaction);
}
