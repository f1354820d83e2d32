// The application centre for review:  appcentre_shots <folder>
// Run it under Xvfb (xvfb-run -a -s "-screen 0 1024x768x24"). A shop with
// applications of every type, one of them added and its package on the way
// from a local server that holds the answer back until the picture is
// taken; the progress the picture shows is set by hand, as the held-back
// answer brings no bytes.
#include "AppCentreFixture.h"
#include "CAppCenterDlg.h"
#include "CAppItemDlg.h"
#include "CAppTilePanelDlg.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"
#include "ServiceServer.h"

#include "../mainwnd/ShotKit.h"

#include <CSkinLabel.h>
#include <IniFile.h>

#include <QApplication>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("usage: appcentre_shots <folder>");
        return 2;
    }
    QTemporaryDir home;
    ShotKit::UseProgramFolder(home);
    QApplication app(argc, argv);
    const QString out = ShotKit::StartApplication(app, argv[1]);
    SchemaFixture::CreateFiles(home.path() + QLatin1Char('/'));

    ServiceServer server;
    std::mutex lock;
    std::condition_variable cv;
    bool release = false;
    server.answer("/pkg/backup-tool.zip", [&](const httplib::Request&) {
        std::unique_lock<std::mutex> guard(lock);
        cv.wait(guard, [&] { return release; });
        return ServiceServer::Reply{404, "later"};
    });

    IniFile::writeString(home.filePath(QStringLiteral("QVMain.ini")), QStringLiteral("NETWORK"), QStringLiteral("CaFile"),
                         server.certificate());
    {
        HeadlessMainServices main;
        main.OpenDatabases();
        main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        FillFunc(main.m_db,
                 {AppRow(QStringLiteral("客户与欠款")).Type(QStringLiteral("1")).Apply(1).Use(1).Rating(9).Desc(QStringLiteral("客户资料与欠款一目了然，收款付款随手记。")),
                  AppRow(QStringLiteral("淘宝数据同步")).Type(QStringLiteral("1")).Price(10).Rating(7).Desc(QStringLiteral("网店订单与库存自动同步到本店账上。")),
                  AppRow(QStringLiteral("利润统计报告")).Type(QStringLiteral("2")).Apply(1).Use(0).Rating(8).Desc(QStringLiteral("按客户或货品统计利润，带图表。")),
                  AppRow(QStringLiteral("备份工具")).Type(QStringLiteral("3")).Code(QStringLiteral("P1")).Style(2).Url(server.base() + QStringLiteral("/pkg/backup-tool.zip")).Price(35.5).Rating(6).Desc(QStringLiteral("把账本备份到移动硬盘，按日期保留多份。")),
                  AppRow(QStringLiteral("短信群发")).Type(QStringLiteral("3")).Rating(1.5).Desc(QStringLiteral("节日问候、到货通知一次发给所有客户。"))});

        CAppCenterDlg page(main);
        page.resize(820, 480);
        page.setWindowTitle(QStringLiteral("应用中心"));
        page.SelectAppType(QString());
        page.show();
        QTest::qWait(200);
        CAppItemDlg* tool = page.TilePanel()->Tiles().value(3);
        if (tool) {
            tool->OnButtonAdd();
            tool->StatusLabel()->SetProgress(45);
        }
        QTest::mouseMove(page.TilePanel()->Tiles().value(0), QPoint(300, 40));
        QTest::qWait(300);
        ShotKit::Save(page.grab().toImage(), out, "appcenter-downloading.png");
        {
            std::lock_guard<std::mutex> guard(lock);
            release = true;
        }
        cv.notify_all();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
    return 0;
}
