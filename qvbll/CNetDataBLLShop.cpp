// The marketplace shop, its items, logistics companies, sender and
// receiver addresses, the area tree and waybill printing.
#include "CNetDataBLL.h"
#include "CNetDataBLLInternal.h"
#include "ScopedTransaction.h"

using namespace NetSql;

namespace {

// UpdateTBShopInfoData reads a shop record by position in this order, so a name that is added or
// moved shifts the values after it. The sender address is picked from the same positions by
// number: state 7, city 8, district 9, address 10 and zip 11.
const QStringList kShopColumns = {
    QStringLiteral("sid"),     QStringLiteral("cid"),      QStringLiteral("nick"),    QStringLiteral("title"),
    QStringLiteral("desc"),    QStringLiteral("bulletin"), QStringLiteral("country"), QStringLiteral("state"),
    QStringLiteral("city"),    QStringLiteral("district"), QStringLiteral("address"), QStringLiteral("zip"),
    QStringLiteral("pic_path"), QStringLiteral("created"), QStringLiteral("modified")};
// An item record runs from 0 (num_iid) to 18 (sku_val). UpdateTBProdData pairs values with columns
// by this order alone.
const QStringList kItemColumns = {
    QStringLiteral("num_iid"),     QStringLiteral("title"),        QStringLiteral("desc"),
    QStringLiteral("price"),       QStringLiteral("cid"),          QStringLiteral("seller_cids"),
    QStringLiteral("props"),       QStringLiteral("outer_id"),     QStringLiteral("list_time"),
    QStringLiteral("delist_time"), QStringLiteral("approve_status"), QStringLiteral("post_fee"),
    QStringLiteral("express_fee"), QStringLiteral("ems_fee"),      QStringLiteral("has_invoice"),
    QStringLiteral("has_warranty"), QStringLiteral("sku_id"),      QStringLiteral("sku_outer_id"),
    QStringLiteral("sku_val")};
// Position of sku_id in kItemColumns, counted from 0. It must move together with that entry,
// because it decides which stored rows UpdateTBProdData deletes.
constexpr int kItemSku = 16;

QString Now() { return BllTexts::NowLong(); }

}  // namespace

// Replaces the stored shop record and, when no address exists yet, derives a sender address from
// it. Returns 0 with errText cleared, or -1 with the reason in errText.
int CNetDataBLL::UpdateTBShopInfoData(CppSQLite3DB& db, const QStringList& shop, QString& errText)
{
    // Checked before anything is deleted, so a record without a sid leaves the stored shop as it
    // is.
    if (At(shop, 0).isEmpty()) {
        errText = QStringLiteral("数据内容为空！");
        return -1;
    }
    // Declared outside the try block and set before each call, so that the handler can log the
    // statement that failed.
    QString sql;
    try {
        // The shop row is replaced as one unit: a failure after the delete
        // must not leave the shop without its row.
        ScopedTransaction unit(db);
        // There is no WHERE because the table holds a single shop: a row stored under a different
        // sid has to go as well.
        sql = QStringLiteral("DELETE FROM net_tbshop");
        db.execDML(sql);
        sql = InsertSql(QStringLiteral("net_tbshop"), kShopColumns);
        db.execDML(sql, FirstValues(shop, int(kShopColumns.size())));
        sql = QStringLiteral("SELECT COUNT(*) FROM net_tbaddress");
        // Only an empty address table is filled, so a sender address that was entered or changed
        // earlier survives the next read of the shop.
        if (db.execScalar(sql) == 0) {
            // The shop's own address is the first sender address.
            sql = QStringLiteral("INSERT INTO net_tbaddress(sender_state,sender_city,sender_district,sender_address,"
                                 "sender_zip,lastupdate) VALUES(?,?,?,?,?,?)");
            // The positions follow the column list of the statement: 7 goes to sender_state, 11 to
            // sender_zip. The time is appended last, for lastupdate.
            SqlParams values = Values(shop, {7, 8, 9, 10, 11});
            values.push_back(Now());
            db.execDML(sql, values);
        }
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("Err: UpdateTBShopInfoData()\r\n%1;\r\nsql=%2").arg(e.errorMessage(), sql);
        Log(errText);
        return -1;
    }
    errText.clear();
    return 0;
}

// Copies the name and address into SystemInfo. Without a WHERE the update reaches every row of
// that table. A failure is logged and returned as -1, with no text for the caller.
int CNetDataBLL::UpdataTBShopInfoData(CppSQLite3DB& db, QString shopName, QString shopAddress)
{
    try {
        db.execDML(QStringLiteral("UPDATE SystemInfo SET CompanyName=?,StoreAddress=? "),
                   {Safe(shopName), Safe(shopAddress)});
    } catch (const CppSQLite3Exception& e) {
        Log(QStringLiteral(" ERR: UpdataTBShopInfoData()\r\n%1\r\n").arg(e.errorMessage()));
        return -1;
    }
    return 0;
}

// Stores one item, or one sku of an item, by deleting the old row and inserting the new one.
// Returns 1 when stored, 0 for an empty list, and -1 for a missing num_iid or a database failure,
// of which only the latter is logged.
int CNetDataBLL::UpdateTBProdData(CppSQLite3DB& db, const QStringList& item, QString)
{
    if (item.isEmpty())
        return 0;
    const QString numIid = At(item, 0);
    if (numIid.isEmpty())
        return -1;
    const QString skuId = At(item, kItemSku);
    QString sql;
    try {
        // Without a sku the record stands for the whole item, so all its rows go, those of former
        // skus included. With a sku only that pair goes: if item 500 has skus 1 and 2, storing
        // 500/2 leaves the row 500/1 alone.
        if (skuId.isEmpty()) {
            sql = QStringLiteral("DELETE FROM net_tbprod WHERE num_iid=?");
            db.execDML(sql, {numIid});
        } else {
            sql = QStringLiteral("DELETE FROM net_tbprod WHERE num_iid=? AND sku_id=?");
            db.execDML(sql, {numIid, skuId});
        }
        // The text is made once: a read stores every item of the shop.
        static const QString insert =
            InsertSql(QStringLiteral("net_tbprod"), kItemColumns, QStringLiteral("last_update"), QStringLiteral("?"));
        sql = insert;
        SqlParams values = FirstValues(item, int(kItemColumns.size()));
        // last_update is the twentieth value, after the 19 item columns, so the time must be
        // appended last.
        values.push_back(Now());
        db.execDML(sql, values);
    } catch (const CppSQLite3Exception& e) {
        Log(QStringLiteral("Err: UpdateTBProdData()\r\n%1\r\n%2").arg(e.errorMessage(), sql));
        return -1;
    }
    return 1;
}

// Adds the companies whose id is not on file yet. An id that occurs twice in rows is stored once,
// with the values of its first row, because the second check already finds it. No transaction is
// opened here; UpdateCompany supplies one around its call.
int CNetDataBLL::InsertCompany(CppSQLite3DB& db, const Rows& rows, int rowCount, QString& errText)
{
    try {
        // The smaller number wins: a rowCount of 10 with 4 rows reads 4, and a negative rowCount
        // reads none.
        const int n = std::min<int>(rowCount, int(rows.size()));
        for (int i = 0; i < n; ++i) {
            const QStringList& row = rows[size_t(i)];
            // An incoming row is ordered code, id, name, while the insert below lists id, code,
            // name; hence the positions 1, 0, 2.
            const QString id = At(row, 1);
            // A company already on file keeps its stored code and name.
            if (db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tblogst WHERE id=?"), {id}) == 0)
                db.execDML(QStringLiteral("INSERT INTO net_tblogst(id,code,name) VALUES(?,?,?)"),
                           {id, At(row, 0), At(row, 2)});
        }
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("InsertCompany() ERR:\r\n %1").arg(e.errorMessage());
        Log(errText);
        return -1;
    }
    return 0;
}

int CNetDataBLL::UpdateCompany(CppSQLite3DB& db, const Rows& rows, int rowCount, QString& errText)
{
    try {
        ScopedTransaction unit(db);
        // The table must be emptied first, because InsertCompany skips ids already on file and
        // would otherwise keep their old codes and names.
        db.execDML(QStringLiteral("DELETE FROM net_tblogst"));
        QString ignored;
        InsertCompany(db, rows, rowCount, ignored);
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("UpdateCompany() ERR:\r\n %1").arg(e.errorMessage());
        Log(errText);
        return -1;
    }
    return 0;
}

// A failure is not logged here. The caller gets an empty result and has to look at errText to tell
// it from an empty table.
CppSQLite3Query CNetDataBLL::GetCompanyInfo(CppSQLite3DB& db, QString& errText)
{
    try {
        return db.execQuery(QStringLiteral("SELECT * FROM net_tblogst"));
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("GetCompanyInfo,%1").arg(e.errorMessage());
        return {};
    }
}

// The name must match exactly; a part of a company name finds nothing.
CppSQLite3Query CNetDataBLL::GetDeliveryComInfo(CppSQLite3DB& db, QString companyName, QString& errText)
{
    try {
        return db.execQuery(QStringLiteral("SELECT * FROM net_tblogst WHERE name=?"), {Safe(companyName)});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("GetDeliveryComInfo,%1").arg(e.errorMessage());
        return {};
    }
}

// The unnamed text parameter is ignored: every stored address is returned, whatever the caller
// passes.
CppSQLite3Query CNetDataBLL::GetSellerInfo(CppSQLite3DB& db, QString, QString& errText)
{
    try {
        return db.execQuery(QStringLiteral("SELECT * FROM net_tbaddress"));
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("GetSellerInfo,%1").arg(e.errorMessage());
        return {};
    }
}

// Gives at most one address. There is no error parameter, so a failure is logged and looks like an
// empty table to the caller.
CppSQLite3Query CNetDataBLL::GetSenderAddr(CppSQLite3DB& db)
{
    try {
        return db.execQuery(QStringLiteral("select * from net_tbaddress limit 1"));
    } catch (const CppSQLite3Exception& e) {
        Log(QStringLiteral("GetSenderAddr 异常：%1").arg(e.errorMessage()));
        return {};
    }
}

bool CNetDataBLL::UpdateSenderAddr(CppSQLite3DB& db, QString name, QString mobile, QString zip, QString province,
                                   QString city, QString district, QString address)
{
    // This order (name, mobile, zip, state, city, district, address) is shared by both statements
    // below; a change to one column list needs the same change here and in the other.
    const SqlParams values{Safe(name), Safe(mobile), Safe(zip), Safe(province), Safe(city), Safe(district),
                           Safe(address)};
    try {
        // An update on an empty table would change nothing, so the count decides between update
        // and insert. The update has no WHERE and writes the same address into every row.
        if (db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbaddress")) > 0) {
            db.execDML(QStringLiteral("UPDATE net_tbaddress SET sender_name=?,sender_mobile=?,sender_zip=?,"
                                      "sender_state=?,sender_city=?,sender_district=?,sender_address=?"),
                       values);
        } else {
            // The insert has an eighth column, lastupdate, so the time is appended to a copy of
            // the shared values.
            SqlParams withTime = values;
            withTime.push_back(Now());
            db.execDML(QStringLiteral("INSERT INTO net_tbaddress(sender_name,sender_mobile,sender_zip,sender_state,"
                                      "sender_city,sender_district,sender_address,lastupdate) VALUES(?,?,?,?,?,?,?,?)"),
                       withTime);
        }
        return true;
    } catch (const CppSQLite3Exception& e) {
        Log(QStringLiteral("UpdateSenderAddr 异常：%1").arg(e.errorMessage()));
        return false;
    }
}

// Overwrites the receiver and the logistics company of the order tid. The result of execDML is
// passed on; -1 means a failure, which is logged and described in errText.
int CNetDataBLL::UpdateReceiverAddr(CppSQLite3DB& db, QString name, QString mobile, QString zip, QString province,
                                    QString city, QString district, QString address, QString companyCode,
                                    QString companyName, QString outerId, QString tid, QString& errText)
{
    try {
        return db.execDML(QStringLiteral("UPDATE net_tbbillmain SET receiver_name=?,receiver_mobile=?,receiver_zip=?,"
                                         "receiver_state=?,receiver_city=?,receiver_district=?,receiver_address=?,"
                                         "companycode=?,companyname=?,outerid=? WHERE tid=?"),
                          {Safe(name), Safe(mobile), Safe(zip), Safe(province), Safe(city), Safe(district),
                           Safe(address), Safe(companyCode), Safe(companyName), Safe(outerId), Safe(tid)});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("UpdateReceiverAddr 异常：%1").arg(e.errorMessage());
        Log(errText);
        return -1;
    }
}

// Lists the direct children of an area in two steps: the name gives an id, and the id selects the
// rows that have it as parent_id. Where several areas share the name, the one with the lowest
// indexid is used.
CppSQLite3Query CNetDataBLL::GetCityInfo(CppSQLite3DB& db, QString areaName, QString& errText)
{
    try {
        CppSQLite3Query area = db.execQuery(
            QStringLiteral("SELECT id FROM net_tbcity WHERE name=? ORDER BY indexid LIMIT 1"), {Safe(areaName)});
        // A name outside the tree lists the provinces.
        const QString parent = area.eof() ? QStringLiteral("1") : area.getStringField(0);
        // The id was copied into parent above, so the first statement can be released before the
        // second one is opened.
        area.finalize();
        return db.execQuery(QStringLiteral("SELECT * FROM net_tbcity WHERE parent_id=? ORDER BY indexid"), {parent});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("GetCityInfo,%1,sql").arg(e.errorMessage());
        Log(errText);
        return {};
    }
}

// Walks down the tree from province to city to district and returns the id of the last level asked
// for. Each step is limited to children of the level above, so that equal names under other
// parents are not picked up.
CppSQLite3Query CNetDataBLL::GetCityInfoByName(CppSQLite3DB& db, QString province, QString city, QString district,
                                               QString& errText)
{
    const QString byName = QStringLiteral("SELECT id FROM net_tbcity WHERE name=? AND parent_id=? ORDER BY indexid");
    try {
        const QString provinceId = db.execScalarStr(
            QStringLiteral("SELECT id FROM net_tbcity WHERE name=? ORDER BY indexid LIMIT 1"), {Safe(province)});
        // Without a district the city itself is the answer, and the walk ends one level earlier.
        if (Safe(district).isEmpty())
            return db.execQuery(byName, {Safe(city), provinceId});
        CppSQLite3Query cityRow = db.execQuery(byName, {Safe(city), provinceId});
        // If the city is not found below the province, the district is looked for directly under
        // the province.
        const QString parent = cityRow.eof() ? provinceId : cityRow.getStringField(0);
        cityRow.finalize();
        return db.execQuery(byName, {Safe(district), parent});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("GetCityInfoByName,%1").arg(e.errorMessage());
        return {};
    }
}

// Finds orders by creation time and by a keyword in buyer, receiver or order number, newest first.
// There is no handler: an exception reaches the caller.
CppSQLite3Query CNetDataBLL::QueryExpressOrder(CppSQLite3DB& db, QString keyword, QString fromDate, QString toDate,
                                               long& count)
{
    // Set before any query runs, so the caller sees 0 if one of them throws.
    count = 0;
    fromDate = Safe(fromDate);
    toDate = Safe(toDate);
    // Month 13 lies after every real date in a text comparison.
    const QString from = (fromDate.isEmpty() ? QStringLiteral("2000-12-31") : fromDate) + QStringLiteral(" 00:00:00");
    // The time of day makes the last day count in full: 2024-05-31 becomes 2024-05-31 23:59:59,
    // which still includes an order created at 18:00 that day.
    const QString to = (toDate.isEmpty() ? QStringLiteral("2100-13-31") : toDate) + QStringLiteral(" 23:59:59");
    const QString pattern = BllTexts::Contains(Safe(keyword));
    // The placeholders are numbered so that ?3 can serve three columns with one bound value. An
    // order without a created time fails both date comparisons and is not listed.
    const QString where = QStringLiteral(" FROM net_tbbillmain WHERE created>=?1 AND created<=?2 AND (buyer_nick LIKE "
                                         "?3 OR receiver_name LIKE ?3 OR tid LIKE ?3)");
    const SqlParams params{from, to, pattern};
    // Count and list share the same condition and parameters; a filter added to only one of them
    // would make the total disagree with the rows.
    count = db.execScalar(QStringLiteral("SELECT COUNT(*)") + where, params);
    return db.execQuery(QStringLiteral("SELECT *") + where + QStringLiteral(" ORDER BY created DESC"), params);
}

// Lines come back in the order of their id. Exceptions reach the caller, as in GetOrderInfo.
CppSQLite3Query CNetDataBLL::GetOrderProds(CppSQLite3DB& db, QString tid)
{
    return db.execQuery(QStringLiteral("SELECT title,price,num FROM net_tbbillitem WHERE tid=? ORDER BY id"),
                        {Safe(tid)});
}

CppSQLite3Query CNetDataBLL::GetOrderInfo(CppSQLite3DB& db, QString tid)
{
    return db.execQuery(QStringLiteral("SELECT * FROM net_tbbillmain WHERE tid=?"), {Safe(tid)});
}

void CNetDataBLL::UpdateOrderIsPrint(CppSQLite3DB& db, const QStringList& tids)
{
    // IFNULL is needed because NULL+1 stays NULL in SQL: an order never printed goes from NULL to
    // 1, the next print makes it 2. A tid listed twice is counted twice.
    for (const QString& tid : tids)
        db.execDML(QStringLiteral("UPDATE net_tbbillmain SET expprint=IFNULL(expprint,0)+1 WHERE tid=?"), {Safe(tid)});
}
