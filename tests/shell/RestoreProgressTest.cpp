// The restore and the local backup as jobs under a progress: they name their
// steps with the pages done, stop at a cancel while nothing has been
// written (data.db byte-equal, no copy left anywhere), and refuse the
// cancel once data.db is being written.
#include "CDataRestore.h"
#include "ShellFixture.h"

#include <IniFile.h>
#include <TaskProgress.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Outcome = CDataRestore::Outcome;

const QString kProgram = QStringLiteral("2.0.0.0");

class RestoreProgressTest : public ShellFixture {
protected:
    void SetUp() override
    {
        IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("BACKUP"),
                             QStringLiteral("Root"), folder.path());
        ShellFixture::SetUp();
        db.execDML(QStringLiteral("update SystemInfo set Version=?"), {kProgram});
        // Some megabytes, so a copy takes several steps.
        db.execDML(QStringLiteral("insert into SearchHistory (Keyword, Hits) values ('filler', zeroblob(12000000))"));
        backup = folder.file(QStringLiteral("shop.bak"));
        ASSERT_TRUE(QFile::copy(dataFile(), backup));
        CppSQLite3DB copy;
        copy.open(backup);
        copy.execDML(QStringLiteral("insert into SearchHistory (Keyword) values ('restored')"));
    }
    [[nodiscard]] QString dataFile() const { return folder.file(QStringLiteral("data.db")); }
    [[nodiscard]] QByteArray hashOf(const QString& path) const
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // What a restore or a backup writes on its way: private copies, copies
    // being written, the copy kept of the replaced data.
    [[nodiscard]] QStringList leftovers() const
    {
        QStringList found;
        QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            if (name.startsWith(QLatin1String("restore-")) || name.startsWith(QLatin1String("dataRestore_")) ||
                name.endsWith(QLatin1String(".part")))
                found << name;
        }
        return found;
    }
    [[nodiscard]] bool hasMarker()
    {
        return db.execScalar(QStringLiteral("select count(*) from SearchHistory where Keyword='restored'")) == 1;
    }

    QString backup;
};

TEST_F(RestoreProgressTest, ACancelBeforeDataIsWrittenChangesNothingAndLeavesNoCopy)
{
    const qint64 pages = db.execScalar(QStringLiteral("pragma page_count"));
    ASSERT_GT(pages, 2 * 1024) << "the copies must take more than one step";
    const struct {
        QString step;
        qint64 at;
    } cases[] = {
        {CDataRestore::ReadingStep(), 1},
        {CDataRestore::ReadingStep(), pages / 2},
        {CDataRestore::KeepingStep(), pages / 2},
        {CDataRestore::KeepingStep(), pages},  // every page kept, the copy not yet checked
        // The rows half moved, the checks beside the move still running.
        {CDataRestore::MovingStep(), 1},
    };
    const QByteArray before = hashOf(dataFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step.toStdString() + " at " + std::to_string(c.at));
        TaskProgress progress;
        progress.CancelAt(c.step, c.at);
        CDataRestore service(*main, kProgram);
        EXPECT_EQ(service.Restore(backup, progress), Outcome::Cancelled);
        EXPECT_TRUE(progress.Look().cancelled);
        EXPECT_EQ(hashOf(dataFile()), before);
        EXPECT_TRUE(service.KeptCopy().isEmpty());
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_FALSE(hasMarker());
    }
}

TEST_F(RestoreProgressTest, OnceDataIsBeingWrittenTheCancelIsRefusedAndTheRestoreCompletes)
{
    TaskProgress progress;
    progress.CancelAt(CDataRestore::WritingStep(), 1);
    CDataRestore service(*main, kProgram);
    ASSERT_EQ(service.Restore(backup, progress), Outcome::Restored) << service.Error().toStdString();
    const TaskProgress::Seen seen = progress.Look();
    EXPECT_FALSE(seen.cancelled);
    EXPECT_FALSE(seen.cancellable);
    EXPECT_EQ(seen.notCancellableWhy, CDataRestore::WritingWhy());
    // The last step is the writing, every page of it done.
    EXPECT_EQ(seen.step, CDataRestore::WritingStep());
    EXPECT_GT(seen.total, 1000);
    EXPECT_EQ(seen.done, seen.total);
    EXPECT_TRUE(hasMarker());
    EXPECT_TRUE(QFileInfo::exists(service.KeptCopy()));
}

TEST_F(RestoreProgressTest, ABackupCancelledPartWayLeavesNoFileAndAnEarlierOneAsItWas)
{
    const qint64 pages = db.execScalar(QStringLiteral("pragma page_count"));
    const QString target = folder.file(QStringLiteral("out.bak"));
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier backup" : "new file");
        if (earlier) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        TaskProgress progress;
        progress.CancelAt(CDataRestore::CopyingStep(), pages / 2);
        CDataRestore service(*main, kProgram);
        EXPECT_FALSE(service.Backup(target, progress));
        EXPECT_TRUE(progress.Look().cancelled);
        if (earlier) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("earlier"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(target));
        }
        EXPECT_EQ(leftovers(), QStringList());
    }
    // Not cancelled, the same backup is the whole data, checked.
    TaskProgress progress;
    CDataRestore service(*main, kProgram);
    ASSERT_TRUE(service.Backup(target, progress)) << service.Error().toStdString();
    EXPECT_EQ(progress.Look().step, QStringLiteral("正在检查副本……"));
    CppSQLite3DB copy;
    copy.open(target);
    EXPECT_EQ(copy.execScalar(QStringLiteral("select length(Hits) from SearchHistory where Keyword='filler'")), 12000000);
    EXPECT_EQ(leftovers(), QStringList());
}

}  // namespace
