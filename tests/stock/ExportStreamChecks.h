#pragma once
#include "XlsxCells.h"

#include <CTaskProgressDlg.h>
#include <ExportWrite.h>
#include <TaskProgress.h>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

// Writes an export's rows to a file at a path.
using ExportWriter = std::function<ExportEnd(const QString& path, TaskProgress& progress)>;

// A streamed export under the progress window: the step and its units, one
// a row, all done; the file it gives equals expected; a cancel at any of
// the units leaves no new file and the old one whole (expected empty: any
// file will do), and no temporary file
// is left in folder beside the files named in kept.
inline void ExpectStreamedExport(const ExportWriter& write, const QString& folder, const QString& name, qint64 rows,
                                 const QStringList& expected, std::initializer_list<qint64> cancelAt,
                                 const QStringList& kept)
{
    const QString path = folder + name;
    TaskProgress seen;
    ASSERT_EQ(RunTask(nullptr, QStringLiteral("导出"),
                      [&](TaskProgress& progress) {
                          const bool written = write(path, progress) == ExportEnd::Written;
                          const TaskProgress::Seen look = progress.Look();
                          seen.Step(look.step, look.total);
                          seen.SetDone(look.done);
                          return written;
                      }),
              TaskEnd::Done);
    EXPECT_EQ(seen.Look().step, ExportWords::kStep);
    EXPECT_EQ(seen.Look().total, rows);
    EXPECT_EQ(seen.Look().done, rows);
    ASSERT_TRUE(QFile::exists(path));
    const QStringList whole = XlsxCells(path);
    if (!expected.isEmpty())
        EXPECT_EQ(whole, expected);
    for (const qint64 at : cancelAt) {
        SCOPED_TRACE(at);
        const QString fresh = folder + QStringLiteral("fresh%1.xlsx").arg(at);
        TaskProgress cancelled;
        cancelled.CancelAt(at);
        EXPECT_EQ(write(fresh, cancelled), ExportEnd::Cancelled);
        EXPECT_FALSE(QFile::exists(fresh));
        TaskProgress again;
        again.CancelAt(at);
        EXPECT_EQ(write(path, again), ExportEnd::Cancelled);
        EXPECT_EQ(XlsxCells(path), whole);
    }
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.xlsx*")}, QDir::Files | QDir::Hidden), kept);
}
