// Waybills and the senders and receivers saved with them.
#include "CDBAdapter.h"

#include "WaybillFields.h"

#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <ScopedTransaction.h>

#include <QStringList>

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// A bill's identifier from a window or a job: a number, 0 when it is none.
qint64 idOf(const QString& id) { return id.trimmed().toLongLong(); }

// The fields of a record, in the order of the table's columns.
SqlParams columnsOf(const WaybillRecord& r)
{
    // Walks the same kFields table as fieldList, which keeps values and placeholders aligned. A
    // field added to that table reaches the insert and the update without a change here.
    SqlParams values;
    values.reserve(WaybillFields::kFields.size());
    for (const WaybillFields::Field& f : WaybillFields::kFields)
        values.emplace_back(r.*(f.member));
    return values;
}

// The statements name every field of the table, each bound in its order.
QString fieldList(const char* eachColumn)
{
    // The pattern is filled in once per column and the parts are joined by commas. For SellerName,
    // "%1" gives SellerName and "%1 = ?" gives SellerName = ?.
    QStringList parts;
    for (const WaybillFields::Field& f : WaybillFields::kFields)
        parts << QString::fromLatin1(eachColumn).arg(QLatin1String(f.column));
    return parts.join(QStringLiteral(", "));
}

// One question mark per field, so three fields would give "?, ?, ?". It must stay above
// kInsertBill, because constants of one file are initialized from top to bottom.
const QString kPlaceholders =
    QStringList(qsizetype(WaybillFields::kFields.size()), QStringLiteral("?")).join(QStringLiteral(", "));
// ID and IsPrint are not named, so SQLite assigns the ID and the bill starts with its default of
// 0, unprinted.
const QString kInsertBill =
    QStringLiteral("INSERT INTO ExpressBill (%1) VALUES (%2);").arg(fieldList("%1"), kPlaceholders);
// The ID is the last parameter, after all the fields. IsPrint is not set, so editing a bill keeps
// its print count.
const QString kUpdateBill = QStringLiteral("UPDATE ExpressBill SET %1 WHERE ID = ?;").arg(fieldList("%1 = ?"));

}  // namespace

// Unprinted bills come first, and within the same print count the newest come first. Without all,
// a bill printed even once is left out. A failed query is logged and gives a default-constructed
// result.
CppSQLite3Query CDBAdapter::GetExpressBillforPrint(bool all)
{
    const QString sql = all ? QStringLiteral("SELECT * FROM ExpressBill ORDER BY IsPrint ASC, ID DESC;")
                            : QStringLiteral("SELECT * FROM ExpressBill WHERE IsPrint < 1 ORDER BY IsPrint ASC, ID DESC;");
    try {
        return m_db.execQuery(sql);
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetExpressBillforPrint异常：%1,%2").arg(e.errorMessage(), sql));
        return {};
    }
}

CppSQLite3Query CDBAdapter::GetExpressBillByID(const QString& id)
{
    try {
        // Text that is no number becomes 0. SQLite assigns these IDs from 1 upwards, so 0 finds no
        // row.
        return m_db.execQuery(QStringLiteral("SELECT * FROM ExpressBill WHERE ID = ?;"), {idOf(id)});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetExpressBillByID异常：%1").arg(e.errorMessage()));
        return {};
    }
}

// Returns 0 on success, not the new ID, and -1 on failure. ParseJsonData2DB calls this inside its
// own unit and turns -1 into an exception, which undoes the whole job.
int CDBAdapter::InsertExpressBill(const WaybillRecord& record)
{
    try {
        ScopedTransaction unit(m_db);
        m_db.execDML(kInsertBill, columnsOf(record));
        // The results of both saves are ignored on purpose: SavePerson logs its own failure and
        // undoes only its own unit, so the bill is still stored.
        SaveExpSender(record);
        SaveBuyer(record);
        unit.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("InsertExpressBill异常：%1").arg(e.errorMessage()));
        return -1;
    }
}

// The result tells whether the statements ran, not whether a bill had this ID: the row count is
// not read. The sender and receiver are saved in either case.
int CDBAdapter::UpdateExpressBill(const WaybillRecord& record, const QString& id)
{
    try {
        ScopedTransaction unit(m_db);
        SqlParams params = columnsOf(record);
        // Must be appended after the fields, because WHERE ID = ? is the last placeholder in
        // kUpdateBill.
        params.emplace_back(idOf(id));
        m_db.execDML(kUpdateBill, params);
        SaveExpSender(record);
        SaveBuyer(record);
        unit.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("UpdateExpressBill异常：%1").arg(e.errorMessage()));
        return -1;
    }
}

// Returns the number of deleted rows. 0 means either that no bill has this ID or that the
// statement failed. The saved sender and receiver stay in ExpressUser.
int CDBAdapter::DeleteExpressBill(const QString& id)
{
    try {
        return m_db.execDML(QStringLiteral("DELETE FROM ExpressBill WHERE ID = ?;"), {idOf(id)});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("DeleteExpressBill异常：%1").arg(e.errorMessage()));
        return 0;
    }
}

// The first increase, from 0 to 1, takes the bill out of the unprinted list of
// GetExpressBillforPrint. The result is 1 even after a logged failure.
int CDBAdapter::IncreasePrintCount(const QString& id)
{
    try {
        m_db.execDML(QStringLiteral("UPDATE ExpressBill SET IsPrint = IsPrint + 1 WHERE ID = ?;"), {idOf(id)});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("IncreasePrintCount异常：%1").arg(e.errorMessage()));
    }
    return 1;
}

// A blank ID is turned away before the store is touched. A result of 1 means that the statement
// ran, not that a bill matched.
int CDBAdapter::UpdateBillCourier(const QString& courier, const QString& expressId, const QString& id)
{
    if (id.trimmed().isEmpty())
        return 0;
    try {
        m_db.execDML(QStringLiteral("UPDATE ExpressBill SET GdsCompany = ?, ExpressID = ? WHERE ID = ?;"),
                     {courier, expressId, idOf(id)});
        return 1;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("UpdateBillCourier异常：%1").arg(e.errorMessage()));
        return 0;
    }
}

// Type 1 marks senders and type 2 receivers in ExpressUser. The same name can therefore be saved
// once as each, with separate details. The last argument only names the operation in the log.
int CDBAdapter::SaveExpSender(const WaybillRecord& record) { return SavePerson(record, 1, "SaveExpSender"); }

int CDBAdapter::SaveBuyer(const WaybillRecord& record) { return SavePerson(record, 2, "SaveBuyer"); }

// Inserts the person or, if the name is already saved under this type, overwrites the details with
// those of the latest bill. An empty name is treated as a key like any other. Exceptions are
// caught here and become -1, so they do not reach the caller's unit.
int CDBAdapter::SavePerson(const WaybillRecord& r, int type, const char* operation)
{
    const bool sender = type == 1;
    const QString& name = sender ? r.SellerName : r.BuyerName;
    // The order must match the column lists of both statements below, where City comes before
    // State. The last value, the bill's courier, goes into the person's Note.
    const SqlParams values = sender ? SqlParams{r.SellerCompany, r.SellerPhone, r.SellerMobile, r.SellerAddr,
                                                r.FromCity, r.FromState, r.FromDistrict, r.SellerPostCode,
                                                r.GdsCompany}
                                    : SqlParams{r.BuyerCompany, r.BuyerPhone, r.BuyerMobile, r.BuyerAddr, r.ToCity,
                                                r.ToState, r.ToDistrict, r.BuyerPostCode, r.GdsCompany};
    try {
        // Its own unit inside the bill's: a failed person leaves the bill.
        ScopedTransaction unit(m_db);
        const int rows = m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM ExpressUser WHERE Name = ? AND Type = ?;"),
                                         {name, type});
        SqlParams params = values;
        if (rows > 0) {
            // Name and type are appended because the update has them at its end, in the WHERE
            // clause.
            params.emplace_back(name);
            params.emplace_back(type);
            m_db.execDML(QStringLiteral("UPDATE ExpressUser SET CompanyName = ?, Phone = ?, Mobile = ?, Address = ?, "
                                        "City = ?, State = ?, District = ?, PostCode = ?, Note = ? "
                                        "WHERE Name = ? AND Type = ?;"),
                         params);
        } else {
            // The insert names them first instead. Putting type in front and then name in front of
            // it gives name, type and the nine values: eleven for eleven placeholders.
            params.insert(params.begin(), SqlValue(type));
            params.insert(params.begin(), SqlValue(name));
            m_db.execDML(QStringLiteral("INSERT INTO ExpressUser (Name, Type, CompanyName, Phone, Mobile, Address, City, "
                                        "State, District, PostCode, Note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                         params);
        }
        unit.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("%1异常：%2").arg(QLatin1String(operation), e.errorMessage()));
        return -1;
    }
}

// Finds the text anywhere in the name. With instr, the characters % and _ are ordinary text, as
// they would not be with LIKE, and upper and lower case differ.
CppSQLite3Query CDBAdapter::GetExpressUserByNameType(const QString& text, int type)
{
    try {
        return m_db.execQuery(QStringLiteral("SELECT * FROM ExpressUser WHERE Type = ? AND instr(Name, ?) > 0;"),
                              {type, text});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetExpressUserByNameType异常：%1").arg(e.errorMessage()));
        return {};
    }
}

// Exact match on the same pair that SavePerson uses as its key.
CppSQLite3Query CDBAdapter::GetExpressUserByName(const QString& name, int type)
{
    try {
        return m_db.execQuery(QStringLiteral("SELECT * FROM ExpressUser WHERE Name = ? AND Type = ?;"), {name, type});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetExpressUserByName异常：%1").arg(e.errorMessage()));
        return {};
    }
}
