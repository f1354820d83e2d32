/*
 * Opens several objects on one name within a single process and checks that text written through
 * one is read through the others. It also covers who counts as the creator, texts too long for the
 * block, removal of the name while blocks are attached, and a block that exists but has no size
 * yet.
 */
#include "NamedSharedMemory.h"
#include "QtPrinters.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

class NamedSharedMemoryTest : public ::testing::Test {
protected:
    // A shared memory object outlives the process until its name is removed.
    void TearDown() override { NamedSharedMemory::remove(name); }
    // The random part keeps test runs going on at the same time apart.
    const QString name = "qvtest-shm-" + QUuid::createUuid().toString(QUuid::Id128);
};

TEST_F(NamedSharedMemoryTest, ProcessesShareOneTextByName)
{
    NamedSharedMemory first(name);
    EXPECT_FALSE(first.openExisting());
    ASSERT_TRUE(first.create(1024));
    EXPECT_TRUE(first.createdHere());
    EXPECT_EQ(first.readText(), "") << "a new block is zero-filled";

    NamedSharedMemory second(name);
    ASSERT_TRUE(second.openExisting());
    EXPECT_FALSE(second.createdHere());
    first.writeText("12");
    EXPECT_EQ(second.readText(), "12");
    second.writeText("2");  // a shorter text ends where it ends
    EXPECT_EQ(first.readText(), "2");
    second.writeText(QString(2000, QLatin1Char('x')));
    // 1024 bytes hold 512 UTF-16 units, and one of them is the closing zero.
    EXPECT_EQ(first.readText().size(), 511) << "cut to the block, zero-ended";

    NamedSharedMemory third(name);
    ASSERT_TRUE(third.create(1024));  // exists already: attaches
    EXPECT_FALSE(third.createdHere());

    // Removing the name leaves attached blocks working; a new one starts empty.
    ASSERT_TRUE(NamedSharedMemory::remove(name));
    first.writeText("1");
    EXPECT_EQ(second.readText(), "1");
    NamedSharedMemory fresh(name);
    EXPECT_FALSE(fresh.openExisting());
}

TEST_F(NamedSharedMemoryTest, BlockNotYetSizedByItsCreatorIsJoined)
{
    // What another process leaves between creating the block and sizing it.
    const QByteArray object = "/" + name.toLatin1() + "." + QByteArray::number(::getuid());
    const int fd = ::shm_open(object.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);

    NamedSharedMemory late(name);
    // An object of size zero does not count as existing, yet create() must accept it and give it
    // its size, after which others can open it.
    EXPECT_FALSE(late.openExisting());
    ASSERT_TRUE(late.create(1024));
    late.writeText("0");
    NamedSharedMemory other(name);
    ASSERT_TRUE(other.openExisting());
    EXPECT_EQ(other.readText(), "0");
}

}  // namespace
