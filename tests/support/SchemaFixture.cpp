/*
 * Gives each test a program folder with both database files open. The first SetUp of a process
 * runs the real start-up and keeps copies of the two files in a process-wide template; later
 * SetUps copy from it. CreateFiles goes another way: it opens the two files itself and calls the
 * creators directly.
 */
#include "SchemaFixture.h"

#include "SchemaCreator.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The order matters: index 0 is opened as db and index 1 as statsDb.
const QString kFiles[] = {QStringLiteral("data.db"), QStringLiteral("syscfg")};

// The first test of a process runs the real start-up; every later one gets
// a copy of the two files it made, which is the same schema and seed rows
// at a fraction of the cost.
class SchemaTemplate {
public:
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] QString file(const QString& name) const { return m_dir.filePath(name); }
    // Folder and name are joined as they stand, so folder must end in a separator. A failed copy
    // leaves ready() false, and the next test runs the start-up itself.
    void keep(const QString& folder)
    {
        for (const QString& f : kFiles) {
            if (!QFile::copy(folder + f, file(f)))
                return;
        }
        m_ready = true;
    }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

SchemaTemplate& schemaTemplate()
{
    static SchemaTemplate t;
    return t;
}

}  // namespace

void SchemaFixture::CreateSchema(CppSQLite3DB& db, CppSQLite3DB& statsDb, const QString& programFolder)
{
    SchemaCreator creator(db, statsDb, programFolder);
    ASSERT_TRUE(creator.CreateTable());
    ASSERT_TRUE(creator.CreatProjectTable());
    ASSERT_TRUE(creator.CreatPrintTestTable());
    ASSERT_TRUE(creator.CreatPrintTable());
    ASSERT_TRUE(creator.CreatProdTypeTable());
}

void SchemaFixture::CreateFiles(const QString& programFolder)
{
    CppSQLite3DB db;
    CppSQLite3DB statsDb;
    db.open(programFolder + kFiles[0]);
    statsDb.open(programFolder + kFiles[1]);
    CreateSchema(db, statsDb, programFolder);
}

void SchemaFixture::SetUp()
{
    SchemaTemplate& t = schemaTemplate();
    if (t.ready()) {
        for (const QString& f : kFiles)
            ASSERT_TRUE(QFile::copy(t.file(f), folder.file(f)));
        db.open(folder.file(kFiles[0]));
        statsDb.open(folder.file(kFiles[1]));
        return;
    }
    SchemaCreator creator(db, statsDb, folder.path());
    const SchemaStartResult result = creator.RunStartup();
    ASSERT_TRUE(result.ok) << result.errorMessage.toStdString();
    // Both connections are closed before the copy so that the files are complete on disk, then
    // opened again for the test.
    db.close();
    statsDb.close();
    t.keep(folder.path());
    db.open(folder.file(kFiles[0]));
    statsDb.open(folder.file(kFiles[1]));
}
