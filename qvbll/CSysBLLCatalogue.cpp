// The application catalogue Func: what the function list, the home page and
// the application centre show, use counts and hot marks, and entries stored
// from the application store.
#include "BllFailure.h"
#include "SysSettings.h"
#include "BllTexts.h"
#include "CSuperLog.h"
#include "CSysBLL.h"

namespace {

// The columns of a store entry, in the order of its texts.
const QStringList& EntryColumns()
{
    // Built once on first use and shared by the insert and the update. The position of a name is
    // also the position of its text in an entry, so a column moved or added in the middle shifts
    // the index constants below. Desc stands in brackets because it is an SQL keyword.
    static const QStringList columns = {
        QStringLiteral("FuncCode"),     QStringLiteral("FuncName"),      QStringLiteral("FuncType"),
        QStringLiteral("[Desc]"),       QStringLiteral("SmallIcon"),     QStringLiteral("BigIcon"),
        QStringLiteral("FuncStyle"),    QStringLiteral("FuncURL"),       QStringLiteral("Width"),
        QStringLiteral("Height"),       QStringLiteral("ResCode"),       QStringLiteral("IsNormal"),
        QStringLiteral("IsNetStore"),   QStringLiteral("IsApply"),       QStringLiteral("IsUse"),
        QStringLiteral("OrderNo"),      QStringLiteral("Price"),         QStringLiteral("ReleaseDate"),
        QStringLiteral("StartDate"),    QStringLiteral("ExpireDate"),    QStringLiteral("LimitVersion"),
        QStringLiteral("IsRecommend"),  QStringLiteral("TotalUsers"),    QStringLiteral("TotalComments"),
        QStringLiteral("Rating"),       QStringLiteral("Version"),       QStringLiteral("Remark"),
        QStringLiteral("Store_Id"),     QStringLiteral("ShelfId"),       QStringLiteral("ProductType"),
        QStringLiteral("ProductId"),    QStringLiteral("ProductCode"),   QStringLiteral("OrderUrl"),
        QStringLiteral("StoreUrl"),     QStringLiteral("PriceLabel")};
    return columns;
}

// Zero-based positions in EntryColumns and in an entry alike: IsUse is the 15th name, hence 14,
// and ReleaseDate the 18th, hence 17.
constexpr int kCodeText = 0;
constexpr int kNameText = 1;
constexpr int kIsUseText = 14;
constexpr int kReleaseDateText = 17;

QString InsertEntrySql()
{
    // One mark per text. kFuncEntryTexts must equal the number of names in EntryColumns, otherwise
    // SQLite rejects the insert because columns and values differ in number.
    const QStringList marks(CSysBLL::kFuncEntryTexts, QStringLiteral("?"));
    return QStringLiteral("INSERT INTO Func(%1) VALUES(%2)")
        .arg(EntryColumns().join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// Every column but the key's code and the in-use mark, which a stored entry
// keeps; the values follow in the same order.
QString UpdateEntrySql(const QString& where, const QStringList& entry, SqlParams& params)
{
    QStringList sets;
    for (int i = 1; i < CSysBLL::kFuncEntryTexts; ++i) {
        // Skipping before both appends keeps the marks and the values in step. With 35 texts, 33
        // columns are set: index 0 is left out by the loop start and index 14 here.
        if (i == kIsUseText)
            continue;
        sets.append(EntryColumns().at(i) + QStringLiteral("=?"));
        params.emplace_back(entry.at(i));
    }
    return QStringLiteral("UPDATE Func SET %1 WHERE %2").arg(sets.join(QLatin1Char(',')), where);
}

// Includes the in-use mark, so a new entry starts with the store's IsUse although later updates
// leave that column alone.
SqlParams AllTexts(const QStringList& entry)
{
    SqlParams params;
    for (int i = 0; i < CSysBLL::kFuncEntryTexts; ++i)
        params.emplace_back(entry.at(i));
    return params;
}

// Inserts the entry when the key finds none, else updates what the
// condition selects. The store's texts are stored exactly as received.
int StoreEntry(CppSQLite3DB& db, const QStringList& entry, const QString& countSql, const QString& key,
               const QString& where, const SqlParams& whereParams, const QString& logFormat)
{
    QString sql;
    // The builders read the entry with at(), which must not go past its end. A longer entry
    // passes, and its surplus texts are ignored.
    if (entry.size() < CSysBLL::kFuncEntryTexts) {
        CSuperLog::WriteLog(logFormat.arg(QStringLiteral("入口数据不完整(%1项)").arg(entry.size()), QString()),
                            LOG_LEVEL_INFO, true);
        return 0;
    }
    try {
        // Kept up to date before each statement so that the catch below logs the one that failed.
        sql = countSql;
        if (db.execScalar(countSql, {key}) <= 0) {
            sql = InsertEntrySql();
            db.execDML(sql, AllTexts(entry));
        } else {
            SqlParams params;
            sql = UpdateEntrySql(where, entry, params);
            // The WHERE clause comes last in the statement, so its values must follow those of the
            // SET list.
            params.insert(params.end(), whereParams.begin(), whereParams.end());
            db.execDML(sql, params);
        }
        // 1 means that no statement failed, not that a row changed: an update whose condition
        // matches nothing also ends here.
        return 1;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(logFormat.arg(e.errorMessage(), sql), LOG_LEVEL_INFO, true);
        return 0;
    }
}

// -1 for a code no entry has, else the changed-row count of the update.
int SetFuncFlag(CppSQLite3DB& db, const QString& column, const QString& code, int value, const QString& method)
{
    try {
        CppSQLite3Query q = db.execQuery(QStringLiteral("select FuncCode from Func where FuncCode = ?"), {code});
        if (q.eof())
            return -1;
        // Ends the read before the same table is written.
        q.finalize();
        // A column name cannot be bound as a parameter, so it is put into the text; the callers
        // pass fixed literals, while value and code are bound.
        return db.execDML(QStringLiteral("update Func set %1 = ? where FuncCode = ?").arg(column), {value, code});
    } catch (const CppSQLite3Exception& e) {
        // A database error gives -1 as well, so callers cannot tell it from an unknown code except
        // by the failure report.
        BllFailure::Short(method, e);
        return -1;
    }
}

}  // namespace

// Builds the WHERE text from an optional filter and a condition that is never empty. Nothing is
// caught here, so a CppSQLite3Exception reaches the caller.
CppSQLite3Query CSysBLL::GetFuncList(CppSQLite3DB& db, const QString& type, QString keyword, bool applied)
{
    GetSafeString(keyword);
    const bool normalMode = SysSettings::ReadText(db, SysSettings::kAccountMode) == QLatin1String("1");
    QString funcType = type;
    // Entries marked '0' are hidden in mode "1" and those marked '1' in the other modes. Another
    // non-null value shows in both, while a NULL mark fails either comparison and shows in
    // neither.
    QString condition = normalMode ? QStringLiteral(" IsNormal != '0' ") : QStringLiteral(" IsNormal != '1' ");
    if (applied) {
        if (funcType == QLatin1String("4")) {
            // The shop's own applications, of every type.
            condition += QStringLiteral(" AND IsApply = '1' ");
            // Here "4" selects a list and is no FuncType value; left in place, it would add a type
            // filter. Without applied, "4" is compared with FuncType like any other type.
            funcType.clear();
        }
    } else {
        condition += QStringLiteral("AND IsUse='1' ");
    }

    // Each filter ends in AND so that the condition can follow directly, and the brackets keep its
    // OR from bypassing that condition. The values follow the order of the marks: type "2" with a
    // keyword binds "2", then the pattern twice.
    QString filter;
    SqlParams params;
    const QString like = BllTexts::Contains(keyword);
    if (!funcType.isEmpty() && !keyword.isEmpty()) {
        filter = QStringLiteral("(FuncType = ? AND (FuncName like ? OR [Desc] like ?)) AND ");
        params = {funcType, like, like};
    } else if (!funcType.isEmpty()) {
        filter = QStringLiteral("(FuncType = ?) AND ");
        params = {funcType};
    } else if (!keyword.isEmpty()) {
        filter = QStringLiteral("(FuncName like ? OR [Desc] like ?) AND ");
        params = {like, like};
    }
    return db.execQuery(QStringLiteral("SELECT * FROM  Func WHERE %1%2 ORDER BY FuncType, OrderNo").arg(filter, condition),
                        params);
}

CppSQLite3Query CSysBLL::GetFuncByName(CppSQLite3DB& db, const QString& name)
{
    return db.execQuery(QStringLiteral("SELECT * FROM  Func WHERE (FuncName = ?) ORDER BY FuncType, OrderNo"), {name});
}

CppSQLite3Query CSysBLL::GetFuncByCode(CppSQLite3DB& db, const QString& code)
{
    return db.execQuery(QStringLiteral("SELECT * FROM  Func WHERE (FuncCode = ?) ORDER BY FuncType, OrderNo"), {code});
}

int CSysBLL::UpdateAppApply(CppSQLite3DB& db, const QString& code, int value)
{
    return SetFuncFlag(db, QStringLiteral("IsApply"), code, value, QStringLiteral("UpdateAppApply"));
}

int CSysBLL::UpdateAppUse(CppSQLite3DB& db, const QString& code, int value)
{
    return SetFuncFlag(db, QStringLiteral("IsUse"), code, value, QStringLiteral("UpdateAppUse"));
}

int CSysBLL::GetUseCount(CppSQLite3DB& db, const QString& name)
{
    try {
        return db.execScalar(QStringLiteral("select UseCount from Func where FuncName = ?"), {name});
    } catch (const CppSQLite3Exception& e) {
        // A failed read counts as 0, so AddUseCount then leaves the hot mark as it is.
        BllFailure::Short(QStringLiteral("GetUseCount"), e);
        return 0;
    }
}

int CSysBLL::AddUseCount(CppSQLite3DB& db, const QString& name)
{
    try {
        // The count is read back after this increment: going from 9 to 10 keeps the mark, going
        // from 10 to 11 clears it. Both follow-up calls catch their own database errors, so the
        // changed-row count is still returned if they fail.
        const int changed = db.execDML(QStringLiteral("update Func SET UseCount=UseCount+1 where FuncName = ?"), {name});
        // A much-used entry needs no "hot" mark to be found.
        if (GetUseCount(db, name) > 10)
            SetHotFlag(db, name, 0);
        return changed;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("AddUseCount"), e);
        return -1;
    }
}

int CSysBLL::SetHotFlag(CppSQLite3DB& db, const QString& name, int mark)
{
    try {
        return db.execDML(QStringLiteral("update Func SET IsHot=? where FuncName = ?"), {mark, name});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("SetHotFlag"), e);
        return -1;
    }
}

int CSysBLL::UpdateFuncByName(CppSQLite3DB& db, const QStringList& entry)
{
    // A stored entry is replaced only by a newer release.
    const QString name = entry.value(kNameText);
    // With an equal or older release date the update matches no row, yet the call returns 1. The
    // stored FuncCode survives even if the entry carries another one. A short entry yields empty
    // texts from value() and is turned away in StoreEntry.
    return StoreEntry(db, entry, QStringLiteral(" SELECT COUNT(*) FROM Func WHERE FuncName=? "), name,
                      QStringLiteral("FuncName=? AND ReleaseDate < ?"), {name, entry.value(kReleaseDateText)},
                      QStringLiteral(" UpdateFunByName() Err%1;\r\n%2"));
}

int CSysBLL::UpdateFunc(CppSQLite3DB& db, const QStringList& entry)
{
    const QString code = entry.value(kCodeText);
    // No date condition here: an entry with a known code is overwritten whatever its release date,
    // and its name may change with it.
    return StoreEntry(db, entry, QStringLiteral(" SELECT COUNT(*) FROM Func WHERE FuncCode=?"), code,
                      QStringLiteral("FuncCode=?"), {code}, QStringLiteral(" UpdateFun() Err%1;\r\n%2"));
}
