/*
 * Seeds the shop whose bills the list page tests read: three sales and one purchase, their ids
 * kept in the members. SetUp logs in with the admin flag; a test that needs fewer rights calls
 * Operator afterwards, before it opens its page.
 */
#include "BillListFixture.h"

#include "ShopFixture.h"

#include <CSysBLL.h>

void BillListFixture::SetUp()
{
    SchemaFixture::SetUp();
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    main->m_bIsProdCode = 1;
    // Read once, so that the bills of this month and the tests' expectations share one date.
    today = CSysBLL::GetTimeNowShort();
    ShopFixture shop(main->m_db);
    cola = shop.AddProduct(QStringLiteral("可乐"), QStringLiteral("C1"), 5, 2.0);
    sprite = shop.AddProduct(QStringLiteral("雪碧"), QStringLiteral("S1"), 0, 3.0);
    fanta = shop.AddProduct(QStringLiteral("芬达"), QStringLiteral("F1"), 0, 4.0);
    shop.AddCustomer(QStringLiteral("老王"));
    shop.AddCustomer(QStringLiteral("老李"));
    shop.AddSupplier(QStringLiteral("供货商甲"));
    const auto bill = [&](const QString& partner, const QString& date, const QString& name, double count,
                          double price, double paid) {
        ShopFixture::Bill b;
        b.partner = partner;
        b.date = date;
        b.lines = {{name, count, price}};
        b.paid = paid;
        return b;
    };
    // A paid amount of -1 settles the bill in full, here 2 x 3 = 6; the 0 on the next bill leaves
    // its 4 owing.
    wangSale = shop.Sale(bill(QStringLiteral("老王"), today, QStringLiteral("可乐"), 2, 3, -1));
    liSale = shop.Sale(bill(QStringLiteral("老李"), today, QStringLiteral("雪碧"), 1, 4, 0));
    oldSale = shop.Sale(bill(QStringLiteral("老王"), QStringLiteral("2020-03-05"), QStringLiteral("芬达"), 1, 5, -1));
    purchase = shop.Purchase(bill(QStringLiteral("供货商甲"), today, QStringLiteral("可乐"), 10, 2, -1));
    // An id of 0 or less means the bill was not saved; the shop's last error then says why.
    ASSERT_GT(wangSale, 0) << shop.lastError().toStdString();
    ASSERT_GT(liSale, 0) << shop.lastError().toStdString();
    ASSERT_GT(oldSale, 0) << shop.lastError().toStdString();
    ASSERT_GT(purchase, 0) << shop.lastError().toStdString();
}

void BillListFixture::TearDown() { main.reset(); }

void BillListFixture::Operator(const QStringList& rights)
{
    main->m_bIsAdmin = false;
    main->m_arrRights = rights;
}
