// Print set-up of a print-template kind, the shop profile in SystemInfo, and
// the product categories chosen within the shop's industry. These let the
// wrapper's exception reach the caller (GetShopName excepted).
#include "CSysBLL.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "ScopedTransaction.h"

namespace {

// Keeps the print settings of each template kind, the shop's profile row, and the product
// categories picked for the shop's industry. This condition ties the last two together: it limits
// UserSelProdType to the industry that SystemInfo holds at the moment the statement runs. A
// category is added once, listed as long as it is not marked imported, and given its update date
// or its mark later. The search code of a category, found by its name, goes into the download
// address.
const QString kCurrentIndustry = QStringLiteral("Industry in (select Industry from SystemInfo)");
// The address of the maker's download server is a setting of QVMain.ini.
const QString kDownloadSection = QStringLiteral("Server");
const QString kDownloadKey = QStringLiteral("DownloadHost");
const QString kDefaultDownloadHost = QStringLiteral("http://download.junhengbu.invalid");

}  // namespace

// The parameter order differs from the order of the placeholders: kindName comes third here but is
// bound last, for the condition. Returns 0 when no kind has that name.
int CSysBLL::UpdatePrintSetup(CppSQLite3DB& db, const QString& printSetup, int linesPerPage, const QString& kindName,
                              int left, int top, const QString& otherPrintSet)
{
    CppSQLite3Statement statement = db.compileStatement(
        QStringLiteral("UPDATE NoteType SET FPrintSetup = ?,FEntrysPerNote=?,FLeft=?,FTop=?,OtherPrintSet=? "
                       "WHERE FNoteTypeName = ? "));
    // The numbers are the 1-based positions of the question marks in the statement. A new column
    // in the SET list moves kindName from 6 to 7.
    statement.bind(1, printSetup);
    statement.bind(2, linesPerPage);
    statement.bind(3, left);
    statement.bind(4, top);
    statement.bind(5, otherPrintSet);
    statement.bind(6, kindName);
    const int changed = statement.execDML();
    statement.finalize();
    return changed;
}

CppSQLite3Query CSysBLL::GetPrintSetup(CppSQLite3DB& db, const QString& kindName)
{
    return db.execQuery(QStringLiteral("select FPrintSetup,FEntrysPerNote,FLeft,FTop,OtherPrintSet from NoteType "
                                       "where FNoteTypeName =?"),
                        {kindName});
}

// Returns true when the kind has a non-empty FPrintSetup, and false when the text is empty or the
// kind does not exist. Read the result as "a set-up is stored". If several rows share the name,
// the last one read decides.
bool CSysBLL::ISPrintSetupNull(CppSQLite3DB& db, const QString& kindName)
{
    bool stored = false;
    CppSQLite3Query q =
        db.execQuery(QStringLiteral("select FPrintSetup from NoteType where FNoteTypeName =?"), {kindName});
    for (; !q.eof(); q.nextRow())
        stored = !q.fieldValue(0).isEmpty();
    return stored;
}

// Empties the whole table; there is no filter by kind.
void CSysBLL::ClearPrintData(CppSQLite3DB& db) { db.execDML(QStringLiteral(" delete from SysPrintData ; ")); }

// Writes the profile row, inserting it when the table is empty. Only the three by-value strings go
// through GetSafeString; the others are stored as given. The result counts the SystemInfo rows
// written and leaves out the moved categories. An exception skips the commit and goes to the
// caller.
int CSysBLL::SaveIndustryInfo(CppSQLite3DB& db, const QString& industry, const QString& /*ignored*/,
                              const QString& operMode, QString companyName, const QString& libraryDownload,
                              QString storeAddress, QString contact)
{
    GetSafeString(companyName);
    GetSafeString(storeAddress);
    GetSafeString(contact);
    // Moving the chosen categories and changing the industry are one change:
    // never the categories under one industry and the profile under another.
    ScopedTransaction unit(db);
    bool hasRow = false;
    {
        // The inner block ends the query before the writes below begin.
        CppSQLite3Query q = db.execQuery(QStringLiteral("select * from SystemInfo"));
        hasRow = !q.eof();
    }
    int changed = 0;
    if (hasRow) {
        // This must run before the profile update, because its condition reads the old industry
        // from SystemInfo. If the profile says A and the new industry is B, the rows under A
        // become B. In the reverse order the condition would look for rows under B and leave those
        // under A behind.
        db.execDML(QStringLiteral("Update UserSelProdType set Industry=? where ") + kCurrentIndustry, {industry});
        changed = db.execDML(QStringLiteral("update SystemInfo set Industry=?,CompanyName =?,\t\t\tOperMode=?,"
                                            "Field1 =?,StoreAddress =?,Contact =?"),
                             {industry, companyName, operMode, libraryDownload, storeAddress, contact});
    } else {
        // One time stamp serves both date columns, so a new row starts with CreateDate equal to
        // LastUpdateDate.
        const QString today = CTime2CString(QDateTime::currentDateTime());
        changed = db.execDML(QStringLiteral("insert into SystemInfo(Industry,CompanyName,OperMode,Version,Field1,"
                                            "StoreAddress,Contact,CreateDate,LastUpdateDate) "
                                            "values(?,?,?,'1.0.0.1',?,?,?,?,?)"),
                             {industry, companyName, operMode, libraryDownload, storeAddress, contact, today, today});
    }
    unit.commit();
    return changed;
}

CppSQLite3Query CSysBLL::GetSysIndustry(CppSQLite3DB& db)
{
    return db.execQuery(QStringLiteral("select * from SystemInfo"));
}

// Never throws a database error: a missing row, an empty name and a failed query all give the
// fallback, so the caller always has a text to show.
QString CSysBLL::GetShopName(CppSQLite3DB& db)
{
    const QString fallback = QStringLiteral("老板");
    try {
        CppSQLite3Query q = db.execQuery(QStringLiteral("select CompanyName from SystemInfo"));
        const QString name = q.eof() ? QString() : q.fieldValue(0);
        return name.isEmpty() ? fallback : name;
    } catch (...) {
        return fallback;
    }
}

// Two things must hold: the profile names an industry, and SystemProdType has a type of that name.
// An industry that is stored but absent from the catalogue counts as not selected.
bool CSysBLL::IsSelectIndustry(CppSQLite3DB& db)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("select Industry from SystemInfo"));
    if (q.eof())
        return false;
    const QString industry = q.fieldValue(0);
    q.finalize();
    if (industry.isEmpty())
        return false;
    CppSQLite3Query counted =
        db.execQuery(QStringLiteral("select count(*) as cnt from SystemProdType where TypeName = ?"), {industry});
    return counted.getIntField(QStringLiteral("cnt")) > 0;
}

int CSysBLL::GetIsIncludeNetProd(CppSQLite3DB& db)
{
    return db.execScalar(QStringLiteral(" SELECT IsIncludeNet FROM SystemInfo LIMIT 1;"));
}

// No condition is needed for the one-row table; the result is 0 when the profile row does not
// exist yet.
int CSysBLL::UpdateIsIncludeNetProd(CppSQLite3DB& db, int value)
{
    return db.execDML(QStringLiteral(" UPDATE SystemInfo SET  IsIncludeNet=? ;"), {value});
}

// Field1 is also the column that SaveIndustryInfo fills from libraryDownload, so a later save of
// the profile replaces the flag set here.
int CSysBLL::UpdateSysDownLaodFlag(CppSQLite3DB& db, const QString& flag)
{
    return db.execDML(QStringLiteral(" UPDATE SystemInfo SET  Field1=? ;"), {flag});
}

// Returns 0 without writing when the pair of type and industry is already there, so choosing a
// category again makes no second row. A new row gets a fixed old LastUpdateDate, which stays until
// one of the two update methods below writes another. IsImport is not set here and takes the
// table's default.
int CSysBLL::SaveSysProdInfo(CppSQLite3DB& db, const QString& industry, const QString& typeName)
{
    if (db.execScalar(QStringLiteral("select count(*) from UserSelProdType where TypeName =? and Industry=?"),
                      {typeName, industry}) > 0)
        return 0;
    return db.execDML(QStringLiteral("insert into UserSelProdType(TypeName,Industry,CreateDate,LastUpdateDate) "
                                     "values(?,?,?,'2000-01-01')"),
                      {typeName, industry, CTime2CString(QDateTime::currentDateTime())});
}

// Sets the date for one type within one industry, and returns 0 when that pair was never chosen.
int CSysBLL::UpdateSysProdNetPriceDate(CppSQLite3DB& db, const QString& industry, const QString& typeName,
                                       const QString& date)
{
    if (db.execScalar(QStringLiteral("select count(1) from UserSelProdType where TypeName =? and Industry=?"),
                      {typeName, industry}) < 1)
        return 0;
    return db.execDML(QStringLiteral("Update UserSelProdType set LastUpdateDate=? where TypeName = ? and Industry=?"),
                      {date, typeName, industry});
}

// Does one of two jobs, depending on date: with a date it writes LastUpdateDate, without one it
// marks the type as imported. Neither statement looks at the industry, so every row of that type
// name changes. Marked rows drop out of GetIndustryInfo and DeleteImportData.
int CSysBLL::UpDateSysProdTypeFlag(CppSQLite3DB& db, const QString& typeName, const QString& date)
{
    if (!date.isEmpty())
        return db.execDML(QStringLiteral("Update UserSelProdType set LastUpdateDate=? where TypeName = ?"),
                          {date, typeName});
    return db.execDML(QStringLiteral("Update UserSelProdType set IsImport = 1 where TypeName = ?"), {typeName});
}

// Lists the current industry's types that are not marked imported. The list is cleared first, so
// names from an earlier call never remain.
void CSysBLL::GetIndustryInfo(CppSQLite3DB& db, QStringList& typeNames)
{
    typeNames.clear();
    CppSQLite3Query q =
        db.execQuery(QStringLiteral("select * from UserSelProdType where IsImport = 0 and ") + kCurrentIndustry);
    if (q.isNull())
        return;
    for (; !q.eof(); q.nextRow())
        typeNames.append(q.fieldValue(QStringLiteral("TypeName")));
}

CppSQLite3Query CSysBLL::GetSysProdTypeInfo(CppSQLite3DB& db)
{
    return db.execQuery(QStringLiteral("select * from UserSelProdType where ") + kCurrentIndustry);
}

// Returns the number of entries, each with four fields in a fixed order joined by semicolons:
// industry, type name, search code, last update date. A reader has to split them by position. The
// join drops a chosen type that SystemProdType lacks, and repeats one that appears there twice.
int CSysBLL::GetUserSelProdTypeInfo(CppSQLite3DB& db, QStringList& entries)
{
    entries.clear();
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("select u.*, s.SearchCode as SearchCode from UserSelProdType u, SystemProdType s "
                       "where u.Industry in (select Industry from SystemInfo) and u.TypeName=s.TypeName"));
    for (; !q.eof(); q.nextRow())
        entries.append(QStringList{q.fieldValue(QStringLiteral("Industry")), q.fieldValue(QStringLiteral("TypeName")),
                                   q.fieldValue(QStringLiteral("SearchCode")),
                                   q.fieldValue(QStringLiteral("LastUpdateDate"))}
                           .join(QLatin1Char(';')));
    return static_cast<int>(entries.size());
}

// A type missing from the catalogue serves as its own search code. GetIndustryURL therefore gets a
// file name in that case too.
QString CSysBLL::GetSearchCodeByName(CppSQLite3DB& db, const QString& typeName)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("select * from SystemProdType where TypeName = ?"), {typeName});
    return q.eof() ? typeName : q.fieldValue(QStringLiteral("SearchCode"));
}

QString CSysBLL::GetIndustryURL(CppSQLite3DB& db, const QString& typeName)
{
    QString host = IniFile::readString(ProgramFolder::file(QStringLiteral("QVMain.ini")), kDownloadSection,
                                       kDownloadKey, kDefaultDownloadHost);
    // The path appended below starts with its own slash, so all trailing slashes of the setting
    // are removed, two as well as one.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/jhb/") + GetSearchCodeByName(db, typeName) + QStringLiteral(".rar");
}

// Deletes the library products of those types in the industry that are not marked imported.
// Products are matched by type name alone.
int CSysBLL::DeleteImportData(CppSQLite3DB& db, const QString& industry)
{
    QStringList typeNames;
    {
        // The names are collected and the query closed before any product is deleted, so no read
        // is open during the deletes.
        CppSQLite3Query q = db.execQuery(
            QStringLiteral("select * from UserSelProdType where Industry =? and IsImport = 0"), {industry});
        for (; !q.eof(); q.nextRow())
            typeNames.append(q.fieldValue(QStringLiteral("TypeName")));
    }
    int changed = 0;
    // Only the library's products: the shop's own (IsLocal not 0) stay.
    for (const QString& typeName : typeNames)
        changed = db.execDML(QStringLiteral("delete from Products where TypeName =? and IsLocal =0 "), {typeName});
    return changed;
}
