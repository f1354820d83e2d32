// A child process saves bills in a loop and is killed with SIGKILL at a
// random moment, round after round: what it committed must survive whole.
#include "BillsFixture.h"

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern std::string g_testProgram;

namespace {

pid_t startChild(const QString& dataFile, unsigned seed)
{
    const std::string file = dataFile.toStdString();
    const std::string seedText = std::to_string(seed);
    const pid_t pid = fork();
    if (pid == 0) {
        execl(g_testProgram.c_str(), g_testProgram.c_str(), "--save-loop", file.c_str(), seedText.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

}  // namespace

TEST_F(BillsTest, CommittedBillsSurviveAKill)
{
    ASSERT_FALSE(g_testProgram.empty());
    std::mt19937 rng(20240305u);
    int billsMade = 0;
    for (unsigned round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = startChild(db.path(), round);
        ASSERT_GT(child, 0);
        // Long enough for the child to be in the middle of its work.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 900)(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;

        EXPECT_EQ(Text(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        ExpectBooksHold();
        // Every committed bill is whole: lines, ledger rows.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBills b WHERE IsSystem=0 AND NOT EXISTS "
                                       "(SELECT 1 FROM SaleBillItems i WHERE i.SaleID=b.SaleID);")),
                  0);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM PurBills b WHERE IsSystem=0 AND NOT EXISTS "
                                       "(SELECT 1 FROM PurBillItems i WHERE i.PurID=b.PurID);")),
                  0);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBillItems")) + Count(QStringLiteral("SELECT count(*) FROM PurBillItems")),
                  Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE IsSystem=0")));
        billsMade = Count(QStringLiteral("SELECT max(SaleID) FROM SaleBills;")) + Count(QStringLiteral("SELECT max(PurID) FROM PurBills;"));
    }
    // The rounds got work done.
    EXPECT_GT(billsMade, 5);
}
