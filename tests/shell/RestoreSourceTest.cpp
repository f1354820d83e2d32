// The private copy of a restore is one committed state of the chosen file,
// however busily another program writes it.
#include "CRestoreSource.h"
#include "ShopCopy.h"
#include "TempProgramFolder.h"

#include <CppSQLite3DB.h>
#include <ScopedTransaction.h>

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(RestoreSource, AFileAnotherProgramCommitsToIsCopiedAsOneCommittedState)
{
    TempProgramFolder folder;
    const QString chosen = folder.file(QStringLiteral("chosen.bak"));
    constexpr int kProducts = 8000;
    ShopCopy::Write(chosen, 0);
    {
        CppSQLite3DB db;
        db.open(chosen);
        ScopedTransaction t(db);
        for (int i = 0; i < kProducts; ++i)
            db.execDML(QStringLiteral("insert into Products (ProductName, Price) values (?, 0)"),
                       {QStringLiteral("货品%1，一个够长的名字，好让表占很多页").arg(i)});
        t.commit();
    }
    // Every commit gives every product one new price: a copy with two
    // prices is torn.
    std::atomic<bool> stop{false};
    std::atomic<int> commits{0};
    std::thread writer([&] {
        CppSQLite3DB db;
        db.open(chosen);
        // A program with little memory: its changes reach the file long
        // before they are committed.
        db.execDML(QStringLiteral("pragma cache_size=5"));
        for (int price = 1; !stop; ++price) {
            try {
                ScopedTransaction t(db);
                db.execDML(QStringLiteral("update Products set Price=?"), {price});
                t.commit();
                ++commits;
            } catch (const CppSQLite3Exception&) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        const int before = commits;
        while (commits < before + 1)
            std::this_thread::yield();
        // Most runs start in the middle of the next transaction.
        std::this_thread::sleep_for(std::chrono::milliseconds(run % 4 * 25));
        const CRestoreSource source(chosen, folder.file(QStringLiteral("data.db")), folder.path());
        ASSERT_EQ(source.Result(), CRestoreSource::State::Copied) << source.Detail().toStdString();
        CppSQLite3DB copy;
        copy.open(source.Copy());
        EXPECT_EQ(copy.execScalar(QStringLiteral("select count(*) from Products")), kProducts);
        EXPECT_EQ(copy.execScalar(QStringLiteral("select count(distinct Price) from Products")), 1);
    }
    stop = true;
    writer.join();
}

TEST(RestoreSource, AFileSwappedForAPipeWhileItIsReadNeverHoldsTheCopy)
{
    TempProgramFolder folder;
    const QString good = folder.file(QStringLiteral("good.bak"));
    ShopCopy::Write(good, 3);
    const QByteArray chosen = QFile::encodeName(folder.file(QStringLiteral("chosen.bak")));
    const QByteArray file = QFile::encodeName(folder.file(QStringLiteral("file.tmp")));
    const QByteArray pipe = QFile::encodeName(folder.file(QStringLiteral("pipe.tmp")));
    // The name stands for the file and for a pipe nobody writes, in turn,
    // as fast as the system renames.
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        for (bool fifo = false; !stop; fifo = !fifo) {
            if (fifo)
                ::mkfifo(pipe.constData(), 0600);
            else
                ::link(QFile::encodeName(good).constData(), file.constData());
            ::rename(fifo ? pipe.constData() : file.constData(), chosen.constData());
        }
    });
    while (!QFileInfo::exists(QFile::decodeName(chosen)))
        std::this_thread::yield();
    int copied = 0;
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE(run);
        const CRestoreSource source(QFile::decodeName(chosen), folder.file(QStringLiteral("data.db")), folder.path());
        const auto state = source.Result();
        EXPECT_TRUE(state == CRestoreSource::State::Copied || state == CRestoreSource::State::NotAFile ||
                    state == CRestoreSource::State::Missing)
            << int(state) << source.Detail().toStdString();
        if (state == CRestoreSource::State::Copied) {
            ++copied;
            EXPECT_EQ(ShopCopy::SaleBills(source.Copy()), 3);
        }
    }
    stop = true;
    swapper.join();
    ::unlink(pipe.constData());
    ::unlink(file.constData());
    // The name left as a file: it is read as ever.
    ::unlink(chosen.constData());
    ASSERT_EQ(::link(QFile::encodeName(good).constData(), chosen.constData()), 0);
    const CRestoreSource after(QFile::decodeName(chosen), folder.file(QStringLiteral("data.db")), folder.path());
    ASSERT_EQ(after.Result(), CRestoreSource::State::Copied) << after.Detail().toStdString() << " after " << copied;
    EXPECT_EQ(ShopCopy::SaleBills(after.Copy()), 3);
}

}  // namespace
