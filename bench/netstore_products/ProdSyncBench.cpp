// The product synchronisation of a shop of 2,000 marketplace items with
// three SKUs each (6,000 rows), the pauses between pages set to zero:
// - the read: the dialog's read from a local stand-in of the proxy (the
//   count, then 100 pages of 20), every row stored in net_tbprod and shown
//   with its local product, which here is found by its merchant code;
// - the save: the 6,000 rows linked to those products in net_tbprodjhb by
//   the save job on its worker;
// - the read again, every row linked by then, as a later synchronisation
//   reads.
// The floors, timed in the same run on a copy of the shop, go through the
// bare APIs: the read's asks the stand-in for the same pages with one bare
// libcurl handle, parses each answer with Qt's JSON reader, writes the rows
// into net_tbprod in one transaction and fills a plain item model with the
// grid's texts; the
// save's writes the same links into net_tbprodjhb, each in a transaction of
// its own, as every link is its own unit (a save cut short keeps the links
// made). Goal: each at most twice its floor, and no growth faster
// than the rows.
#include "CTBDataSyncDlg.h"
#include "CTBProductDlg.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"
#include "ServiceServer.h"
#include "ShopFixture.h"
#include "TempProgramFolder.h"

#include <BareSqlite.h>
#include <BenchMain.h>
#include <BenchShop.h>
#include <IniFile.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using BareSqlite::Statement;

constexpr int kItems = 2000;
constexpr int kSkus = 3;
constexpr int kRows = kItems * kSkus;
const char* const kColours[kSkus] = {"红", "蓝", "白"};

std::string ItemId(int item) { return std::to_string(500000 + item); }
std::string OuterId(int item) { return "M" + std::to_string(10000 + item); }
std::string Title(int item) { return "纯棉T恤" + std::to_string(item); }

// One item of the lists, with its three SKUs.
std::string ItemJson(int item)
{
    std::string json = R"({"num_iid":)" + ItemId(item) + R"(,"title":")" + Title(item) +
                       R"(","price":"59.00","outer_id":")" + OuterId(item) + R"(","skus":[)";
    for (int s = 0; s < kSkus; ++s) {
        json += (s ? "," : "") + std::string(R"({"sku_id":")") + ItemId(item) + std::to_string(s) +
                R"(","outer_id":")" + OuterId(item) + kColours[s] + R"(","properties":"颜色:)" + kColours[s] + R"("})";
    }
    return json + "]}";
}

// The items on sale, paged as asked; the count request gets one item.
ServiceServer::Reply OnSalePage(const httplib::Request& req)
{
    const int page = std::max(1, std::atoi(req.get_param_value("page_no").c_str()));
    const int size = std::max(1, std::atoi(req.get_param_value("page_size").c_str()));
    std::string body = R"({"item_get_response":{"totalResult":")" + std::to_string(kItems) + R"(","items":[)";
    for (int i = (page - 1) * size; i < std::min(kItems, page * size); ++i)
        body += (i > (page - 1) * size ? "," : "") + ItemJson(i);
    return {200, body + "]}}"};
}

// The rows as the reader makes them: merchant code "%s-%d", the title with
// the SKU's properties and the item id.
struct RowTexts {
    QString numIid, outerId, title, skuId, skuOuterId, skuValue;
};

std::vector<RowTexts> Rows()
{
    std::vector<RowTexts> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kItems; ++i)
        for (int s = 0; s < kSkus; ++s) {
            const QString colour = QString::fromUtf8(kColours[s]);
            rows.push_back({QString::fromStdString(ItemId(i)),
                            QStringLiteral("%1-%2").arg(QString::fromStdString(OuterId(i))).arg(s + 1),
                            QStringLiteral("%1 颜色:%2 %3")
                                .arg(QString::fromStdString(Title(i)), colour, QString::fromStdString(ItemId(i))),
                            QString::fromStdString(ItemId(i) + std::to_string(s)),
                            QString::fromStdString(OuterId(i)) + colour, QStringLiteral("颜色:") + colour});
        }
    return rows;
}

struct Shop {
    TempProgramFolder folder;
    QTemporaryDir floorFolder;
    ServiceServer proxy{ServiceServer::Transport::Plain};
    HeadlessMainServices main;
    std::unique_ptr<CTBDataSyncDlg> hub;
    std::unique_ptr<CTBProductDlg> dlg;
    std::vector<RowTexts> rows = Rows();
    std::vector<CTBProdLinkModel::Row> readRows;
    sqlite3* floorDb = nullptr;
};

std::unique_ptr<Shop> g_shop;

Shop& TheShop()
{
    if (g_shop)
        return *g_shop;
    g_shop = std::make_unique<Shop>();
    Shop& s = *g_shop;
    SchemaFixture::CreateFiles(s.folder.path());
    if (!s.proxy.ok() || !IniFile::writeString(s.folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("Server"),
                                               QStringLiteral("StoreProxyHost"), s.proxy.base()))
        std::abort();
    s.proxy.answer("/ec/taobao/items/onsale/get", OnSalePage);
    s.proxy.answer("/ec/taobao/items/inventory/get", R"({"item_get_response":{"totalResult":"0","items":[]}})");
    s.main.OpenDatabases();
    s.main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    s.main.m_strStoreAccount = QStringLiteral("acc1");
    // Every row finds its local product by its merchant code, the SKU's
    // own code as the dialog looks it up.
    CppSQLite3DB& db = s.main.m_db;
    db.execDML(QStringLiteral("BEGIN;"));
    ShopFixture products(db);
    for (const RowTexts& row : s.rows)
        (void)products.AddProduct(row.title, row.skuOuterId);
    db.execDML(QStringLiteral("COMMIT;"));
    const QString floorFile = s.floorFolder.filePath(QStringLiteral("floor.db"));
    if (!QFile::copy(s.folder.file(QStringLiteral("data.db")), floorFile))
        std::abort();
    BareSqlite::check(sqlite3_open(floorFile.toUtf8().constData(), &s.floorDb), s.floorDb);
    BareSqlite::check(sqlite3_exec(s.floorDb, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr), s.floorDb);
    s.hub = std::make_unique<CTBDataSyncDlg>(s.main);
    s.dlg = std::make_unique<CTBProductDlg>(s.main, *s.hub);
    s.dlg->SetPause([](int) { return true; });
    return s;
}

template <typename Signal>
void RunUntil(CTBProductDlg& dlg, Signal signal, const std::function<void()>& start)
{
    QEventLoop loop;
    const auto done = QObject::connect(&dlg, signal, &loop, &QEventLoop::quit);
    start();
    loop.exec();
    QObject::disconnect(done);
}

// A read of the shop's items; a first read finds no links yet, each row
// its product by the merchant code.
int Read(Shop& s, bool first = true)
{
    if (first)
        s.main.m_db.execDML(QStringLiteral("DELETE FROM net_tbprodjhb;"));
    RunUntil(*s.dlg, &CTBProductDlg::ReadFinished, [&s] { s.dlg->StartRead(); });
    if (s.dlg->Unmatched() != 0)
        std::abort();  // every row must show its product, as the floor does
    if (first)
        s.readRows = s.dlg->GridRows();
    return s.dlg->Rows();
}

int Save(Shop& s)
{
    // Each save starts from the read's rows, none linked yet.
    s.main.m_db.execDML(QStringLiteral("DELETE FROM net_tbprodjhb;"));
    s.dlg->ShowRows(s.readRows);
    RunUntil(*s.dlg, &CTBProductDlg::SaveFinished, [&s] { s.dlg->StartSave(); });
    return int(s.main.m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbprodjhb;")));
}

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The read's requests by a bare client on one handle: the count, then the
// pages of the list (a hundredth of the items a page, as the reader asks),
// each answer parsed into its rows as the reader makes them.
std::vector<RowTexts> FetchRows(const Shop& s)
{
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const std::string base = s.proxy.base().toStdString();
    const auto page = [&](int number, int size) {
        body.clear();
        const std::string url = base + "/ec/taobao/items/onsale/get?twaccount=acc1&format=json&page_no=" +
                                std::to_string(number) + "&page_size=" + std::to_string(size) +
                                "&caller=jhb&start_modified=&end_modified=&needsku=1";
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        if (curl_easy_perform(curl) != CURLE_OK)
            std::abort();
        return QJsonDocument::fromJson(QByteArray::fromStdString(body))
            .object()
            .value(QLatin1String("item_get_response"))
            .toObject();
    };
    const int total = page(1, 1).value(QLatin1String("totalResult")).toString().toInt();
    const int size = (total + 99) / 100;
    std::vector<RowTexts> rows;
    rows.reserve(size_t(total) * kSkus);
    for (int number = 1; (number - 1) * size < total; ++number) {
        const QJsonArray items = page(number, size).value(QLatin1String("items")).toArray();
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            const QString numIid = QString::number(item.value(QLatin1String("num_iid")).toInteger());
            const QString outerId = item.value(QLatin1String("outer_id")).toString();
            const QString title = item.value(QLatin1String("title")).toString();
            int position = 0;
            for (const QJsonValue& skuValue : item.value(QLatin1String("skus")).toArray()) {
                const QJsonObject sku = skuValue.toObject();
                const QString properties = sku.value(QLatin1String("properties")).toString();
                rows.push_back({numIid, QStringLiteral("%1-%2").arg(outerId).arg(++position),
                                QStringLiteral("%1 %2 %3").arg(title, properties, numIid),
                                sku.value(QLatin1String("sku_id")).toString(),
                                sku.value(QLatin1String("outer_id")).toString(), properties});
            }
        }
    }
    curl_easy_cleanup(curl);
    return rows;
}

// The floor of the read: the rows fetched, into net_tbprod in one
// transaction, and the grid's texts into a plain model.
int ReadFloor(Shop& s)
{
    const std::vector<RowTexts> fetched = FetchRows(s);
    if (fetched.size() != s.rows.size() || fetched.front().title != s.rows.front().title ||
        fetched.back().skuOuterId != s.rows.back().skuOuterId)
        std::abort();  // the floor must read what the page reads
    BareSqlite::check(sqlite3_exec(s.floorDb, "DELETE FROM net_tbprod; BEGIN;", nullptr, nullptr, nullptr),
                      s.floorDb);
    Statement insert(s.floorDb,
                     "INSERT INTO net_tbprod (num_iid, title, \"desc\", price, cid, seller_cids, props, outer_id, "
                     "list_time, delist_time, approve_status, post_fee, express_fee, ems_fee, has_invoice, "
                     "has_warranty, sku_id, sku_outer_id, sku_val, last_update) "
                     "VALUES (?, ?, '', '59.00', '', '', '', ?, '', '', '', '', '', '', 'false', 'false', ?, ?, ?, "
                     "'2026-12-27 09:00:00')");
    QStandardItemModel model(kRows + 1, CTBProductDlg::kColCount + 1);
    int r = 0;
    for (const RowTexts& row : fetched) {
        insert.text(1, row.numIid);
        insert.text(2, row.title);
        insert.text(3, row.outerId);
        insert.text(4, row.skuId);
        insert.text(5, row.skuOuterId);
        insert.text(6, row.skuValue);
        insert.run(s.floorDb);
        ++r;
        model.setItem(r, 0, new QStandardItem(QString::number(r)));
        model.setItem(r, CTBProductDlg::kColNumIid, new QStandardItem(row.numIid));
        model.setItem(r, CTBProductDlg::kColKind, new QStandardItem(QStringLiteral("销售中")));
        model.setItem(r, CTBProductDlg::kColOuterId, new QStandardItem(row.outerId));
        model.setItem(r, CTBProductDlg::kColTitle, new QStandardItem(row.title));
        model.setItem(r, CTBProductDlg::kColCode, new QStandardItem(row.skuOuterId));
        model.setItem(r, CTBProductDlg::kColName, new QStandardItem(row.title));
        model.setItem(r, CTBProductDlg::kColState, new QStandardItem(QStringLiteral("未关联")));
        model.setItem(r, CTBProductDlg::kColProductId, new QStandardItem(QString::number(r)));
        model.setItem(r, CTBProductDlg::kColSkuId, new QStandardItem(row.skuId));
        model.setItem(r, CTBProductDlg::kColValue, new QStandardItem(row.skuOuterId + row.title));
    }
    BareSqlite::check(sqlite3_exec(s.floorDb, "COMMIT;", nullptr, nullptr, nullptr), s.floorDb);
    return r;
}

// The floor of the save: the links into net_tbprodjhb one by one.
int SaveFloor(Shop& s)
{
    BareSqlite::check(sqlite3_exec(s.floorDb, "DELETE FROM net_tbprodjhb;", nullptr, nullptr, nullptr), s.floorDb);
    Statement insert(s.floorDb, "INSERT INTO net_tbprodjhb (num_iid, sku_id, prodid) VALUES (?, ?, ?)");
    int r = 0;
    for (const RowTexts& row : s.rows) {
        insert.text(1, row.numIid);
        insert.text(2, row.skuId);
        insert.text(3, QString::number(++r));
        insert.run(s.floorDb);
    }
    return r;
}

void BM_Read(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Read(TheShop()));
}
void BM_ReadFloor(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFloor(TheShop()));
}
void BM_Save(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Save(TheShop()));
}
void BM_SaveFloor(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveFloor(TheShop()));
}

}  // namespace

BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    // The shop, its products and the dialog are made before anything is
    // timed.
    (void)TheShop();
    app.RunBenchmarks();
    Shop& s = TheShop();
    long rows = 0;
    long links = 0;
    const BenchMain::FloorTable table(36, "online store products");
    const auto read = table.TimedRow("read", rows, [&s, &rows] { rows = Read(s); }, [&s] { ReadFloor(s); });
    table.TimedRow("save of the links", links, [&s, &links] { links = Save(s); }, [&s] { SaveFloor(s); });
    // Every row linked now: the read of a later synchronisation.
    table.Row("read again, every row linked", rows, BenchMain::BestMs([&s] { Read(s, false); }), read.floor);
    sqlite3_close(s.floorDb);
    g_shop.reset();
    return 0;
}
