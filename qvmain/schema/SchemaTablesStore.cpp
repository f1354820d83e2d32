/*
 * Builds the CREATE TABLE texts from column lists instead of writing each out. storeTables()
 * passes a table name, a key name and the columns to storeTable(), which adds the key, gives bare
 * names a default text type and joins the parts. The order and order-line lists are shared by two
 * tables each, so a change to either list alters both layouts. Amounts, counts and ids from the
 * lists are text as well, so a comparison goes by characters: '9' sorts after '10' unless the
 * query casts.
 */
#include "SchemaTables.h"

#include <QStringList>

namespace {

// The leading blank separates the type from the column name it is appended to; without it "tid"
// would become "tidVARCHAR(100) NULL".
const QString kText = QStringLiteral(" VARCHAR(100) NULL");

// The marketplace's fields are texts unless a column says otherwise; a
// column written with a blank carries its own declaration.
QString storeTable(const QString& table, const QString& key, const QStringList& columns)
{
    // Collecting the parts first lets join() put commas between them only, so the optional key
    // needs no special case. At least a key or one column must be given, as SQLite rejects an
    // empty column list.
    QStringList parts;
    // An empty key name leaves the key column out, as for net_tbaddress.
    if (!key.isEmpty())
        parts << key + QStringLiteral(" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT");
    // "tid" becomes "tid VARCHAR(100) NULL", while "expprint INTEGER default 0" goes in as
    // written. The test looks for a blank anywhere, so a stray one after a bare name would leave
    // that column without a type.
    for (const QString& c : columns)
        parts << (c.contains(QLatin1Char(' ')) ? c : c + kText);
    // For net_tblogst this gives "CREATE TABLE net_tblogst (indexid INTEGER NOT NULL PRIMARY KEY
    // AUTOINCREMENT, id VARCHAR(100) NULL, name VARCHAR(100) NULL, code VARCHAR(100) NULL)". Names
    // go in unquoted, so they must be ones SQLite accepts bare; it does accept the keyword desc.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, parts.join(QStringLiteral(", ")));
}

// local_status starts as the text '0', apart from status, which starts as NULL. The list is filled
// during static initialisation, so storeTables() must not be called from another source file's
// static initialiser, where it may not exist yet.
const QStringList kOrderColumns = {
    QStringLiteral("seller_nick"), QStringLiteral("buyer_nick"), QStringLiteral("title"),
    QStringLiteral("created"), QStringLiteral("tid"), QStringLiteral("seller_rate"),
    QStringLiteral("buyer_rate"), QStringLiteral("status"), QStringLiteral("payment"),
    QStringLiteral("total_fee"), QStringLiteral("post_fee"), QStringLiteral("pay_time"),
    QStringLiteral("consign_time"), QStringLiteral("buyer_memo"), QStringLiteral("seller_memo"),
    QStringLiteral("receiver_name"), QStringLiteral("receiver_state"), QStringLiteral("receiver_city"),
    QStringLiteral("receiver_district"), QStringLiteral("receiver_address"), QStringLiteral("receiver_zip"),
    QStringLiteral("receiver_mobile"), QStringLiteral("receiver_phone"), QStringLiteral("alipay_no"),
    QStringLiteral("buyer_message"), QStringLiteral("companycode"), QStringLiteral("companyname"),
    QStringLiteral("outerid"), QStringLiteral("local_status VARCHAR(100) default '0'"),
    QStringLiteral("expprint INTEGER default 0"), QStringLiteral("local_billcode"), QStringLiteral("local_date"),
    QStringLiteral("creatdatetime varchar(30) NULL")};

// tid, title, status, payment and total_fee are also order columns, so a query joining orders to
// their lines must qualify them with the table name.
const QStringList kOrderLineColumns = {
    QStringLiteral("tid"), QStringLiteral("oid"), QStringLiteral("num_iid"), QStringLiteral("outer_id"),
    QStringLiteral("title"), QStringLiteral("price"), QStringLiteral("num"), QStringLiteral("total_fee"),
    QStringLiteral("payment"), QStringLiteral("sku_id"), QStringLiteral("sku_properties_name"),
    QStringLiteral("status"), QStringLiteral("local_prodid"), QStringLiteral("cid")};

}  // namespace

// Local copies of the marketplace shop, items, orders, refunds, areas,
// logistics companies and sender address, plus the item-to-product mapping.
std::vector<TableDefinition> SchemaTables::storeTables()
{
    const QString id = QStringLiteral("id");
    // Used where the column list already has an id of its own; a generated key also called id
    // would be a duplicate column, and the CREATE would fail.
    const QString indexId = QStringLiteral("indexid");
    std::vector<TableDefinition> t;
    t.push_back({QStringLiteral("net_tbshop"),
                 storeTable(QStringLiteral("net_tbshop"), id,
                            {QStringLiteral("sid"), QStringLiteral("cid"), QStringLiteral("nick"),
                             QStringLiteral("title"), QStringLiteral("desc"), QStringLiteral("bulletin"),
                             QStringLiteral("country"), QStringLiteral("state"), QStringLiteral("city"),
                             QStringLiteral("district"), QStringLiteral("address"), QStringLiteral("zip"),
                             QStringLiteral("pic_path"), QStringLiteral("created"), QStringLiteral("modified")}),
                 {},
                 {},
                 {}});
    // prodid is text, yet SQLite converts it when it is compared with an INTEGER column such as
    // Products.ProductID, so '42' matches 42.
    t.push_back({QStringLiteral("net_tbprodjhb"),
                 storeTable(QStringLiteral("net_tbprodjhb"), id,
                            {QStringLiteral("num_iid"), QStringLiteral("sku_id"), QStringLiteral("prodid")}),
                 {},
                 {},
                 {}});
    // The title entry contains a blank and so keeps its own declaration. SQLite accepts the
    // bracketed type name and treats the column as text, like its neighbours.
    t.push_back({QStringLiteral("net_tbprod"),
                 storeTable(QStringLiteral("net_tbprod"), id,
                            {QStringLiteral("num_iid"), QStringLiteral("title [nvarchar](100) NULL"),
                             QStringLiteral("desc"), QStringLiteral("price"), QStringLiteral("cid"),
                             QStringLiteral("seller_cids"), QStringLiteral("props"), QStringLiteral("outer_id"),
                             QStringLiteral("list_time"), QStringLiteral("delist_time"),
                             QStringLiteral("approve_status"), QStringLiteral("post_fee"),
                             QStringLiteral("express_fee"), QStringLiteral("ems_fee"), QStringLiteral("has_invoice"),
                             QStringLiteral("sku_id"), QStringLiteral("sku_outer_id"), QStringLiteral("sku_val"),
                             QStringLiteral("last_update"), QStringLiteral("has_warranty")}),
                 {},
                 {},
                 {}});
    // The second index leads with status, so it serves a search by status, with or without
    // seller_nick, but not by seller_nick alone.
    t.push_back({QStringLiteral("net_tbbillmain"),
                 storeTable(QStringLiteral("net_tbbillmain"), id, kOrderColumns),
                 {QStringLiteral("CREATE INDEX net_tbbillmain_Index ON net_tbbillmain(tid)"),
                  QStringLiteral("CREATE INDEX net_tbbillmain_Status ON net_tbbillmain(status,seller_nick)")},
                 {},
                 {}});
    // One order may have several lines with the same tid, so the index speeds up fetching them
    // without forcing tid to be unique.
    t.push_back({QStringLiteral("net_tbbillitem"),
                 storeTable(QStringLiteral("net_tbbillitem"), id, kOrderLineColumns),
                 {QStringLiteral("CREATE INDEX net_tbbillitem_Index ON net_tbbillitem(tid)")},
                 {},
                 {}});
    // id and parent_id are both text and match only when spelled alike: '1' doesn't equal '01'.
    t.push_back({QStringLiteral("net_tbcity"),
                 storeTable(QStringLiteral("net_tbcity"), indexId,
                            {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("parent_id"),
                             QStringLiteral("type")}),
                 {},
                 {},
                 {}});
    t.push_back({QStringLiteral("net_tblogst"),
                 storeTable(QStringLiteral("net_tblogst"), indexId,
                            {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("code")}),
                 {},
                 {},
                 {}});
    // With no key and no unique column, each insert adds a row; keeping a single address takes an
    // update, or a delete first.
    t.push_back({QStringLiteral("net_tbaddress"),
                 storeTable(QStringLiteral("net_tbaddress"), {},
                            {QStringLiteral("sender_name"), QStringLiteral("sender_state"),
                             QStringLiteral("sender_city"), QStringLiteral("sender_district"),
                             QStringLiteral("sender_address"), QStringLiteral("sender_zip"),
                             QStringLiteral("sender_mobile"), QStringLiteral("sender_phone"),
                             QStringLiteral("lastupdate")}),
                 {},
                 {},
                 {}});
    // local_status is a bare name here, so it starts as NULL, not '0' as in the order tables; a
    // test for '0' doesn't find a refund whose local_status was never set.
    t.push_back({QStringLiteral("net_tbrefund"),
                 storeTable(QStringLiteral("net_tbrefund"), id,
                            {QStringLiteral("refund_id"), QStringLiteral("sid"), QStringLiteral("refund_fee"),
                             QStringLiteral("desc"), QStringLiteral("payment"), QStringLiteral("status"),
                             QStringLiteral("reason"), QStringLiteral("good_status"), QStringLiteral("order_status"),
                             QStringLiteral("modified"), QStringLiteral("has_good_return"), QStringLiteral("title"),
                             QStringLiteral("num"), QStringLiteral("created"), QStringLiteral("company_name"),
                             QStringLiteral("oid"), QStringLiteral("total_fee"), QStringLiteral("num_iid"),
                             QStringLiteral("outer_id"), QStringLiteral("sku_id"), QStringLiteral("sku_val"),
                             QStringLiteral("tid"), QStringLiteral("seller_nick"), QStringLiteral("buyer_nick"),
                             QStringLiteral("price"), QStringLiteral("address"), QStringLiteral("alipay_no"),
                             QStringLiteral("local_status"), QStringLiteral("local_billcode"),
                             QStringLiteral("local_date"), QStringLiteral("local_prodid"),
                             QStringLiteral("creatdatetime varchar(30) NULL")}),
                 {},
                 {},
                 {}});
    // The older order download's tables: the order-import code still empties
    // them, so they exist with the layout of the current order tables.
    t.push_back({QStringLiteral("net_billmain"),
                 storeTable(QStringLiteral("net_billmain"), id, kOrderColumns),
                 {},
                 {},
                 {}});
    // The tid index of net_tbbillitem isn't repeated here, so a search by tid reads the whole
    // table.
    t.push_back({QStringLiteral("net_billitem"),
                 storeTable(QStringLiteral("net_billitem"), id, kOrderLineColumns),
                 {},
                 {},
                 {}});
    return t;
}
