// The shop and system settings dialog on a seeded shop: the opening page,
// the input checks, what a save stores (and that a failed save stores
// nothing), the decimals questions, the clothing locks and the settings
// that take effect at once.
#include "CSysSettingDlg.h"
#include "SettingsFixture.h"
#include "SysSettingNames.h"
#include <SysSettings.h>

#include <CBalloonTip.h>
#include <CGrapChexBox.h>
#include <CMarluneSkinTab.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <IniFile.h>
#include <ShellNames.h>
#include <XdgAutostart.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace SN = SysSettingNames;

namespace {

// Opens the settings dialog on headless services and works it through its named widgets, then
// compares what the two databases and the ini file hold. open() picks the page and runs the event
// loop once, since the page change arrives only there. choose() and fillShop() enter values as a
// user would; info(), setting() and ini() read single stored values. stored() takes a snapshot of
// all a save may write, for the tests where nothing may change. The dialog must go before the
// services.
class SysSetting : public SettingsFixture {
protected:
    void TearDown() override
    {
        // The dialog was built on the main services, which the base's TearDown destroys.
        dlg.reset();
        SettingsFixture::TearDown();
    }
    // Opens the dialog on a page and lets the strip's choice arrive.
    void open(bool systemPage = false)
    {
        // May be called again within a test: the new dialog is built first, then the assignment
        // destroys the old one.
        dlg = std::make_unique<CSysSettingDlg>(main.get());
        // Both flags must be set before show(), which initialises the dialog from them.
        dlg->m_bShowShopInfo = systemPage ? 0 : 1;
        dlg->m_bShowSysSetting = systemPage ? 1 : 0;
        dlg->show();
        // Without this turn of the event loop the dialog would still be on the shop page, even
        // when the system page was asked for.
        QCoreApplication::processEvents();
    }
    // Finds a widget by object name; the default type suffices for visibility and focus. A wrong
    // name or type is reported through EXPECT, because googletest's ASSERT needs a function that
    // returns nothing.
    template <class T = QWidget>
    T* child(const char* name) const
    {
        T* w = dlg->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) const { child<QAbstractButton>(name)->click(); }
    // The user picks an item of a combo box.
    void choose(const char* name, const QString& text) const
    {
        auto* c = child<CSkinComboBox>(name);
        const int index = c->findText(text);
        // findText gives -1 for an unknown item. The ASSERT ends only this helper, so the calling
        // test goes on.
        ASSERT_GE(index, 0) << qPrintable(text);
        c->setCurrentIndex(index);
        // Qt emits activated for a choice by the user, not for setCurrentIndex, so the signal is
        // sent by hand to reach the dialog's reaction.
        emit c->activated(index);
    }
    // An empty industry is looked up like any other text, so the list has to contain an empty
    // item.
    void fillShop(const QString& email, const QString& qq, const QString& industry) const
    {
        child<CSkinEdit>("email")->setText(email);
        child<CSkinEdit>("qq")->setText(qq);
        choose("industry", industry);
    }
    [[nodiscard]] QString balloon() const { return dlg->Balloon()->IsShown() ? dlg->Balloon()->Text() : QString(); }
    // Reads through the test's own connection rather than the one the dialog saves with, so it
    // sees only what was committed.
    [[nodiscard]] QString info(const char* column) { return CSysBLL().GetSystemInfo(db, QString::fromLatin1(column)); }
    [[nodiscard]] QString setting(const QString& key)
    {
        return CSysBLL().GetSysSettingForCString(db, key, QStringLiteral("<none>"));
    }
    // Reads from the section of the closing choice, the only ini setting these tests look at.
    [[nodiscard]] QString ini(const QString& key) const
    {
        return IniFile::readString(folder.file(SN::kMainIni), SysSettings::kExitValue.Section(), key, QStringLiteral("<none>"));
    }
    // Everything a save may write.
    [[nodiscard]] QString stored()
    {
        QString out;
        for (const char* table : {"SystemInfo", "SysSetting"}) {
            CppSQLite3Query q = db.execQuery(QStringLiteral("select * from ") + QString::fromLatin1(table));
            for (; !q.eof(); q.nextRow())
                for (int i = 0; i < q.numFields(); ++i)
                    out += q.fieldValue(i) + u'|';
        }
        QFile f(folder.file(SN::kMainIni));
        // A missing ini file adds nothing, so creating one also changes the snapshot.
        if (f.open(QIODevice::ReadOnly))
            out += QString::fromLatin1(f.readAll().toHex());
        return out;
    }
    // Both conditions are needed: a cancelled dialog is hidden too, but its result is Rejected.
    [[nodiscard]] bool closed() const { return !dlg->isVisible() && dlg->result() == QDialog::Accepted; }

    std::unique_ptr<CSysSettingDlg> dlg;
};

TEST_F(SysSetting, SystemPageFirstIsShownOnceTheLoopRuns)
{
    // Built by hand instead of through open(), whose turn of the event loop would hide the state
    // before the switch.
    dlg = std::make_unique<CSysSettingDlg>(main.get());
    dlg->m_bShowShopInfo = 0;
    dlg->m_bShowSysSetting = 1;
    dlg->show();
    // Initialisation lays out the shop page; the strip's choice follows.
    EXPECT_EQ(dlg->CurrentPage(), CSysSettingDlg::ShopPage);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->CurrentPage(), CSysSettingDlg::SystemPage);
    EXPECT_EQ(child<CMarluneSkinTab>("tabs")->GetCurSel(), 1);
    EXPECT_EQ(dlg->windowTitle(), SN::kTitle);
    for (const char* shown : {"prodCode", "useIndustry", "priceDecimals", "countDecimals", "toTray", "autoRun"})
        EXPECT_TRUE(child(shown)->isVisible()) << shown;
    for (const char* hidden : {"shopName", "industry", "email", "qq", "avatar", "completeness"})
        EXPECT_FALSE(child(hidden)->isVisible()) << hidden;
    // The save button belongs to both pages, so it must not vanish with the shop page's fields.
    EXPECT_TRUE(child("save")->isVisible());
}

// Where the desktop has no tray the close choice says where the window goes.
TEST_F(SysSetting, WithoutATrayTheCloseChoiceSaysItMinimisesToTheTaskBar)
{
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray);
        dlg = std::make_unique<CSysSettingDlg>(main.get());
        // Set before show(), so the result does not depend on the desktop that runs the test.
        dlg->m_bTrayAvailable = tray;
        dlg->m_bShowShopInfo = 0;
        dlg->m_bShowSysSetting = 1;
        dlg->show();
        QCoreApplication::processEvents();
        auto* note = child<QLabel>("noTray");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->isVisible(), !tray);
        EXPECT_TRUE(note->text().contains(QStringLiteral("没有托盘")));
        // The note must not cover the tray choice; where there is a tray it is hidden and its
        // place does not matter.
        if (!tray)
            EXPECT_FALSE(note->geometry().intersects(child("toTray")->geometry()));
        EXPECT_TRUE(note->text().contains(QStringLiteral("任务栏")));
        // Sends the strip's own signal for page 0, the shop page, where the note must be hidden
        // with or without a tray.
        emit child<CMarluneSkinTab>("tabs")->TabSelected(0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(note->isVisible());
    }
}

TEST_F(SysSetting, FlowBookkeepingNeverShowsTheFeaturesBox)
{
    CSysBLL().UpdateSysSetting(db, QStringLiteral("AccountMode"), QStringLiteral("0"));
    // The row was written straight to the database; the services have to load it before the dialog
    // is opened.
    main->LoadSysSetting();
    open(true);
    // Shows that the system page is in front, so the features box is hidden because of the mode
    // and not because of the page.
    EXPECT_TRUE(child("prodCode")->isVisible());
    EXPECT_FALSE(child("useIndustry")->isVisible());
}

TEST_F(SysSetting, InputChecksRefuseWithABalloonAndStoreNothing)
{
    const struct {
        QString email;
        QString qq;
        QString industry;
        QString refusal;
        const char* at;
    } cases[] = {
        {QStringLiteral("abc"), QString(), QStringLiteral("食品饮料"), SN::kBadEmail, "email"},
        {QString(), QStringLiteral("1234"), QStringLiteral("食品饮料"), SN::kBadQQ, "qq"},
        {QString(), QStringLiteral("12a45"), QStringLiteral("食品饮料"), SN::kBadQQ, "qq"},
        {QStringLiteral("a@b.cn"), QString(), QString(), SN::kNoIndustry, "industry"},
        {QString(), QString(), QStringLiteral("食品饮料"), SN::kNoRecovery, "email"},
    };
    open();
    // Taken after opening, because opening can store a default itself.
    const QString before = stored();
    for (const auto& c : cases) {
        // Hides the balloon of the case before, so each refusal has to show its own.
        dlg->Balloon()->HideTooltip();
        fillShop(c.email, c.qq, c.industry);
        child<CSkinEdit>("shopName")->setText(QStringLiteral("新店名"));
        click("save");
        EXPECT_EQ(balloon(), c.refusal) << qPrintable(c.refusal);
        // The balloon points 5 pixels inside the widget at fault, so this checks which field is
        // blamed as well as the text.
        EXPECT_EQ(dlg->Balloon()->TipPoint(), child(c.at)->mapToGlobal(QPoint(5, 5))) << c.at;
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(stored(), before);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(SysSetting, AShopPageRefusalBringsTheShopPageForward)
{
    open(true);
    ASSERT_EQ(dlg->CurrentPage(), CSysSettingDlg::SystemPage);
    // Saving checks the shop page's fields even while the system page is in front. The industry is
    // empty here, so the dialog has to bring its field into view before the balloon can point at
    // it.
    click("save");
    EXPECT_EQ(dlg->CurrentPage(), CSysSettingDlg::ShopPage);
    EXPECT_EQ(child<CMarluneSkinTab>("tabs")->GetCurSel(), 0);
    EXPECT_TRUE(child("industry")->isVisible());
    EXPECT_EQ(balloon(), SN::kNoIndustry);
    // The strip's own notice of the switch changes nothing more.
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->CurrentPage(), CSysSettingDlg::ShopPage);
    EXPECT_EQ(balloon(), SN::kNoIndustry);
}

TEST_F(SysSetting, ASaveStoresTheProfileTheSettingsAndTheClosingChoice)
{
    // Values a save has to overwrite: if they were still there afterwards, the profile was not
    // written.
    db.execDML(QStringLiteral("update SystemInfo set Field1='x', CompanyName='旧名'"));
    // Removes the row to make a shop that never chose; a row holding 0 would count as a choice.
    db.execDML(QStringLiteral("DELETE FROM SysSetting WHERE SettingType=?"), {SysSettings::kIsProdCode.Key()});
    ASSERT_EQ(setting(SysSettings::kIsProdCode.Key()), QStringLiteral("<none>"));
    open();
    // A shop that never chose gets product codes, stored at once.
    EXPECT_EQ(setting(SysSettings::kIsProdCode.Key()), QStringLiteral("1"));
    EXPECT_EQ(child<CGrapChexBox>("prodCode")->GetCheck(), 1);
    // No closing choice yet: the tray.
    EXPECT_EQ(child<CGrapChexBox>("toTray")->GetCheck(), 1);
    EXPECT_EQ(child<CGrapChexBox>("exitProgram")->GetCheck(), 0);

    // The prompt text typed as a name counts as no name, so CompanyName is expected to be empty
    // and not to hold the prompt.
    child<CSkinEdit>("shopName")->setText(SN::kPrompt);
    child<CSkinEdit>("address")->setText(QStringLiteral("中山路1号"));
    // A QQ number alone is enough for recovery; the address may stay empty.
    fillShop(QString(), QStringLiteral("12345"), QStringLiteral("食品饮料"));
    click("retail");
    click("save");
    ASSERT_TRUE(closed()) << qPrintable(balloon());
    EXPECT_EQ(info("CompanyName"), QString());
    EXPECT_EQ(info("Field1"), QStringLiteral("0"));
    EXPECT_EQ(info("Field3"), QStringLiteral("12345"));
    EXPECT_EQ(info("Industry"), QStringLiteral("食品饮料"));
    EXPECT_EQ(info("OperMode"), SN::kRetail);
    EXPECT_EQ(info("StoreAddress"), QStringLiteral("中山路1号"));
    // 0 is the tray and 1 quitting, as the second save below shows.
    EXPECT_EQ(ini(SysSettings::kExitValue.Key()), QStringLiteral("0"));
    EXPECT_EQ(main->m_strIndustry, QStringLiteral("食品饮料"));
    EXPECT_TRUE(main->calls.contains(QStringLiteral("SetEmotionText(,点击设置心情)")));

    // Again: quitting on close, without product codes.
    open(true);
    // Saving from the system page works this time, since the profile stored above already
    // satisfies the shop page's checks.
    click("exitProgram");
    click("prodCode");
    click("save");
    ASSERT_TRUE(closed());
    EXPECT_EQ(ini(SysSettings::kExitValue.Key()), QStringLiteral("1"));
    EXPECT_EQ(setting(SysSettings::kIsProdCode.Key()), QStringLiteral("0"));
    open();
    // This third opening checks the way back: the choices must be read from what was stored.
    EXPECT_EQ(child<CGrapChexBox>("exitProgram")->GetCheck(), 1);
    EXPECT_EQ(child<CSkinComboBox>("industry")->currentText(), QStringLiteral("食品饮料"));
    EXPECT_EQ(child<CGrapChexBox>("retail")->GetCheck(), 1);
}

TEST_F(SysSetting, FewerDecimalsAskFirstAndNoPutsTheValueBack)
{
    // Starting from 4 leaves room to go both down and up.
    CSysBLL().UpdateSysSetting(db, SysSettings::kPriceDecimalDot.Key(), QStringLiteral("4"));
    main->LoadSysSetting();
    open(true);
    ASSERT_EQ(child<CSkinComboBox>("priceDecimals")->currentText(), QStringLiteral("4"));

    // From 4, price 3 asks and No returns to 4, while 6 is more and asks nothing. Count goes from
    // 2 to 1 on Yes. Then 0 asks again, and No brings back 2, the value still stored, not the 1
    // agreed to a step earlier. Last, 3 is more than 2 and asks nothing.
    const struct {
        const char* combo;
        QString value;
        unsigned answer;
        QString question;  // empty: nothing asked
        QString after;
    } steps[] = {
        {"priceDecimals", QStringLiteral("3"), MsgBox::ResultCancel, SN::kPriceFewer, QStringLiteral("4")},
        {"priceDecimals", QStringLiteral("6"), MsgBox::ResultOk, QString(), QStringLiteral("6")},
        {"countDecimals", QStringLiteral("1"), MsgBox::ResultOk, SN::kCountFewer, QStringLiteral("1")},
        // The confirmed value is the new reference: going lower asks again.
        {"countDecimals", QStringLiteral("0"), MsgBox::ResultCancel, SN::kCountFewer, QStringLiteral("2")},
        {"countDecimals", QStringLiteral("3"), MsgBox::ResultOk, QString(), QStringLiteral("3")},
    };
    for (const auto& s : steps) {
        boxes.shown.clear();
        // An answer is queued even for steps that expect no question; the empty list of boxes
        // shows it was not needed.
        boxes.answers = {s.answer};
        choose(s.combo, s.value);
        if (s.question.isEmpty()) {
            EXPECT_TRUE(boxes.shown.isEmpty()) << s.combo << qPrintable(s.value);
        } else {
            ASSERT_EQ(boxes.shown.size(), 1) << s.combo << qPrintable(s.value);
            EXPECT_EQ(boxes.shown[0].text, s.question);
            EXPECT_EQ(boxes.shown[0].caption, SN::kTitle);
            EXPECT_EQ(boxes.shown[0].buttonMode, MsgBox::ButtonsYesNo);
        }
        EXPECT_EQ(child<CSkinComboBox>(s.combo)->currentText(), s.after) << s.combo << qPrintable(s.value);
    }
    // Nothing is stored before a save.
    EXPECT_EQ(setting(SysSettings::kCountDecimalDot.Key()), QStringLiteral("2"));
}

// A clothing shop with its features on and one row in ProdStyleStock: the state in which the
// dialog refuses to give up the industry or its features.
class ClothingInUse : public SysSetting {
protected:
    void SetUp() override
    {
        SysSetting::SetUp();
        db.execDML(QStringLiteral("update SystemInfo set Industry=?"), {SN::kClothing});
        db.execDML(QStringLiteral("insert into ProdStyleStock(SKUID, ProdID) values('sku1', 1)"));
        CSysBLL().UpdateSysSetting(db, SysSettings::kIsUseIndustry.Key(), QStringLiteral("1"));
        // Comes after all three writes, since the services would otherwise keep the settings read
        // at log-in.
        main->LoadSysSetting();
    }
};

TEST_F(ClothingInUse, TheIndustryAndItsFeaturesCannotBeLeft)
{
    open();
    ASSERT_EQ(child<CSkinComboBox>("industry")->currentText(), SN::kClothing);
    // The choice itself is refused, without waiting for a save, and the combo box goes back to
    // clothing.
    choose("industry", QStringLiteral("食品饮料"));
    EXPECT_EQ(balloon(), SN::kClothingLocked);
    EXPECT_EQ(child<CSkinComboBox>("industry")->currentText(), SN::kClothing);

    // The click unticks the box; the dialog has to tick it again, and the stored value must not
    // have followed the click.
    click("useIndustry");
    EXPECT_EQ(balloon(), SN::kClothingKept);
    EXPECT_EQ(child<CGrapChexBox>("useIndustry")->GetCheck(), 1);
    EXPECT_EQ(setting(SysSettings::kIsUseIndustry.Key()), QStringLiteral("1"));
}

TEST_F(SysSetting, TheFeaturesBoxStoresAtOnceAndRecordsIt)
{
    open(true);
    click("useIndustry");
    // No save was clicked: this box writes to the database on the click, and the services' flag
    // follows it.
    EXPECT_EQ(setting(SysSettings::kIsUseIndustry.Key()), QStringLiteral("1"));
    EXPECT_EQ(main->m_bIndustryFeature, 1);
    click("useIndustry");
    EXPECT_EQ(setting(SysSettings::kIsUseIndustry.Key()), QStringLiteral("0"));
    // Switching on and switching off have codes of their own, each recorded once in the statistics
    // database. This is checked before the third click, which switches on again.
    for (const QString& code : {SN::kUseIndustryOn, SN::kUseIndustryOff})
        EXPECT_EQ(statsDb.execScalar(QStringLiteral("select count(*) from OperateInfo where FunNo=?"), {code}), 1)
            << qPrintable(code);
    // 取消 keeps it.
    click("useIndustry");
    // Cancel drops unsaved input but does not take back what the click has already stored.
    click("cancel");
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(setting(SysSettings::kIsUseIndustry.Key()), QStringLiteral("1"));
}

TEST_F(SysSetting, ChoosingClothingInStandardModeAsksForARestart)
{
    open();
    fillShop(QStringLiteral("boss@shop.cn"), QString(), SN::kClothing);
    // Choosing clothing ticks the features box by itself; the test never clicks it.
    EXPECT_EQ(child<CGrapChexBox>("useIndustry")->GetCheck(), 1);
    click("save");
    ASSERT_TRUE(closed());
    EXPECT_EQ(setting(SysSettings::kIsUseIndustry.Key()), QStringLiteral("1"));
    // The save succeeds first, and this single box only tells of the restart.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, SN::kClothingOn);
    EXPECT_EQ(boxes.shown[0].caption, SN::kRestartCaption);
}

TEST_F(SysSetting, AFailedWriteRollsTheWholeSaveBackAndKeepsTheDialogOpen)
{
    // The first trigger fails the settings and strikes only for IsProdCode, so other settings may
    // already be written when it does. The second fails any update of the profile. Each has a
    // message of its own, but both must leave everything as it was.
    const struct {
        const char* trigger;
        QString message;
    } cases[] = {
        {"create trigger fault before update on SysSetting when new.SettingType='IsProdCode' "
         "begin select raise(abort, 'disk full'); end",
         SN::kSaveFailed},
        {"create trigger fault before update on SystemInfo begin select raise(abort, 'disk full'); end",
         SN::kIndustrySaveFailed},
    };
    for (const auto& c : cases) {
        // Opening may store settings itself, so the first round's trigger has to go before the
        // dialog opens again.
        db.execDML(QStringLiteral("drop trigger if exists fault"));
        open();
        const QString before = stored();
        // Created after the snapshot and after opening, so only the save meets the fault.
        db.execDML(QString::fromLatin1(c.trigger));
        boxes.shown.clear();
        child<CSkinEdit>("shopName")->setText(QStringLiteral("新店名"));
        fillShop(QStringLiteral("boss@shop.cn"), QStringLiteral("123456"), QStringLiteral("食品饮料"));
        choose("countDecimals", QStringLiteral("4"));
        click("exitProgram");
        click("save");
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(boxes.shown[0].caption, SN::kSaveCaption);
        EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(ini(SysSettings::kExitValue.Key()), QStringLiteral("<none>"));
        // A transaction left open would keep its lock and take in whatever the still open dialog
        // writes next.
        EXPECT_FALSE(main->m_db.inTransaction());
    }
}

TEST_F(SysSetting, AShopWithoutAProfileRowGetsOne)
{
    // With no row an update would succeed and change nothing, so the save has to insert one. The
    // count below also rules out a second row.
    db.execDML(QStringLiteral("delete from SystemInfo"));
    open();
    child<CSkinEdit>("shopName")->setText(QStringLiteral("新店"));
    fillShop(QStringLiteral("boss@shop.cn"), QString(), QStringLiteral("食品饮料"));
    click("save");
    ASSERT_TRUE(closed());
    EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from SystemInfo")), 1);
    EXPECT_EQ(info("CompanyName"), QStringLiteral("新店"));
    EXPECT_EQ(info("SafeEmail"), QStringLiteral("boss@shop.cn"));
}

TEST_F(SysSetting, EnterOnTheSystemPageStoresAndClosesNothing)
{
    open(true);
    const QString before = stored();
    // Two changes are left unsaved on purpose: if Enter triggered a save, the snapshot would
    // differ.
    click("prodCode");
    click("exitProgram");
    // A combo box and two kinds of check box, each with the main Enter key (Key_Return) and the
    // keypad's (Key_Enter), since either could reach a default button.
    for (const char* focus : {"priceDecimals", "prodCode", "exitProgram"}) {
        child(focus)->setFocus();
        QTest::keyClick(child(focus), Qt::Key_Return);
        QTest::keyClick(child(focus), Qt::Key_Enter);
        EXPECT_TRUE(dlg->isVisible()) << focus;
    }
    EXPECT_EQ(stored(), before);
    // Escape does nothing either; Enter on 取消 cancels.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    child("cancel")->setFocus();
    // Enter works when the focus is on the cancel button itself, and the pending changes are
    // dropped.
    QTest::keyClick(child("cancel"), Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(stored(), before);
}

TEST_F(SysSetting, TheAutostartBoxWritesAndRemovesTheEntryAtOnce)
{
    // Kept so the environment can be put back at the end, as it is shared by all tests in the
    // process.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Sends the autostart entry into the test's folder, so the user's real one is not touched.
    qputenv("XDG_CONFIG_HOME", folder.file(QStringLiteral("config")).toLocal8Bit());
    const QString entry = XdgAutostart::EntryFile(ShellNames::kAutoRunName);
    // Checked before the first click, so that nothing is written if the entry would land
    // elsewhere.
    ASSERT_TRUE(entry.startsWith(folder.path()));
    open(true);
    ASSERT_EQ(child<CGrapChexBox>("autoRun")->GetCheck(), 0);
    click("autoRun");
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_EQ(child<CGrapChexBox>("autoRun")->GetCheck(), 1);
    EXPECT_EQ(setting(QStringLiteral("IsSetAutoRun")), QStringLiteral("1"));
    click("autoRun");
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(child<CGrapChexBox>("autoRun")->GetCheck(), 0);
    // Switched off is stored as 2, not 0, and the entry file is already gone without a save.
    EXPECT_EQ(setting(QStringLiteral("IsSetAutoRun")), QStringLiteral("2"));
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so the two are restored differently.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(SysSetting, TheAvatarButtonsRecordTheUseAndRunTheAvatarDialog)
{
    open();
    int runs = 0;
    // Replaces the avatar dialog, so nothing waits for a user. It returns false, and the uses are
    // counted all the same.
    dlg->m_runAvatarDialog = [&runs] {
        ++runs;
        return false;
    };
    click("avatar");
    click("changeAvatar");
    EXPECT_EQ(runs, 2);
    // One row with a running count: the picture and the button both add to it, 1 + 1 = 2.
    EXPECT_EQ(statsDb.execScalar(QStringLiteral("select UseTimes from OperateInfo where FunNo=?"), {SN::kUseAvatar}),
              2);
}

TEST_F(SysSetting, TheAvatarShowsTheLargePictureOfTheStoredOneOrTheDefault)
{
    // The stored name is the small picture, a-1.bmp, and the large one lies beside it as a-2.bmp.
    // Red for the small and green for the large let one pixel tell which was drawn.
    QDir().mkpath(folder.file(QStringLiteral("photos")));
    const QString small = folder.file(QStringLiteral("photos/a-1.bmp"));
    QImage red(42, 42, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(small));
    QImage green(100, 100, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(folder.file(QStringLiteral("photos/a-2.bmp"))));
    // Only the first case has a large picture beside it. "gone-1.bmp" has neither size, "a-1.png"
    // exists only as .bmp, and the empty name stands for no choice.
    const struct {
        QString stored;
        bool large;
    } cases[] = {
        {small, true},
        {folder.file(QStringLiteral("photos/gone-1.bmp")), false},
        {folder.file(QStringLiteral("photos/a-1.png")), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        // Stored for the operator that the fixture logged in, and before opening, so the new
        // dialog finds it.
        CSysBLL().SaveHeadPic(db, QStringLiteral("老板"), c.stored);
        open();
        const QColor centre = child("avatar")->grab().toImage().pixelColor(34, 34);
        // For the other cases this asks only that the pixel is not green; it does not pin down the
        // default picture.
        EXPECT_EQ(centre == QColor(Qt::green), c.large) << qPrintable(c.stored);
    }
}

}  // namespace
