// Screenshots of the store hub page and of the shop dialog filled from the
// stand-in proxy, for docs/screenshots. Run under Xvfb with the target
// folder as the argument.
#include "CTBShopDlg.h"
#include "NetStoreFixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString g_folder;

void Save(QWidget& w, const QString& name)
{
    QApplication::processEvents();
    QTest::qWait(300);
    ASSERT_TRUE(w.grab().save(QDir(g_folder).filePath(name)));
}

using Screens = NetStoreFixture;

TEST_F(Screens, Hub)
{
    hub->resize(900, 560);
    hub->show();
    Save(*hub, QStringLiteral("netstore-hub.png"));
}

TEST_F(Screens, ShopFilled)
{
    reply("/ec/taobao/shop/get", R"({"shop_get_response":{"sid":"58001","cid":"16","nick":"钧衡小店",)"
                                 R"("title":"钧衡小店 · 春装上新","address":"杭州市西湖区文一路1号",)"
                                 R"("state":"浙江","city":"杭州","district":"西湖区","zip":"310000"}})");
    main->m_strStoreAccount = QStringLiteral("acc1");
    ASSERT_TRUE(hub->CheckTBLogin());
    CTBShopDlg dlg(*main, *hub);
    dlg.ReadTimer().stop();
    dlg.show();
    dlg.RefreshShop();
    Save(dlg, QStringLiteral("netstore-shop.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
