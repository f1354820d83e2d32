/*
 * Sets up the shop an import test runs in, writes its workbooks, runs one importer on them and
 * reads the outcome back as text. A test writes a file with Workbook, hands the returned path to
 * Import, then compares Books or Value and the recorded boxes. Import, Value, Books and
 * AddCustomerAndProducts all go through main, so they work only between SetUp and TearDown.
 */
#include "ImportFixture.h"

#include <CCustomerBLL.h>
#include <CExcelImportDlg.h>
#include <CProductsBLL.h>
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
        // The writer counts from 0, row and col from 1: with row 3 and col 2 the first cell goes
        // to (2, 1), which is B3. Only a double becomes a number; an int would be written as text,
        // so rows must say 2.0, not 2.
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            if (v.typeId() == QMetaType::Double)
                writer.writeNumber(row - 1 + r, col - 1 + c, v.toDouble());
            else if (v.isValid())
                writer.writeText(row - 1 + r, col - 1 + c, v.toString());
        }
    }
    // ASSERT_TRUE needs a void function; here a failed close is recorded and the test goes on with
    // the path.
    EXPECT_TRUE(writer.close());
    return path;
}

int ImportFixture::Import(int kind, const QString& path)
{
    // Each call has its own dialog, so no dialog state passes from one import to the next. The
    // kind is set first because ImportByKind is given only the path.
    CExcelImportDlg dlg(main.get());
    dlg.m_exportUi = &exportUi;
    dlg.m_nImportType = kind;
    dlg.m_progress = progress;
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

QString ImportFixture::Books()
{
    QString all;
    for (const char* table : {"Companies", "Products", "Stocks", "ProdCache", "CompPrice", "BaseData", "AdvancedBaseData",
                              "ProdStyleStock", "BillDataImportTemp"}) {
        // Each field ends in '|', so a test can look for a title with its closing bar. Ordering by
        // rowid lets two dumps be compared as plain strings.
        all += QLatin1String(table) + u':';
        CppSQLite3Query q =
            main->m_db.execQuery(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(table)));
        for (; !q.eof(); q.nextRow()) {
            for (int c = 0; c < q.numFields(); ++c)
                all += q.fieldValue(c) + u'|';
            all += u'\n';
        }
    }
    return all;
}

void ImportFixture::AddCustomerAndProducts()
{
    QString err;
    // A failed ASSERT leaves only this method; the caller runs on.
    ASSERT_GT(CCustomerBLL().InsertCompany(main->m_db, QStringLiteral("老李"), CCustomerBLL::kCustomer, err), 0);
    for (const QString& name : {QStringLiteral("毛巾"), QStringLiteral("牙刷")}) {
        bool exists = false;
        CppSQLite3Query q = CProductsBLL().AddProducts(main->m_db, name, QString(), QString(), QStringLiteral("条"),
                                                       QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                                       QStringLiteral("2"), false, QString(), exists);
        ASSERT_FALSE(exists);
    }
}
