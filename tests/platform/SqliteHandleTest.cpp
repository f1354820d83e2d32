// The one place connections are opened: a connection waits for another's
// lock as its opener says, the busy time-out unless another wait is named.
#include "CppSQLite3DB.h"
#include "SqliteHandle.h"
#include "TempProgramFolder.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

using SqliteHandle::Poll;

struct WaitCase {
    const char* name;
    int busyMs;
    Poll poll;
    bool released;  // the holder lets go while the connection waits
    int result;     // of the connection's BEGIN IMMEDIATE
};

TEST(SqliteHandle, AConnectionWaitsForAnothersLockAsItsOpenerSays)
{
    const WaitCase cases[] = {
        {"the busy time-out outlasts a short hold", SqliteHandle::kBusyTimeoutMs, Poll::Engine, true, SQLITE_OK},
        {"looking every millisecond too", SqliteHandle::kBusyTimeoutMs, Poll::EveryMillisecond, true, SQLITE_OK},
        {"no wait fails at once", 0, Poll::Engine, false, SQLITE_BUSY},
        {"a short wait gives up", 20, Poll::Engine, false, SQLITE_BUSY},
        {"a short wait looking every millisecond gives up", 20, Poll::EveryMillisecond, false, SQLITE_BUSY},
    };
    TempProgramFolder folder;
    // The name as the system spells it, the same file the wrapper opens.
    const QString file = folder.file(QStringLiteral("店铺.db"));
    CppSQLite3DB holder;
    holder.open(file);
    holder.execDML(QStringLiteral("CREATE TABLE T(id INTEGER PRIMARY KEY);"));
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteHandle::Db db;
        ASSERT_EQ(SqliteHandle::Open(file, SQLITE_OPEN_READWRITE, db, c.busyMs, c.poll), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db.get(), "SELECT count(*) FROM T", nullptr, nullptr, nullptr), SQLITE_OK);
        holder.execDML(QStringLiteral("begin transaction;"));
        std::atomic<bool> trying{false};
        int result = -1;
        std::thread waiter([&] {
            trying = true;
            result = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        });
        if (c.released) {
            while (!trying)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            holder.execDML(QStringLiteral("commit transaction;"));
            waiter.join();
        } else {
            waiter.join();
            holder.execDML(QStringLiteral("commit transaction;"));
        }
        EXPECT_EQ(result, c.result);
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// The callers put the engine's words into their own messages.
TEST(SqliteHandle, AFailedOpenKeepsTheHandleForTheEnginesWords)
{
    TempProgramFolder folder;
    SqliteHandle::Db db;
    EXPECT_EQ(SqliteHandle::Open(folder.file(QStringLiteral("无此文件.db")), SQLITE_OPEN_READONLY, db),
              SQLITE_CANTOPEN);
    ASSERT_TRUE(db);
    EXPECT_EQ(sqlite3_errcode(db.get()), SQLITE_CANTOPEN);
}

}  // namespace
