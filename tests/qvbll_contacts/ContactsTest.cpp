// The address book: contacts and their groups.
#include "CCustomerBLL.h"
#include "SchemaFixture.h"
#include "ShopFixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the address book calls of CCustomerBLL and checks the tables behind them. A contact is a
// Companies row that carries its group's name in ContactGroup, and the group itself is a Project
// row of type 6. CompanyType tells plain contacts (3) from customers (1), and that decides what
// may be deleted here. Because the link is the name, renaming or deleting a group has to treat
// both tables together.
class ContactsTest : public SchemaFixture {
protected:
    int Scalar(const QString& sql, const SqlParams& p = {}) { return db.execScalar(sql, p); }
    CCustomerBLL c;
};

TEST_F(ContactsTest, AContactAddedTwiceGivesOneRow)
{
    EXPECT_EQ(c.AddContacts(db, QStringLiteral("球友"), QStringLiteral("张三"), QStringLiteral("13800000000")), 0);
    const int id = Scalar(QStringLiteral("SELECT CompanyID FROM Companies WHERE CompanyName='张三'"));
    // Group and name together identify a contact. The other phone number makes no difference, and
    // the ID of the existing row comes back instead of 0.
    EXPECT_EQ(c.AddContacts(db, QStringLiteral("球友"), QStringLiteral("张三"), QStringLiteral("139")), id);
    // The same name in another group is a new contact, which is why two rows are expected below.
    EXPECT_EQ(c.AddContacts(db, QStringLiteral("同学"), QStringLiteral("张三"), QStringLiteral("139")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE CompanyName='张三' AND CompanyType=3")), 2);
    // The missing group was made as a user group.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ProjectType FROM Project WHERE ProjectName='球友'")), 6);
    long count = 0;
    CppSQLite3Query q = c.GetContactsByGroup(db, QStringLiteral("球友"), QString(), count);
    // The second contact of that name sits in the other group, so only one is counted.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(c.IsUseGroup(db, QString()), 1);
}

TEST_F(ContactsTest, MovingIntoTheCustomersGroupMakesACustomer)
{
    ASSERT_EQ(c.AddContacts(db, QStringLiteral("同事"), QStringLiteral("李四"), QString()), 0);
    const int id = Scalar(QStringLiteral("SELECT CompanyID FROM Companies WHERE CompanyName='李四'"));
    // The group's name alone turns the contact into a customer: CompanyType goes from 3 to 1.
    ASSERT_EQ(c.UpdateContactByID(db, QStringLiteral("客户"), QStringLiteral("李四"), QStringLiteral("0571"), id), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyID=?"), {id}), 1);
    // A customer moved elsewhere stays a customer and cannot be deleted here.
    ASSERT_EQ(c.UpdateContactByID(db, QStringLiteral("同事"), QStringLiteral("李四"), QStringLiteral("0571"), id), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyID=?"), {id}), 1);
    // The return value is 0 although the row stays, so only the count below shows that the
    // customer was kept.
    EXPECT_EQ(c.DeleteContactByID(db, id), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE CompanyID=?"), {id}), 1);
    // Another entry of that name in the group: refused.
    ASSERT_EQ(c.AddContacts(db, QStringLiteral("同事"), QStringLiteral("王五"), QString()), 0);
    const int other = Scalar(QStringLiteral("SELECT CompanyID FROM Companies WHERE CompanyName='王五'"));
    // The first contact is back in this group by now, so giving the second one its name would make
    // a duplicate; the answer is 1.
    EXPECT_EQ(c.UpdateContactByID(db, QStringLiteral("同事"), QStringLiteral("李四"), QString(), other), 1);
}

TEST_F(ContactsTest, GroupsRenameAndDeleteWithTheirMembers)
{
    // The new name is already that of another group, so the rename is refused with 1.
    EXPECT_EQ(c.UpdateContactsGroup(db, QStringLiteral("同学"), QStringLiteral("同事")), 1);
    ASSERT_EQ(c.AddContacts(db, QStringLiteral("同学"), QStringLiteral("赵六"), QString()), 0);
    EXPECT_EQ(c.UpdateContactsGroup(db, QStringLiteral("同学"), QStringLiteral("老同学")), 0);
    // The member's row follows the rename; otherwise it would point to a group name that no longer
    // exists.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE ContactGroup='老同学'")), 1);

    // A member with bills may not be removed: nothing goes.
    ShopFixture shop(db);
    const int customer = shop.AddCustomer(QStringLiteral("老王"));
    // The sale gives the customer a bill, which is what blocks the deletion further down.
    ASSERT_GT(shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 1, 8}}, 8}), 0)
        << shop.lastError().toStdString();
    // The group now has two members, one without bills and one with a bill.
    ASSERT_EQ(c.UpdateContactByID(db, QStringLiteral("老同学"), QStringLiteral("老王"), QString(), customer), 0);
    EXPECT_EQ(c.DeletGroupandContacts(db, QStringLiteral("老同学")), -2);
    // All or nothing: the member without bills could have been deleted alone, but both are still
    // there, and so is the group.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE ContactGroup='老同学'")), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Project WHERE ProjectName='老同学'")), 1);

    ASSERT_EQ(c.AddContacts(db, QStringLiteral("亲人"), QStringLiteral("表哥"), QString()), 0);
    EXPECT_EQ(c.DeletGroupandContacts(db, QStringLiteral("亲人")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE ContactGroup='亲人'")), 0);
}

}  // namespace
