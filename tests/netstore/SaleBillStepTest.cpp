// The sale bill of a shipped order as the user sees it: one box per
// outcome, the main window's operator and trade mode on the bill.
#include "CTBSaleBillStep.h"
#include "NetStoreFixture.h"
#include "StoreOrderSample.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using SaleBillStep = NetStoreFixture;

TEST_F(SaleBillStep, EachOutcomeHasItsBox)
{
    // The number is the prefix, the year and month, and a counter: the first bill of March 2026
    // would be XSD2026030001. The saved case comes last and still expects 0001, so the refused
    // bills before it must not use up a number.
    const QString code =
        QStringLiteral("XSD") + QDate::currentDate().toString(QStringLiteral("yyyyMM")) + QStringLiteral("0001");
    // An empty fault marks the case that must succeed, and the loop takes the expected return
    // value of Run from it.
    struct Case {
        const char* name;
        QString fault;  // SQL that makes the step fail
        QString title;
        QString text;
        int icon;
    };
    const Case cases[] = {
        {"no lines", QStringLiteral("DELETE FROM net_tbbillitem"), {}, QStringLiteral("订单无明细!"), 96},
        {"no order", QStringLiteral("DELETE FROM net_tbbillmain"), QStringLiteral("钧衡簿淘宝数据同步"),
         QStringLiteral("已经成功发货，但生成钧衡簿销售单过程出错！ 淘宝订单号=1001"), 64},
        {"bill refused",
         QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SaleBills BEGIN SELECT RAISE(ABORT,'full'); END"), {},
         QStringLiteral("订单生成销售单失败！"), 64},
        {"postage refused",
         QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Account WHEN NEW.ProjectName='运费' BEGIN "
                        "SELECT RAISE(ABORT,'full'); END"),
         {}, QStringLiteral("订单生成销售单失败！"), 64},
        // A database failure while the lines are matched is reported, not
        // thrown at the dialog.
        {"database failure", QStringLiteral("ALTER TABLE net_tbprodjhb RENAME TO gone"), {},
         QStringLiteral("订单生成销售单异常！"), 64},
        {"saved", {}, {}, QStringLiteral("订单生成销售单成功！销售单号为") + code, 96},
    };
    for (const Case& c : cases) {
        // A trigger or a renamed table outlives its case in the shared database, so both are
        // undone before the order is stored again.
        main->m_db.execDML(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        if (main->m_db.tableExists(QStringLiteral("gone")))
            main->m_db.execDML(QStringLiteral("ALTER TABLE gone RENAME TO net_tbprodjhb"));
        // Stored afresh for each case, because the first two delete the order's lines or its head.
        ASSERT_EQ(StoreOrderSample().Store(main->m_db), 1) << c.name;
        // The fault comes after Store, as the deletes need the stored rows to work on.
        if (!c.fault.isEmpty())
            main->m_db.execDML(c.fault);
        boxes.shown.clear();
        EXPECT_EQ(CTBSaleBillStep::Run(*main, QStringLiteral("1001")), c.fault.isEmpty()) << c.name;
        // Asserted and not just expected, since the checks below index the first box.
        ASSERT_EQ(boxes.shown.size(), 1) << c.name;
        EXPECT_EQ(boxes.shown[0].caption, c.title) << c.name;
        EXPECT_EQ(boxes.shown[0].text, c.text) << c.name;
        EXPECT_EQ(boxes.shown[0].iconStyle, c.icon) << c.name;
    }
}

TEST_F(SaleBillStep, TheBillTakesTheOperatorAndTheTradeMode)
{
    main->m_strIndustry = QStringLiteral("服装鞋帽");
    for (const int feature : {0, 1}) {
        main->m_bIndustryFeature = feature;
        StoreOrderSample order;
        // The rounds use different orders, 200 and 201, so the second does not meet an order that
        // already has its bill.
        order.tid = QStringLiteral("20%1").arg(feature);
        ASSERT_EQ(order.Store(main->m_db), 1);
        ASSERT_TRUE(CTBSaleBillStep::Run(*main, order.tid)) << feature;
        // Run leaves the bill's number on the order, and that is the way from the order to its
        // bill here.
        const QString code = db.execScalarStr(QStringLiteral("SELECT local_billcode FROM net_tbbillmain WHERE tid=?"),
                                              {order.tid});
        // The trade mode ends up in SyncState, so the rounds expect 老板|0 and 老板|1.
        EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT UserName||'|'||SyncState FROM SaleBills WHERE BillCode=?"),
                                   {code}),
                  QStringLiteral("老板|%1").arg(feature))
            << feature;
    }
}

}  // namespace
