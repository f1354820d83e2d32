/*
 * Compares the version found for the running program and for two built files with
 * QV_EXPECTED_VERSION, and expects an empty string from files that carry no usable version.
 */
#include "FileVersion.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(FileVersion, CurrentAndBuiltFilesCarryTheProjectVersion)
{
    EXPECT_EQ(FileVersion::current(), QV_EXPECTED_VERSION);
    EXPECT_EQ(FileVersion::ofFile(ProgramFolder::executablePath()), QV_EXPECTED_VERSION);
    EXPECT_EQ(FileVersion::ofFile(QStringLiteral(QV_QVBLL_FILE)), QV_EXPECTED_VERSION);
}

TEST(FileVersion, FilesWithoutARecordHaveNone)
{
    TempProgramFolder folder;
    QFile plain(folder.file("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // The marker text is there but no version follows it, so finding the marker alone must not
    // count as a record.
    plain.write("\x01QVFILEVERSION:not-a-version\x01 and no record");
    plain.close();
    EXPECT_EQ(FileVersion::ofFile(folder.file("plain.txt")), "");
    EXPECT_EQ(FileVersion::ofFile(folder.file("missing.exe")), "");
    EXPECT_EQ(FileVersion::ofFile("/bin/sh"), "");
}

}  // namespace
