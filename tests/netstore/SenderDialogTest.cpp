// The sender address dialog: the area cascade from net_tbcity, the checks
// in their order, the save into net_tbaddress and Enter.
#include "CTBSenderDlg.h"
#include "WaybillListFixture.h"

#include <CBalloonTip.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the dialog through its own widgets and then looks at net_tbaddress, the table a save goes
// to.
class SenderDialog : public WaybillListFixture {
protected:
    void SetUp() override
    {
        WaybillListFixture::SetUp();
        // Runs after the base SetUp, which provides the database. An empty table lets the dialog
        // open with blank fields and makes the counts start at zero.
        db.execDML(QStringLiteral("DELETE FROM net_tbaddress"));
    }
    // Picks an entry as a user would. Qt does not emit activated when the index is set from code,
    // so the signal is sent by hand for handlers that listen to it. A text that is not in the list
    // fails the test but returns from this helper alone.
    static void choose(QComboBox* list, const QString& text)
    {
        const int at = list->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        list->setCurrentIndex(at);
        emit list->activated(at);
    }
    // The province is not touched, so the city has to belong to the one the dialog opens on, 广东省.
    // Mobile and zip get usable values that a test can overwrite afterwards.
    static void fill(CTBSenderDlg& dlg, const QString& name, const QString& city, const QString& street)
    {
        dlg.NameEdit()->setText(name);
        dlg.MobileEdit()->setText(QStringLiteral("13800000001"));
        dlg.ZipEdit()->setText(QStringLiteral("518000"));
        choose(dlg.CityList(), city);
        dlg.AddressEdit()->setText(street);
    }
    [[nodiscard]] int senders() { return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbaddress")); }
    // The column name is pasted into the SQL, so pass literals. There is no WHERE clause, so the
    // answer is clear while the table holds one row.
    [[nodiscard]] QString stored(const char* column)
    {
        return db.execScalarStr(QStringLiteral("SELECT %1 FROM net_tbaddress").arg(QLatin1String(column)));
    }
};

TEST_F(SenderDialog, OpensOnTheFirstAreasAndCascades)
{
    CTBSenderDlg dlg(*hub);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("钧衡簿-快递单发货设置"));
    EXPECT_EQ(dlg.ProvinceList()->currentText(), QStringLiteral("广东省"));
    EXPECT_EQ(dlg.CityList()->count(), 2);
    EXPECT_EQ(dlg.CityList()->currentText(), QStringLiteral("深圳市"));
    EXPECT_EQ(dlg.DistrictList()->currentText(), QStringLiteral("南山区"));
    EXPECT_TRUE(dlg.NameEdit()->text().isEmpty());
    // One choice of a province refills both lists below it, and each moves to its first entry.
    choose(dlg.ProvinceList(), QStringLiteral("浙江省"));
    EXPECT_EQ(dlg.CityList()->currentText(), QStringLiteral("杭州市"));
    EXPECT_EQ(dlg.DistrictList()->currentText(), QStringLiteral("西湖区"));
    // A city without districts leaves the district list empty.
    choose(dlg.ProvinceList(), QStringLiteral("广东省"));
    // 东莞市 is listed under 广东省, which is why the province had to be chosen back first.
    choose(dlg.CityList(), QStringLiteral("东莞市"));
    EXPECT_EQ(dlg.DistrictList()->count(), 0);
}

TEST_F(SenderDialog, TheChecksComeInOrderAndOnlyAGoodAddressIsSaved)
{
    struct Case {
        const char* name;
        const char* mobile;
        const char* zip;
        const char* city;
        const char* street;
        const char* tip;  // nullptr: saved
        int at;           // 0 name, 1 mobile, 2 zip, 3 district list
    };
    // The first two rows differ only in the city: an empty street passes for 东莞市, which has no
    // districts, and is refused for 深圳市, with the tip at the district list. The fourth row leaves
    // everything blank and still gets the name tip, so the name is checked before the others.
    const Case cases[] = {
        {"张三", "138", "518000", "东莞市", "", nullptr, 0},
        {"张三", "138", "518000", "深圳市", "", "请填写您的详细地址！", 3},
        {"", "138", "518000", "深圳市", "科技路1号", "请填写发货人名称！", 0},
        {"", "", "", "深圳市", "", "请填写发货人名称！", 0},
        {"张三", "", "518000", "深圳市", "科技路1号", "请填写发货人手机号码！", 1},
        {"张三", "138", "", "深圳市", "科技路1号", "请填写发货人邮政编码！", 2},
        {"张三", "138", "518000", "深圳市", "科技路1号", nullptr, 0},
    };
    for (const Case& c : cases) {
        // A case that saves leaves a row behind, which would spoil the count of the next one and
        // fill its fields.
        db.execDML(QStringLiteral("DELETE FROM net_tbaddress"));
        CTBSenderDlg dlg(*hub);
        dlg.show();
        fill(dlg, QString::fromUtf8(c.name), QString::fromUtf8(c.city), QString::fromUtf8(c.street));
        // Replaces the values from fill(), so that a case can also leave mobile or zip blank.
        dlg.MobileEdit()->setText(QString::fromUtf8(c.mobile));
        dlg.ZipEdit()->setText(QString::fromUtf8(c.zip));
        dlg.OnSave();
        const std::string what = std::string(c.city) + "/" + c.name + "/" + c.street;
        if (!c.tip) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << what;
            EXPECT_EQ(senders(), 1) << what;
            EXPECT_EQ(stored("sender_city"), QString::fromUtf8(c.city)) << what;
            continue;
        }
        // The order must match the numbering of the case's at field, which indexes this array.
        QWidget* const targets[] = {dlg.NameEdit(), dlg.MobileEdit(), dlg.ZipEdit(), dlg.DistrictList()};
        EXPECT_NE(dlg.result(), QDialog::Accepted) << what;
        EXPECT_EQ(senders(), 0) << what;
        EXPECT_TRUE(dlg.Balloon().IsShown()) << what;
        EXPECT_EQ(dlg.Balloon().Text(), QString::fromUtf8(c.tip)) << what;
        EXPECT_EQ(dlg.TipTarget(), targets[c.at]) << what;
    }
}

TEST_F(SenderDialog, ASecondSaveReplacesTheValuesAndKeepsTheFirstTime)
{
    {
        CTBSenderDlg dlg(*hub);
        fill(dlg, QStringLiteral("张三"), QStringLiteral("深圳市"), QStringLiteral("科技路1号"));
        dlg.OnSave();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    // An old time is planted by hand. Without it, a second save within the same second could
    // rewrite the column and go unnoticed.
    db.execDML(QStringLiteral("UPDATE net_tbaddress SET lastupdate='2020-01-01 08:00:00'"));
    CTBSenderDlg dlg(*hub);
    // 东莞市 allows the empty street and has no district, so the save must blank out the 科技路1号 and
    // 南山区 left by the first one. The quote in the name tests the escaping.
    fill(dlg, QStringLiteral("李'四"), QStringLiteral("东莞市"), QString());
    dlg.OnSave();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(senders(), 1);
    EXPECT_EQ(stored("sender_city"), QStringLiteral("东莞市"));
    EXPECT_EQ(stored("sender_address"), QString());
    EXPECT_EQ(stored("sender_district"), QString());
    EXPECT_EQ(stored("lastupdate"), QStringLiteral("2020-01-01 08:00:00"));
    QString safe = QStringLiteral("李'四");
    // Changes the string in place. The expected name comes from the same function, so the test
    // does not fix how a quote is written.
    CSysBLL::GetSafeString(safe);
    EXPECT_EQ(stored("sender_name"), safe);
}

TEST_F(SenderDialog, EnterSaves)
{
    CTBSenderDlg dlg(*hub);
    dlg.show();
    fill(dlg, QStringLiteral("张三"), QStringLiteral("深圳市"), QStringLiteral("科技路1号"));
    dlg.AddressEdit()->setFocus();
    // The first half uses the main Return key and the second the keypad Enter, which Qt reports as
    // different keys.
    QTest::keyClick(dlg.AddressEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(senders(), 1);

    // With a check failing, Enter shows the tip and the dialog stays open.
    db.execDML(QStringLiteral("DELETE FROM net_tbaddress"));
    // Built after the delete, so its name field is blank and the first check fails.
    CTBSenderDlg unnamed(*hub);
    unnamed.show();
    unnamed.ZipEdit()->setFocus();
    QTest::keyClick(unnamed.ZipEdit(), Qt::Key_Enter);
    EXPECT_TRUE(unnamed.isVisible());
    EXPECT_EQ(unnamed.Balloon().Text(), QStringLiteral("请填写发货人名称！"));
    EXPECT_EQ(senders(), 0);
}

TEST_F(SenderDialog, AFailedSaveSaysSoAndStaysOpen)
{
    // The trigger fires on inserts, and the table is empty after SetUp, so the save has to insert
    // and its statement is aborted.
    db.execDML(QStringLiteral("CREATE TRIGGER fail_sender BEFORE INSERT ON net_tbaddress "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    CTBSenderDlg dlg(*hub);
    dlg.show();
    fill(dlg, QStringLiteral("张三"), QStringLiteral("深圳市"), QStringLiteral("科技路1号"));
    dlg.OnSave();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("发货地址保存失败！"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("张三")) << "nothing typed is lost";
}

}  // namespace
