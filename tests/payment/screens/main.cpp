// Screenshots of the barcode cashier, ready with a bound account and after
// a collected payment, for docs/screenshots. Run under Xvfb with the target
// folder as the argument.
#include "GatewayFixture.h"

#include <CAlipayCashierDlg.h>
#include <CSkinEdit.h>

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

class Screens : public GatewayFixture {
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        Fallback(kUser, GatewayReply(true, {}, {{"account", "shop@junhengbu.cn"}, {"state", "1"}}));
        Fallback(kPay, GatewayReply(true));
    }
};

TEST_F(Screens, CashierReadyAndCollected)
{
    CAlipayCashierDlg dlg(main.get());
    dlg.m_fAmount = 128.5;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.m_nChecking == 0; }));
    dlg.findChild<CSkinEdit*>(QStringLiteral("ctl_2483"))->setText(QStringLiteral("286012345678901234"));
    Save(dlg, QStringLiteral("payment-cashier-ready.png"));
    dlg.OnButtonPay();
    ASSERT_EQ(dlg.m_nPaid, 1);
    Save(dlg, QStringLiteral("payment-cashier-collected.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
