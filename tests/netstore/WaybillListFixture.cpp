/*
 * Builds the data and the listener that the waybill print tests run against. SetUp fills the
 * database with a sender, orders, goods and areas under a fixed clock, and the helpers tick grid
 * rows or read back print counts and job texts. JobSocketStandIn runs a CPrintJobServer on its own
 * thread, so a test can block while sending and still get an answer. The job list is shared
 * between both threads under a lock, and the refuse flag is atomic.
 */
#include "WaybillListFixture.h"

#include <CNetDataBLL.h>
#include <CPrintJobServer.h>
#include <SpreadApi.h>

#include <QFile>
#include <QJsonDocument>

JobSocketStandIn::JobSocketStandIn()
{
    // The thread must run before the blocking call below, which waits for its event loop.
    m_thread.start();
    m_server = new CPrintJobServer([this](const QString& json) {
        // The job is recorded before the flag is read, so a refused job also appears in jobs().
        std::lock_guard<std::mutex> hold(m_lock);
        m_jobs.append(json);
        return !m_refuse.load();
    });
    m_server->moveToThread(&m_thread);
    // Blocking until Listen is done means m_listening is final when the constructor returns.
    QMetaObject::invokeMethod(m_server, [this] { m_listening = m_server->Listen(); }, Qt::BlockingQueuedConnection);
}

JobSocketStandIn::~JobSocketStandIn()
{
    // The server is deleted on its own thread, and before quit: once the loop has ended, this
    // blocking call would never return.
    QMetaObject::invokeMethod(m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QStringList JobSocketStandIn::jobs() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_jobs;
}

void WaybillListFixture::SetUp()
{
    NetStoreFixture::SetUp();
    // With the clock at 15 March, this month runs from 1 to 15 March.
    main->SetClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    storeSender();
    addOrder(QStringLiteral("1001"), QStringLiteral("2024-03-14 09:00:00"), QStringLiteral("李四"));
    addOrder(QStringLiteral("1002"), QStringLiteral("2024-03-12 09:00:00"), QStringLiteral("王五"));
    // Midnight on the 1st is the lower edge of that range; 0901 lies outside it.
    addOrder(QStringLiteral("1003"), QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("赵六"));
    addOrder(QStringLiteral("0901"), QStringLiteral("2024-02-20 09:00:00"), QStringLiteral("钱七"));
    db.execDML(QStringLiteral("UPDATE net_tbbillmain SET receiver_mobile='13900000002',companyname='圆通速递',"
                              "status='WAIT_SELLER_SEND_GOODS' WHERE tid='1001'"));
    for (const auto& [title, num, price] : {std::tuple{"T恤", "2", "50.00"}, {"帽子", "1", "20.00"}})
        db.execDML(QStringLiteral("INSERT INTO net_tbbillitem(tid,title,num,price) VALUES('1001',?,?,?)"),
                   {QString::fromUtf8(title), QString::fromUtf8(num), QString::fromUtf8(price)});
    // Columns are id, name and parent id: 200 hangs under 20, 20 under 2, 2 under 1.
    const char* areas[][3] = {{"1", "中国", "0"},     {"2", "广东省", "1"}, {"3", "浙江省", "1"},
                              {"20", "深圳市", "2"},  {"21", "东莞市", "2"}, {"200", "南山区", "20"},
                              {"201", "福田区", "20"}, {"30", "杭州市", "3"}, {"300", "西湖区", "30"}};
    for (const auto& a : areas)
        db.execDML(QStringLiteral("INSERT INTO net_tbcity(id,name,parent_id) VALUES(?,?,?)"),
                   {QString::fromUtf8(a[0]), QString::fromUtf8(a[1]), QString::fromUtf8(a[2])});
    // Opening for writing creates the file, which stays empty.
    QFile program(folder.file(QStringLiteral("Waybiller")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
}

void WaybillListFixture::addOrder(const QString& tid, const QString& created, const QString& receiver)
{
    db.execDML(QStringLiteral("INSERT INTO net_tbbillmain(tid,created,buyer_nick,receiver_name,receiver_state,"
                              "receiver_city,receiver_district,receiver_address,status,buyer_message) "
                              "VALUES(?,?,?,?,'广东省','深圳市','南山区','科技路8号','TRADE_FINISHED','尽快发货')"),
               {tid, created, QStringLiteral("买家") + tid, receiver});
}

void WaybillListFixture::storeSender()
{
    ASSERT_TRUE(CNetDataBLL().UpdateSenderAddr(db, QStringLiteral("张三"), QStringLiteral("13800000001"),
                                               QStringLiteral("518000"), QStringLiteral("广东省"),
                                               QStringLiteral("深圳市"), QStringLiteral("南山区"),
                                               QStringLiteral("科技路1号")));
    // The phone is not among the values passed above, so it is set once the row exists.
    db.execDML(QStringLiteral("UPDATE net_tbaddress SET sender_phone='0755-1'"));
}

void WaybillListFixture::tick(CTBWaybillListDlg& dlg, const QStringList& tids)
{
    // Grid rows count from 1, and the tick cell's tag holds the order's tid. A tid that is not
    // listed is passed over.
    for (int r = 1; r <= SSGetMaxRows(dlg.Grid()); ++r)
        if (tids.contains(SSGetCellTag(dlg.Grid(), CTBWaybillListDlg::kColTick, r)))
            SSSetText(dlg.Grid(), CTBWaybillListDlg::kColTick, r, QStringLiteral("1"));
}

int WaybillListFixture::printCount(const QString& tid)
{
    return db.execScalar(QStringLiteral("SELECT expprint FROM net_tbbillmain WHERE tid=?"), {tid});
}

QJsonObject WaybillListFixture::jobData(const QString& job)
{
    // Returns the Jsondata object that holds num and Items; unparsable text gives an empty object.
    return QJsonDocument::fromJson(job.toUtf8()).object().value(QStringLiteral("Jsondata")).toObject();
}
