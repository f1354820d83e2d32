// A picture of the stock-flow page in the main window, for
// docs/screenshots:  stock_flow_shots <folder>
// Under Xvfb. The whole program in a fresh program folder with a month of
// sales and purchases; the seeded administrator logs in by the login
// dialog, clicks the "库存流水" tile of the home page, and the screen is
// written as the operator sees it.
#include "CAppGroupDlg.h"
#include "CQVMainDlg.h"
#include "CSideAppPanelDlg.h"
#include "ShopFixture.h"

#include <CSkinBtn.h>
#include <CSysBLL.h>
#include <CUserLoginDlg.h>
#include <SchemaCreator.h>
#include <SkinStyle.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// In the flow mode: a few products, customers and suppliers, and a bill on most days of the
// month so far.
void MakeShop(const QString& folder)
{
    CppSQLite3DB db;
    CppSQLite3DB stats;
    db.open(folder + QStringLiteral("data.db"));
    stats.open(folder + QStringLiteral("syscfg"));
    SchemaCreator creator(db, stats, folder);
    (void)creator.CreateTable();
    (void)creator.CreatProjectTable();
    (void)creator.CreatPrintTestTable();
    (void)creator.CreatPrintTable();
    (void)creator.CreatProdTypeTable();
    // The flow mode, whose home page has the "库存流水" tile.
    (void)CSysBLL().UpdateSysSetting(db, QStringLiteral("AccountMode"), QStringLiteral("0"));
    ShopFixture shop(db);
    const struct {
        const char* name;
        const char* code;
        double price;
    } products[] = {{"可口可乐 330ml", "6901", 3.0},    {"农夫山泉 550ml", "6902", 2.0},
                    {"康师傅红烧牛肉面", "6903", 3.5}, {"奥利奥饼干", "6904", 8.5},
                    {"洗衣粉 1kg", "6905", 9.9},       {"牙膏 120g", "6906", 7.5}};
    for (const auto& p : products)
        (void)shop.AddProduct(QString::fromUtf8(p.name), QString::fromUtf8(p.code), 100, p.price * 0.6);
    const QStringList customers = {QStringLiteral("王记小卖部"), QStringLiteral("李四"), QStringLiteral("城东超市")};
    const QStringList suppliers = {QStringLiteral("恒达批发"), QStringLiteral("顺丰食品厂")};
    for (const QString& c : customers)
        (void)shop.AddCustomer(c);
    for (const QString& s : suppliers)
        (void)shop.AddSupplier(s);
    const QDate today = CSysBLL::CString2CTime(CSysBLL::GetTimeNowShort()).date();
    int n = 0;
    for (QDate d(today.year(), today.month(), 1); d <= today; d = d.addDays(1), ++n) {
        ShopFixture::Bill bill;
        bill.date = d.toString(QStringLiteral("yyyy-MM-dd"));
        const int lines = 1 + n % 3;
        for (int i = 0; i < lines; ++i) {
            const auto& p = products[(n + i * 2) % 6];
            bill.lines.push_back({QString::fromUtf8(p.name), double(2 + (n + i) % 5), p.price,
                                  QString::fromUtf8(p.code)});
        }
        if (n % 4 == 3) {
            bill.partner = suppliers[n % 2];
            if (shop.Purchase(bill) < 0)
                qWarning("purchase of %s: %s", qPrintable(bill.date), qPrintable(shop.lastError()));
        } else {
            bill.partner = customers[n % 3];
            bill.paid = n % 3 == 1 ? 0 : -1;  // 李四 pays later
            if (shop.Sale(bill) < 0)
                qWarning("sale of %s: %s", qPrintable(bill.date), qPrintable(shop.lastError()));
        }
    }
}

bool Shoot(const QString& out, const char* file)
{
    QTemporaryDir home;
    const QString folder = home.path() + QLatin1Char('/');
    qputenv("QV_HOME", folder.toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    MakeShop(folder);

    bool saved = false;
    CQVMainDlg dlg;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* login = qobject_cast<CUserLoginDlg*>(QApplication::activeModalWidget());
        if (!login)
            return;
        poll.stop();
        QTimer::singleShot(500, login, [login] {
            QTest::mouseClick(login->findChild<CSkinBtn*>(QStringLiteral("login")), Qt::LeftButton);
        });
    });
    poll.start(50);
    QTimer::singleShot(0, &dlg, [&] {
        QTimer::singleShot(1500, &dlg, [&] {
            // The tile, clicked as the operator does, in whichever group
            // holds it.
            for (int kind : {1, 2, 4, 8}) {
                CAppGroupDlg* group = dlg.SidePanel()->Group(kind);
                if (!group)
                    continue;
                for (int i = 0; i < int(group->Items().size()); ++i) {
                    if (group->Items()[size_t(i)]->FuncName != QStringLiteral("库存流水"))
                        continue;
                    QTest::mouseMove(group, group->ItemRect(i).center());
                    QTest::mouseClick(group, Qt::LeftButton, {}, group->ItemRect(i).center());
                }
            }
            QTimer::singleShot(1200, &dlg, [&] {
                const QRect area = dlg.frameGeometry().adjusted(-8, -8, 8, 8);
                const QPixmap shot =
                    dlg.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
                const QString path = QDir(out).filePath(QString::fromLatin1(file));
                saved = shot.save(path);
                qInfo("%s %s", saved ? "wrote" : "could not write", qPrintable(path));
                dlg.OnBtnClose();
            });
        });
    });
    dlg.exec();
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("usage: stock_flow_shots <folder>");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SkinStyle::Apply(app);
    const QString out = QDir().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out);
    return Shoot(out, "stock-flow-page.png") ? 0 : 1;
}
