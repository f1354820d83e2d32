/*
 * Builds a small shop for each layout case and checks windows shown on it. SetUp makes the folder,
 * the services and the bookings; ExpectFits then shows a window, lets its posted work run and
 * reports the faults the allow-list leaves. ExpectFitsAfter doesn't show the window itself, so it
 * follows an ExpectFits on the same one. RegisterLayoutCase wraps a plain function as a GoogleTest
 * case of this fixture.
 */
#include "LayoutCase.h"

#include "LayoutAllowances.h"
#include "SchemaFixture.h"
#include "ShopFixture.h"

#include <CSysBLL.h>
#include <MainLayout.h>
#include <SkinFont.h>

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QWidget>

QSize LayoutCase::PageSize(const QSize& window) { return MainLayout::Compute(window, false).page.size(); }

// A failed ASSERT here skips the case's body but not TearDown, which copes with members that are
// still null.
void LayoutCase::SetUp()
{
    // Measured with any other font the walk says nothing about the screen.
    ASSERT_EQ(QFontInfo(SkinFont::Default()).family(), QStringLiteral("Noto Sans CJK SC"))
        << "the fonts of scripts/debian-packages.txt (fonts-noto-cjk) are not installed";
    folder = std::make_unique<TempProgramFolder>();
    SchemaFixture::CreateFiles(folder->path());
    boxes = std::make_unique<MsgBoxRecorder>();
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    main->m_bIsProdCode = 1;

    ShopFixture shop(main->m_db);
    const QString today = CSysBLL::GetTimeNowShort();
    // Products and partners come before the bills, which refer to them by name.
    ASSERT_GT(shop.AddProduct(QStringLiteral("可口可乐 500ml"), QStringLiteral("C0001"), 24, 2.2), 0);
    ASSERT_GT(shop.AddProduct(QStringLiteral("农夫山泉 550ml"), QStringLiteral("W0002"), 48, 1.1), 0);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("城东便利店"), 120), 0);
    ASSERT_GT(shop.AddSupplier(QStringLiteral("华南饮料批发部"), 300), 0);
    ShopFixture::Bill sale{QStringLiteral("城东便利店"), today, {{QStringLiteral("可口可乐 500ml"), 6, 3.5}}, 10};
    ASSERT_GT(shop.Sale(sale), 0) << shop.lastError().toStdString();
    ShopFixture::Bill purchase{QStringLiteral("华南饮料批发部"), today, {{QStringLiteral("农夫山泉 550ml"), 24, 1.1}}, 0};
    ASSERT_GT(shop.Purchase(purchase), 0) << shop.lastError().toStdString();
    // A large order sold far beyond the stock, below its cost: the stock
    // report's closing amounts and the profit go wide and negative.
    ShopFixture::Bill order{QStringLiteral("城东便利店"), today, {{QStringLiteral("可口可乐 500ml"), 9000, 2}}, 0};
    // Sold at 2 against the 2.2 the product was added with, 9000 pieces bring 18000 instead of
    // 19800.
    ASSERT_GT(shop.Sale(order), 0) << shop.lastError().toStdString();
}

// Undone in reverse: the services go first, while the folder that holds their databases still
// exists.
void LayoutCase::TearDown()
{
    main.reset();
    boxes.reset();
    folder.reset();
}

namespace {

// Posted work of the start-up (deferred layouts, first fills) is done.
void Settle()
{
    // Handling one event can post another, hence several rounds; the fixed count keeps a window
    // that posts without end from hanging the case.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

void Report(QWidget& window, const QString& name)
{
    const std::vector<LayoutFault> faults =
        Unexplained(LayoutWalker().Walk(&window), ProgramLayoutAllowances(), name);
    EXPECT_TRUE(faults.empty()) << qPrintable(name) << " at " << window.width() << "x" << window.height() << ":\n"
                                << qPrintable(Describe(faults));
}

}  // namespace

void LayoutCase::ExpectFits(QWidget& window, const QString& name, QSize size)
{
    // The maximum is applied last and wins over the minimum. Asked for 820 x 591, a window with a
    // minimum of 1000 x 500 gets 1000 x 591.
    if (!size.isEmpty())
        window.resize(size.expandedTo(window.minimumSize()).boundedTo(window.maximumSize()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << qPrintable(name);
    Settle();
    Report(window, name);
}

void LayoutCase::ExpectFitsAfter(QWidget& window, const QString& name, const std::function<void()>& step)
{
    step();
    Settle();
    Report(window, name);
}

// Must run before RUN_ALL_TESTS. The factory returns the fixture type itself because GoogleTest
// wants one fixture class per suite, and GoogleTest deletes the object it makes.
void RegisterLayoutCase(const char* name, const char* file, int line, std::function<void(LayoutTableCase&)> body)
{
    ::testing::RegisterTest("Layout", name, nullptr, nullptr, file, line,
                            [body = std::move(body)]() -> LayoutTableCase* { return new LayoutTableCase(body); });
}
