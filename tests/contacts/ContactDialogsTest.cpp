// The contact and group dialogs, alone and as the address book runs them.
#include "CContactsGroupDlg.h"
#include "CEditContactDlg.h"
#include "ContactsFixture.h"

#include "CBalloonTip.h"
#include "CProjectPickerDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "C_Grid.h"
#include "ShopFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the contact and group dialogs, first on their own and then as the address book opens
// them. A helper creates a dialog, fills its public members, shows it and waits until it is on the
// screen; the test then types into the edits, saves by button or Enter, and compares tip, signal,
// result and database. For a contact, id 0 means a new one and any other id an edit. Adding keeps
// the dialog open for the next entry, while a successful edit closes it. When the book runs the
// dialog, the handler must be set through OnNextModal before the call that opens it, since that
// call blocks.
class ContactDialogsTest : public ContactsFixture {
protected:
    std::unique_ptr<CEditContactDlg> ContactDialog(const QString& group, const QString& name, const QString& mobile,
                                                   int id)
    {
        auto dlg = std::make_unique<CEditContactDlg>(nullptr, main.get());
        // The members are set before show(), so the dialog comes up with the right caption, focus
        // and contents.
        dlg->m_strGroup = group;
        dlg->m_strName = name;
        dlg->m_strMobile = mobile;
        dlg->m_nID = id;
        dlg->show();
        // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
        // function that returns the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        QApplication::processEvents();
        return dlg;
    }
    std::unique_ptr<CContactsGroupDlg> GroupDialog(const QString& name)
    {
        auto dlg = std::make_unique<CContactsGroupDlg>(nullptr, main.get());
        dlg->m_strName = name;
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        QApplication::processEvents();
        return dlg;
    }
    // Finds the button by its object name, which differs between the two dialogs: ctl_1663 for a
    // contact, ctl_2080 for a group. Taking a QWidget lets it serve the modal handlers too.
    static void Save(QWidget* dlg, const char* id)
    {
        QTest::mouseClick(dlg->findChild<CSkinBtn*>(QString::fromLatin1(id)), Qt::LeftButton);
        QApplication::processEvents();
    }
    static QStringList PickerNames(CProjectPickerDlg* picker)
    {
        QStringList names;
        // Goes through the model's rows and reads column 1, where the picker has the group names.
        for (int row = 0; row < picker->List()->model()->rowCount(); ++row)
            names.append(picker->CellText(row, 1));
        return names;
    }
};

TEST_F(ContactDialogsTest, NewContactCases)
{
    AddContact(QStringLiteral("同事"), QStringLiteral("王五"), QStringLiteral("13700000000"));
    ShopFixture shop(main->m_db);
    shop.AddSupplier(QStringLiteral("老李"));

    struct Case {
        const char16_t* group;
        const char16_t* name;
        const char16_t* mobile;
        const char16_t* tip;  // empty: saved
        int type;             // of the saved contact
    };
    // The cases run in order on one database. 王五 is refused in 同事, where he already is, but
    // accepted in 同学: a name must be unique within its group. 老李 is a supplier and is refused as a
    // customer too, because those two kinds share one set of names.
    const Case cases[] = {
        {u"同事", u"王五", u"13711111111", u"您增加的联系人已经存在，请重新输入姓名！", 0},
        {u"同学", u"王五", u"13722222222", u"", 3},
        {u"客户", u"老李", u"13733333333", u"您增加的联系人已经在客户或者供应商中存在，请重新输入姓名！", 0},
        {u"客户", u"小赵", u"13744444444", u"", 1},
        {u"供应商", u"小钱", u"13755555555", u"", 2},
        {u"", u"小孙", u"1376", u"组名不能为空！", 0},
        {u"同学", u"", u"1376", u"姓名不可以为空！", 0},
        {u"同学", u"小孙", u"", u"手机号码不可以为空！", 0},
    };
    for (const Case& c : cases) {
        const QString group = QString::fromUtf16(c.group);
        const QString name = QString::fromUtf16(c.name);
        const QString mobile = QString::fromUtf16(c.mobile);
        const QString label = group + QLatin1Char('/') + name;
        // Counted anew for each case, because the saved cases add rows that the later ones must
        // not mistake for their own.
        const int before = Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies"));
        const auto dlg = ContactDialog(group, QString(), QString(), 0);
        QSignalSpy added(dlg.get(), &CEditContactDlg::ContactAdded);
        dlg->NameEdit()->SetText(name);
        dlg->MobileEdit()->SetText(mobile);
        Save(dlg.get(), "ctl_1663");
        const QString tip = QString::fromUtf16(c.tip);
        if (tip.isEmpty()) {
            EXPECT_EQ(added.count(), 1) << label.toStdString();
            // The mobile is part of the condition because 王五 is stored twice by now, and the name
            // alone would match both rows.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyName=? AND Mobile=?"),
                             {name, mobile}),
                      c.type)
                << label.toStdString();
            // Ready for the next contact of the group.
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_TRUE(dlg->NameEdit()->text().isEmpty());
            // The name is cleared but the group stays, so several contacts can be entered into it
            // one after another.
            EXPECT_EQ(dlg->GroupEdit()->text(), group);
        } else {
            EXPECT_EQ(dlg->Tip().Text(), tip) << label.toStdString();
            EXPECT_EQ(added.count(), 0) << label.toStdString();
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies")), before) << label.toStdString();
            // After a refusal the typed name is kept, so the user corrects it instead of starting
            // over.
            EXPECT_EQ(dlg->NameEdit()->text(), name) << label.toStdString();
        }
    }
}

TEST_F(ContactDialogsTest, CaptionsPickerKindsAndFocus)
{
    const int plain = AddContact(QStringLiteral("同事"), QStringLiteral("王五"), QStringLiteral("137"));
    ShopFixture shop(main->m_db);
    const int customer = shop.AddCustomer(QStringLiteral("老王"));

    auto dlg = ContactDialog(QStringLiteral("同事"), QString(), QString(), 0);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("通讯录－新增联系人"));
    EXPECT_EQ(QApplication::focusWidget(), dlg->NameEdit());
    QTest::mouseClick(dlg->DropButton(), Qt::LeftButton);
    ASSERT_NE(dlg->Picker(), nullptr);
    EXPECT_TRUE(dlg->Picker()->isVisible());
    // The names are copied out as strings, since the picker does not outlive the dialog that is
    // replaced below.
    const QStringList all = PickerNames(dlg->Picker());
    EXPECT_TRUE(all.contains(QStringLiteral("客户")));
    EXPECT_TRUE(all.contains(QStringLiteral("同学")));

    // The new dialog is created and shown before the assignment destroys the old one, so for a
    // moment both exist and the focus has to move to the new one.
    dlg = ContactDialog(QStringLiteral("同事"), QStringLiteral("王五"), QStringLiteral("137"), plain);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("通讯录－修改联系人"));
    EXPECT_EQ(QApplication::focusWidget(), dlg->MobileEdit());
    EXPECT_TRUE(dlg->GroupEdit()->isEnabled());
    QTest::mouseClick(dlg->DropButton(), Qt::LeftButton);
    ASSERT_NE(dlg->Picker(), nullptr);
    const QStringList own = PickerNames(dlg->Picker());
    // An ordinary contact cannot be turned into a customer by an edit: the picker leaves 客户 out,
    // though it offered it for a new contact.
    EXPECT_FALSE(own.contains(QStringLiteral("客户")));
    EXPECT_TRUE(own.contains(QStringLiteral("同学")));

    // A customer keeps its group.
    dlg = ContactDialog(QStringLiteral("客户"), QStringLiteral("老王"), QString(), customer);
    EXPECT_FALSE(dlg->GroupEdit()->isEnabled());
    EXPECT_FALSE(dlg->DropButton()->isEnabled());
}

TEST_F(ContactDialogsTest, EditsCloseWithTheChangedFlag)
{
    const int id = AddContact(QStringLiteral("同事"), QStringLiteral("王五"), QStringLiteral("137"));
    auto dlg = ContactDialog(QStringLiteral("同事"), QStringLiteral("王五"), QStringLiteral("137"), id);
    Save(dlg.get(), "ctl_1663");
    // Accepted does not mean that something was written. Saving without a change closes the dialog
    // the same way, and m_bChanged alone tells the two apart.
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->m_bChanged);

    dlg = ContactDialog(QStringLiteral("同事"), QStringLiteral("王五"), QStringLiteral("137"), id);
    dlg->MobileEdit()->SetText(QStringLiteral("13900000000"));
    Save(dlg.get(), "ctl_1663");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(dlg->m_bChanged);
    EXPECT_EQ(Text(QStringLiteral("SELECT Mobile FROM Companies WHERE CompanyID=?"), {id}), QStringLiteral("13900000000"));
}

TEST_F(ContactDialogsTest, AFailedEditStaysOpenAndSaysSo)
{
    const int id = AddContact(QStringLiteral("同事"), QStringLiteral("王五"), QStringLiteral("137"));
    // The trigger aborts any UPDATE on Companies but lets reads and inserts through, so the dialog
    // opens normally and just its write fails.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER no_edit BEFORE UPDATE ON Companies "
                                      "BEGIN SELECT RAISE(ABORT, 'disk is gone'); END;"));
    const auto dlg = ContactDialog(QStringLiteral("同事"), QStringLiteral("王五"), QStringLiteral("137"), id);
    dlg->MobileEdit()->SetText(QStringLiteral("13900000000"));
    Save(dlg.get(), "ctl_1663");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    // The flag must stay false, or a caller would take the failed edit for a stored one.
    EXPECT_FALSE(dlg->m_bChanged);
    EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("修改失败！"));
    // The edit keeps the new number for another try while the table still has 137.
    EXPECT_EQ(dlg->MobileEdit()->text(), QStringLiteral("13900000000"));
    EXPECT_EQ(Text(QStringLiteral("SELECT Mobile FROM Companies WHERE CompanyID=?"), {id}), QStringLiteral("137"));
}

TEST_F(ContactDialogsTest, ThreeContactsInARowAppearInTheBookOneAfterAnother)
{
    const auto book = OpenBook();
    QStringList seen;
    // The handler runs inside the click further down, while the book waits in the modal dialog.
    // Capturing seen and book by reference works because that click returns only after the dialog
    // has closed.
    OnNextModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<CEditContactDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        for (const QString& name : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}) {
            dlg->NameEdit()->SetText(name);
            // seen grows by one per round, so the mobiles end in 0, 1 and 2.
            dlg->MobileEdit()->SetText(QStringLiteral("1380000000") + QString::number(seen.size()));
            // Enter in the mobile edit saves.
            dlg->MobileEdit()->setFocus();
            QTest::keyClick(dlg->MobileEdit(), Qt::Key_Return);
            // Read while the dialog is still open: the book has to take in each contact as it is
            // saved, not when the dialog ends.
            seen.append(Names(book->Grid()).join(QLatin1Char(',')));
        }
        // Adding never closes the dialog by itself, so without this the click that opened it would
        // not return.
        dlg->reject();
    });
    // The book shows the group 同学 when the dialog starts.
    const auto items = book->Tree()->findItems(QStringLiteral("同学"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(items.isEmpty());
    book->Tree()->setCurrentItem(items.first());
    QTest::mouseClick(book->findChild<CSkinBtn*>(QStringLiteral("ctl_1192")), Qt::LeftButton);
    // Proves that the handler ran to its end and guards the three indexes below.
    ASSERT_EQ(seen.size(), 3);
    // No contact was stored in 同学 before, so the lists grow from one name to three. New contacts
    // land there because it was the chosen group.
    EXPECT_EQ(seen[0], QStringLiteral("一"));
    EXPECT_EQ(seen[1].split(QLatin1Char(',')).size(), 2);
    EXPECT_EQ(seen[2].split(QLatin1Char(',')).size(), 3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE ContactGroup='同学'")), 3);
}

TEST_F(ContactDialogsTest, AnUnchangedEditDoesNotReloadTheBook)
{
    AddContact(QStringLiteral("同事"), QStringLiteral("王五"), QStringLiteral("137"));
    const auto book = OpenBook();
    // Written behind the book's back: only a reload would show it.
    AddContact(QStringLiteral("同事"), QStringLiteral("赵六"), QStringLiteral("138"));
    // One handler serves one dialog, so each EditRow below needs its own. This one saves without
    // touching anything.
    OnNextModal([](QWidget* modal) { Save(modal, "ctl_1663"); });
    book->EditRow(RowOf(book->Grid(), QStringLiteral("王五")));
    EXPECT_EQ(RowOf(book->Grid(), QStringLiteral("赵六")), -1);
    OnNextModal([](QWidget* modal) {
        auto* dlg = qobject_cast<CEditContactDlg*>(modal);
        dlg->MobileEdit()->SetText(QStringLiteral("139"));
        Save(modal, "ctl_1663");
    });
    book->EditRow(RowOf(book->Grid(), QStringLiteral("王五")));
    // 137 became 139, so the flag was set and the book reloaded, which also brings in 赵六.
    EXPECT_GT(RowOf(book->Grid(), QStringLiteral("赵六")), 0);
}

TEST_F(ContactDialogsTest, GroupNames)
{
    struct Case {
        const char16_t* name;
        const char16_t* tip;
    };
    // Taken names are refused whatever their kind: the root's caption, an ordinary group and a
    // built-in one.
    const Case cases[] = {
        {u"全部", u"组名已经存在，请重新输入！"},
        {u"同事", u"组名已经存在，请重新输入！"},
        {u"客户", u"组名已经存在，请重新输入！"},
        {u"", u"组名不可以为空！"},
    };
    // One dialog serves all cases, since a refused save leaves it open. The spy and the row count
    // therefore cover the whole loop and are checked after it.
    const auto dlg = GroupDialog(QString());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("通讯录-新增联系人组"));
    QSignalSpy added(dlg.get(), &CContactsGroupDlg::GroupAdded);
    const int before = Scalar(QStringLiteral("SELECT COUNT(*) FROM Project"));
    for (const Case& c : cases) {
        dlg->NameEdit()->SetText(QString::fromUtf16(c.name));
        Save(dlg.get(), "ctl_2080");
        EXPECT_EQ(dlg->Tip().Text(), QString::fromUtf16(c.tip)) << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Project")), before);

    // Adding stays open for the next group.
    dlg->NameEdit()->SetText(QStringLiteral("球友"));
    QTest::keyClick(dlg->NameEdit(), Qt::Key_Return);
    EXPECT_EQ(added.count(), 1);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->NameEdit()->text().isEmpty());
    // A group added here is stored with ProjectType 6.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ProjectType FROM Project WHERE ProjectName='球友'")), 6);
}

TEST_F(ContactDialogsTest, RenamingAGroupMovesItsContacts)
{
    AddContact(QStringLiteral("同学"), QStringLiteral("甲"), QStringLiteral("1"));
    AddContact(QStringLiteral("同学"), QStringLiteral("乙"), QStringLiteral("2"));
    const auto dlg = GroupDialog(QStringLiteral("同学"));
    EXPECT_EQ(dlg->NameEdit()->text(), QStringLiteral("同学"));
    dlg->NameEdit()->SetText(QStringLiteral("老同学"));
    Save(dlg.get(), "ctl_2080");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Contacts refer to their group by its name in ContactGroup, so a rename has to rewrite both
    // rows as well as the entry in Project. A contact left with the old name would belong to a
    // group that no longer exists.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE ContactGroup='老同学'")), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE ContactGroup='同学'")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Project WHERE ProjectName='同学'")), 0);
}

}  // namespace
