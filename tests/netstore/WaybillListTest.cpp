// The waybill print list: its dates, the listed orders, the print job sent
// to a stand-in of the waybill program's job socket, the marks after the
// answer, and the sender asked for when none is stored.
#include "CTBSenderDlg.h"
#include "WaybillListFixture.h"

#include <CBalloonTip.h>
#include <CNetDataBLL.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <RegistryValue.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>
#include <WaybillNames.h>

#include <QDateEdit>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using WaybillList = WaybillListFixture;

// Expected when no waybill program can be found; the test for a missing program compares the box
// text with it.
const QString kNoProgram = QStringLiteral("快递打印程序不存在，无法打印快递单");

// Nothing is queried yet, so printing is disabled although the range is already filled in. The
// grid has its full number of rows from the start, all without orders.
TEST_F(WaybillList, OpensOnThisMonthFromTheClock)
{
    CTBWaybillListDlg dlg(*main, *hub);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("钧衡簿-快递单打印"));
    EXPECT_EQ(dlg.RangeEdit()->text(), QStringLiteral("本月"));
    EXPECT_EQ(dlg.FromDate()->date(), QDate(2024, 3, 1));
    EXPECT_EQ(dlg.ToDate()->date(), QDate(2024, 3, 15));
    EXPECT_FALSE(dlg.PrintButton()->isEnabled());
    EXPECT_EQ(SSGetMaxRows(dlg.Grid()), CTBWaybillListDlg::kGridRows);
    EXPECT_EQ(SSGetText(dlg.Grid(), CTBWaybillListDlg::kColTick, SpreadArg::kHeader), QStringLiteral("选择"));
}

// Setting one date past the other pulls the other along, so from never exceeds to. Any change by
// hand also renames the range to 自定义.
TEST_F(WaybillList, AChangedDateKeepsTheRangeInOrderAndIsCustom)
{
    struct Case {
        bool from;
        QDate set;
        QDate wantFrom;
        QDate wantTo;
    };
    // Dates are also held within 2000-01-01 to 2099-12-31: 1999-06-01 becomes 2000-01-01 and
    // 2100-02-01 becomes 2099-12-31. The other date moves only if the order would break.
    const Case cases[] = {
        {true, QDate(2024, 3, 20), QDate(2024, 3, 20), QDate(2024, 3, 20)},  // later than the to-date
        {false, QDate(2024, 2, 10), QDate(2024, 2, 10), QDate(2024, 2, 10)},  // earlier than the from-date
        {true, QDate(2024, 3, 5), QDate(2024, 3, 5), QDate(2024, 3, 15)},
        {true, QDate(1999, 6, 1), QDate(2000, 1, 1), QDate(2024, 3, 15)},
        {false, QDate(2100, 2, 1), QDate(2024, 3, 1), QDate(2099, 12, 31)},
    };
    // A new dialog for each case starts again from 1 to 15 March, so no case inherits the dates of
    // the one before.
    for (const Case& c : cases) {
        CTBWaybillListDlg dlg(*main, *hub);
        (c.from ? dlg.FromDate() : dlg.ToDate())->setDate(c.set);
        EXPECT_EQ(dlg.FromDate()->date(), c.wantFrom) << c.set.toString().toStdString();
        EXPECT_EQ(dlg.ToDate()->date(), c.wantTo) << c.set.toString().toStdString();
        EXPECT_EQ(dlg.RangeEdit()->text(), QStringLiteral("自定义"));
    }
}

// The counterpart of a date changed by hand: the dates set by Commit must not turn the name into
// 自定义.
TEST_F(WaybillList, ARangeFromTheListKeepsItsName)
{
    CTBWaybillListDlg dlg(*main, *hub);
    dlg.show();
    dlg.OnDateRange();
    // The list stays open after OnDateRange returns, so the test can commit a choice to it
    // directly.
    ASSERT_NE(dlg.RangeList(), nullptr);
    EXPECT_EQ(dlg.RangeList()->Kind(), CQueryCondListDlg::kDateRange);
    dlg.RangeList()->Commit(QStringLiteral("本年"), QDate(2024, 1, 1), QDate(2024, 3, 15));
    EXPECT_EQ(dlg.RangeEdit()->text(), QStringLiteral("本年"));
    EXPECT_EQ(dlg.FromDate()->date(), QDate(2024, 1, 1));
    EXPECT_EQ(dlg.ToDate()->date(), QDate(2024, 3, 15));
}

// Checks both what a query fills in and what a later empty query takes away again.
TEST_F(WaybillList, TheQueryListsTheRangesOrdersNewestFirst)
{
    CTBWaybillListDlg dlg(*main, *hub);
    dlg.OnQuery();
    CSpreadGrid* g = dlg.Grid();
    EXPECT_TRUE(dlg.PrintButton()->isEnabled());
    EXPECT_EQ(SSGetMaxRows(g), CTBWaybillListDlg::kGridRows);
    // The empty fourth entry stands for the first row after the orders; 0901 is from February and
    // must not appear there.
    const QStringList tids = {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"), QString()};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(SSGetCellTag(g, CTBWaybillListDlg::kColTick, r), tids[r - 1]) << r;
        EXPECT_EQ(SSGetText(g, CTBWaybillListDlg::kColTid, r), tids[r - 1]) << r;
    }
    EXPECT_EQ(SSGetText(g, CTBWaybillListDlg::kColPrinted, 1), QStringLiteral("未打印"));
    // WAIT_SELLER_SEND_GOODS reads as 未发货, and the TRADE_FINISHED of order 1003 as 已发货.
    EXPECT_EQ(SSGetText(g, CTBWaybillListDlg::kColStatus, 1), QStringLiteral("未发货"));
    EXPECT_EQ(SSGetText(g, CTBWaybillListDlg::kColStatus, 3), QStringLiteral("已发货"));
    EXPECT_EQ(SSGetText(g, CTBWaybillListDlg::kColBuyer, 1), QStringLiteral("买家1001"));
    EXPECT_EQ(SSGetText(g, CTBWaybillListDlg::kColReceiver, 1), QStringLiteral("李四"));
    EXPECT_EQ(SSGetText(g, CTBWaybillListDlg::kColMobile, 1), QStringLiteral("13900000002"));
    // State, city and district are joined without a gap, then a bar separates the street address.
    EXPECT_EQ(SSGetText(g, CTBWaybillListDlg::kColAddress, 1), QStringLiteral("广东省深圳市南山区|科技路8号"));
    // Each goods line is title, number and price with single spaces, closed by its own line break,
    // the last one included.
    EXPECT_EQ(SSGetText(g, CTBWaybillListDlg::kColGoods, 1), QStringLiteral("T恤 2 50.00\r\n帽子 1 20.00\r\n"));
    EXPECT_EQ(SSGetText(g, CTBWaybillListDlg::kColMessage, 1), QStringLiteral("尽快发货"));

    // A range without orders empties the rows and their ticks.
    tick(dlg, {QStringLiteral("1001")});
    // This to-date is earlier than 1 March, so the from-date follows it. The range is then 25
    // February alone, which misses 0901 of the 20th as well.
    dlg.ToDate()->setDate(QDate(2024, 2, 25));
    dlg.OnQuery();
    EXPECT_FALSE(dlg.PrintButton()->isEnabled());
    EXPECT_TRUE(SSGetText(g, CTBWaybillListDlg::kColTid, 1).isEmpty());
    // The tick set before the second query must be gone, or a print would still pick up an order
    // that is no longer listed.
    EXPECT_TRUE(dlg.TickedOrders().isEmpty());
}

// Twenty orders of 2 March join the three of the fixture, 23 in all, and the grid must grow to
// hold them.
TEST_F(WaybillList, MoreOrdersThanRowsGrowTheGrid)
{
    // The tids run from 2000 to 2019, padded to three digits after the 2.
    for (int i = 0; i < 20; ++i)
        addOrder(QStringLiteral("2%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("2024-03-02 10:00:00"),
                 QStringLiteral("客户"));
    CTBWaybillListDlg dlg(*main, *hub);
    dlg.OnQuery();
    EXPECT_EQ(SSGetMaxRows(dlg.Grid()), 23);
    // 1003 of 1 March is older than the added orders, so it moves from row 3 to the last row.
    EXPECT_EQ(SSGetCellTag(dlg.Grid(), CTBWaybillListDlg::kColTick, 23), QStringLiteral("1003"));
}

// Follows one print from the ticks to the job text, the database counts and the grid marks.
TEST_F(WaybillList, TheJobCarriesTheTickedOrdersFoundAndIsMarkedAfterOK)
{
    JobSocketStandIn waybiller;
    ASSERT_TRUE(waybiller.listening());
    CTBWaybillListDlg dlg(*main, *hub);
    dlg.OnQuery();
    tick(dlg, {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")});
    // Deleted after the query, 1002 is still listed and ticked but can no longer be read when the
    // job is built.
    db.execDML(QStringLiteral("DELETE FROM net_tbbillmain WHERE tid='1002'"));
    dlg.OnPrint();

    EXPECT_TRUE(boxes.shown.isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_EQ(waybiller.jobs().size(), 1);
    const QString job = waybiller.jobs().first();
    // One line break ends the job, and the JSON itself contains none.
    EXPECT_TRUE(job.endsWith(QLatin1Char('\n')));
    EXPECT_FALSE(job.trimmed().contains(QLatin1Char('\n'))) << "compact, one line";
    EXPECT_TRUE(folder.logText().contains(job.trimmed())) << "the job is logged";
    const QJsonObject data = jobData(job);
    // num counts the ticked orders, so it stays 3 while Items holds only the two that were found.
    EXPECT_EQ(data.value(QStringLiteral("num")).toInt(-1), 3);
    const QJsonArray items = data.value(QStringLiteral("Items")).toArray();
    ASSERT_EQ(items.size(), 2);
    // ExpressID is the order's place among the ticked ones, from 0. The missing 1002 would have
    // been 1, so 1003 keeps 2 and the numbers have a gap.
    EXPECT_EQ(items[0].toObject().value(QStringLiteral("ExpressID")).toString(), QStringLiteral("0"));
    EXPECT_EQ(items[1].toObject().value(QStringLiteral("ExpressID")).toString(), QStringLiteral("2"));
    EXPECT_EQ(items[1].toObject().value(QStringLiteral("BuyerName")).toString(), QStringLiteral("赵六"));
    const QJsonObject first = items[0].toObject();
    // The whole member count is pinned, while the table below gives values for 17 of the 23.
    ASSERT_EQ(first.size(), 23);
    // The receiver's name also fills BuyerCompany and the sender's name also fills SellerSign.
    // DeliverDate comes from the fixed clock and has no leading zero in the month: 2024-3-15.
    const std::pair<const char*, const char*> want[] = {
        {"SellerName", "张三"},        {"SellerPhone", "0755-1"},   {"SellerMobile", "13800000001"},
        {"FromState", "广东省"},       {"FromCity", "深圳市"},      {"FromDistrict", "南山区"},
        {"SellerAddr", "科技路1号"},   {"SellerPostCode", "518000"}, {"SellerCompany", ""},
        {"SellerSign", "张三"},        {"BuyerName", "李四"},       {"BuyerMobile", "13900000002"},
        {"BuyerCompany", "李四"},      {"GdsCompany", "圆通速递"},  {"Note", "T恤 2 50.00\r\n帽子 1 20.00\r\n"},
        {"DeliverDate", "2024-3-15"}, {"BuyerAddr", "科技路8号"},
    };
    for (const auto& [key, value] : want) {
        const QJsonValue v = first.value(QLatin1String(key));
        // A missing key would also read as an empty string, so the type is checked too;
        // SellerCompany must be present though empty.
        EXPECT_TRUE(v.isString()) << key;
        EXPECT_EQ(v.toString(), QString::fromUtf8(value)) << key;
    }
    EXPECT_EQ(printCount(QStringLiteral("1001")), 1);
    EXPECT_EQ(printCount(QStringLiteral("1003")), 1);
    EXPECT_EQ(SSGetText(dlg.Grid(), CTBWaybillListDlg::kColPrinted, 1), QStringLiteral("已打印"));
    // Row 2 is the deleted 1002: its row is marked with the other ticked ones, although the job
    // carried no item for it.
    EXPECT_EQ(SSGetText(dlg.Grid(), CTBWaybillListDlg::kColPrinted, 2), QStringLiteral("已打印"));
    // An order that was not ticked keeps its count of 0.
    EXPECT_EQ(printCount(QStringLiteral("0901")), 0);
    EXPECT_EQ(dlg.Link().Starts(), 0) << "a listening program is not started again";
}

// A refused job and an unanswered one each give one box and the result 0, and leave both the count
// and the grid mark as they were.
TEST_F(WaybillList, AJobNotStoredMarksNothing)
{
    struct Case {
        bool listening;
        const char* message;
    };
    const Case cases[] = {
        {true, "快递单打印程序未能保存快递单，订单未标记为已打印！"},  // ERR
        {false, "快递单打印程序没有响应，快递单未发送！"},          // nobody answers, even after a start
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        // Created only for the refusing case and destroyed at the end of its round, so nothing
        // listens in the second. Declared before the dialog, it also outlives it.
        std::unique_ptr<JobSocketStandIn> waybiller;
        if (c.listening) {
            waybiller = std::make_unique<JobSocketStandIn>();
            waybiller->setRefuse(true);
        }
        CTBWaybillListDlg dlg(*main, *hub);
        QStringList started;
        // Reports a successful start without running anything, so the link goes on to wait for a
        // program that never answers.
        dlg.Link().SetStarter([&started](const QString& program, const QStringList& arguments, qint64&) {
            started.append(program + u' ' + arguments.join(u' '));
            return true;
        });
        // A short wait keeps the case without an answer from holding up the test.
        dlg.Link().SetStartWait(300);
        dlg.OnQuery();
        tick(dlg, {QStringLiteral("1001")});
        EXPECT_EQ(dlg.PrintWaybills(dlg.TickedOrders()), 0);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("打印"));
        EXPECT_EQ(printCount(QStringLiteral("1001")), 0);
        EXPECT_EQ(SSGetText(dlg.Grid(), CTBWaybillListDlg::kColPrinted, 1), QStringLiteral("未打印"));
        if (c.listening) {
            EXPECT_TRUE(started.isEmpty());
        } else {
            // Comparing the whole list shows exactly one start attempt, with the program from the
            // folder and a single argument. The refusing case needs none, since the listener
            // already answers.
            EXPECT_EQ(started, QStringList{folder.file(QStringLiteral("Waybiller")) + QStringLiteral(" QVWaybiller!")});
        }
    }
}

// The program is looked up before anything is sent, and a failed lookup ends the print with a
// warning.
TEST_F(WaybillList, AMissingProgramRefusesToPrint)
{
    const QString key = WaybillNames::kAppPathsKey;
    struct Case {
        const char* registered;  // nullptr: no key
        bool programInFolder;
    };
    // No key and no program in the folder; a key naming a deleted file
    // although the folder holds the program.
    const Case cases[] = {{nullptr, false}, {"gone/Waybiller", true}};
    for (const Case& c : cases) {
        boxes.shown.clear();
        if (!c.programInFolder)
            QFile::remove(folder.file(QStringLiteral("Waybiller")));
        if (c.registered) {
            // The registered path is the key's default value; this one points into a folder that
            // does not exist.
            ASSERT_TRUE(WriteRegDefaultValue(RegRoot::LocalMachine, key, folder.file(QLatin1String(c.registered))));
        }
        // With a listener ready to accept, an empty job list shows that the print stopped by
        // itself and not for want of a receiver.
        JobSocketStandIn waybiller;
        CTBWaybillListDlg dlg(*main, *hub);
        dlg.OnQuery();
        tick(dlg, {QStringLiteral("1001")});
        dlg.OnPrint();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, kNoProgram);
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("打印"));
        EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
        EXPECT_TRUE(waybiller.jobs().isEmpty());
    }
}

// Without a registered path the lookup falls back to the program folder, then writes what it found
// to the key. The call thus changes the registry as well as returning the path.
TEST_F(WaybillList, TheProgramInTheFolderIsRegistered)
{
    QString path;
    ASSERT_TRUE(CTBWaybillListDlg::GetWaybillerPath(path));
    EXPECT_EQ(path, folder.file(QStringLiteral("Waybiller")));
    QString registered;
    ASSERT_TRUE(ReadRegDefaultValue(RegRoot::LocalMachine, WaybillNames::kAppPathsKey, registered));
    EXPECT_EQ(registered, path);
}

// With no ticks the user gets a balloon on the list instead of a message box, and no job goes out
// although a listener is there.
TEST_F(WaybillList, NothingTickedShowsTheTipAtTheHeader)
{
    JobSocketStandIn waybiller;
    CTBWaybillListDlg dlg(*main, *hub);
    dlg.show();
    dlg.OnQuery();
    dlg.OnPrint();
    EXPECT_TRUE(dlg.Balloon().IsShown());
    EXPECT_EQ(dlg.Balloon().Text(), QStringLiteral("请勾选将要打印的单据\r\n"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(waybiller.jobs().isEmpty());
}

// Prints twice without a stored sender: first the dialog is cancelled, then it is filled in and
// saved.
TEST_F(WaybillList, WithoutASenderTheSenderDialogComesFirst)
{
    db.execDML(QStringLiteral("DELETE FROM net_tbaddress"));
    JobSocketStandIn waybiller;
    int asked = 0;
    bool save = false;
    // The hook takes the place of running the dialog, so the test decides here how it ends. A
    // failed assertion inside returns only from the hook, not from the test.
    runDialog = [&](QDialog& dialog) {
        auto* sender = qobject_cast<CTBSenderDlg*>(&dialog);
        ASSERT_NE(sender, nullptr);
        ++asked;
        // save is captured by reference, so changing it below switches the same hook to the second
        // answer.
        if (!save) {
            dialog.reject();
            return;
        }
        sender->NameEdit()->setText(QStringLiteral("孙八"));
        sender->MobileEdit()->setText(QStringLiteral("13700000003"));
        sender->ZipEdit()->setText(QStringLiteral("518001"));
        sender->AddressEdit()->setText(QStringLiteral("深南大道2号"));
        sender->OnSave();
    };
    CTBWaybillListDlg dlg(*main, *hub);
    dlg.OnQuery();
    tick(dlg, {QStringLiteral("1001")});

    // Cancelling leaves no sender: the print gives up with a notice, sends nothing and leaves the
    // count at 0.
    EXPECT_EQ(dlg.PrintWaybills(dlg.TickedOrders()), 0);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("请填写发货人信息和地址！"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("钧衡簿"));
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconNotice);
    EXPECT_TRUE(waybiller.jobs().isEmpty());
    EXPECT_EQ(printCount(QStringLiteral("1001")), 0);

    // The cancelled attempt kept the tick, so the same order is printed again. The sender saved in
    // the dialog must reach the job of this very call.
    save = true;
    EXPECT_EQ(dlg.PrintWaybills(dlg.TickedOrders()), 1);
    ASSERT_EQ(waybiller.jobs().size(), 1);
    const QJsonObject item = jobData(waybiller.jobs().first()).value(QStringLiteral("Items")).toArray()[0].toObject();
    EXPECT_EQ(item.value(QStringLiteral("SellerName")).toString(), QStringLiteral("孙八"));
    EXPECT_EQ(item.value(QStringLiteral("SellerAddr")).toString(), QStringLiteral("深南大道2号"));
}

// The dialog depends on whether a sender is stored, not on its name: a row with an empty name
// prints without asking.
TEST_F(WaybillList, AStoredSenderWithoutANameIsSentAsItIs)
{
    db.execDML(QStringLiteral("UPDATE net_tbaddress SET sender_name=''"));
    JobSocketStandIn waybiller;
    int asked = 0;
    // The hook only counts, so an unwanted dialog shows up as a count instead of blocking the
    // test.
    runDialog = [&asked](QDialog&) { ++asked; };
    CTBWaybillListDlg dlg(*main, *hub);
    dlg.OnQuery();
    tick(dlg, {QStringLiteral("1001")});
    EXPECT_EQ(dlg.PrintWaybills(dlg.TickedOrders()), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_EQ(waybiller.jobs().size(), 1);
    const QJsonObject item = jobData(waybiller.jobs().first()).value(QStringLiteral("Items")).toArray()[0].toObject();
    // The default "missing" comes back if the key is absent or not a string, so an empty result
    // proves the name was sent as an empty string.
    EXPECT_EQ(item.value(QStringLiteral("SellerName")).toString(QStringLiteral("missing")), QString());
    EXPECT_EQ(item.value(QStringLiteral("SellerMobile")).toString(), QStringLiteral("13800000001"));
}

// Goes through the hub instead of building the dialog directly. The hook only notes the object
// name, so the list is opened but never used.
TEST_F(WaybillList, TheHubOpensItAsCommandFive)
{
    main->m_strStoreAccount = QStringLiteral("acc1");
    QString opened;
    runDialog = [&opened](QDialog& dialog) { opened = dialog.objectName(); };
    hub->OnWaybillPrint();
    EXPECT_EQ(opened, QStringLiteral("CTBWaybillListDlg"));
    // Opening the list is counted once under 455.
    EXPECT_EQ(uses(QStringLiteral("455")), 1);
}

}  // namespace
