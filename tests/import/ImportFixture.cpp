#include "ImportFixture.h"

#include <CExcelImportDlg.h>
#include <WorkbookWriter.h>

void ImportFixture::SetUp()
{
    SchemaFixture::SetUp();
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
}

void ImportFixture::TearDown() { main.reset(); }

QString ImportFixture::Workbook(const QString& name, const QList<QVariantList>& rows, int row, int col) const
{
    const QString path = folder.file(name);
    WorkbookWriter writer(path);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            if (v.typeId() == QMetaType::Double)
                writer.writeNumber(row - 1 + r, col - 1 + c, v.toDouble());
            else if (v.isValid())
                writer.writeText(row - 1 + r, col - 1 + c, v.toString());
        }
    }
    EXPECT_TRUE(writer.close());
    return path;
}

int ImportFixture::Import(int kind, const QString& path)
{
    CExcelImportDlg dlg(main.get());
    dlg.m_exportUi = &exportUi;
    dlg.m_nImportType = kind;
    return dlg.ImportByKind(path);
}

QStringList ImportFixture::Shown() const
{
    QStringList texts;
    for (const MsgBoxRequest& r : boxes.shown)
        texts.append(r.text);
    return texts;
}

QString ImportFixture::Value(const QString& sql, const QStringList& args)
{
    SqlParams params;
    for (const QString& a : args)
        params.push_back(SqlValue(a));
    CppSQLite3Query q = main->m_db.execQuery(sql, params);
    return q.eof() ? QStringLiteral("<none>") : q.getStringField(0);
}
