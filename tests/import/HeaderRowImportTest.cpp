// A workbook with a title row above the template's header: the header row
// is read where data starts, and every importer counts it invalid instead
// of storing its titles as a partner, contact, product or bill line.
#include "ImportFixture.h"

#include <ImportKinds.h>

namespace {

using HeaderRowImportTest = ImportFixture;

struct HeaderCase {
    const char* name;
    int kind;
    QVariantList data;       // the one row of data below the header
    const char* stored;      // a text the data row leaves in the books
    const char* summary;     // in the box after the import; empty: no box
};

TEST_F(HeaderRowImportTest, ARepeatedHeaderRowIsNoData)
{
    const HeaderCase cases[] = {
        {"customers", ImportKind::kCustomers, {QStringLiteral("王五"), QStringLiteral("王先生")}, "王先生",
         "1条无效"},
        {"suppliers", ImportKind::kSuppliers, {QStringLiteral("华南批发"), QStringLiteral("陈经理")}, "陈经理",
         "1条无效"},
        {"contacts", ImportKind::kContacts,
         {QStringLiteral("朋友"), QStringLiteral("李四"), QStringLiteral("13900000000")}, "13900000000",
         "1条无效"},
        {"products", ImportKind::kProducts, {QStringLiteral("A01"), QStringLiteral("毛巾"), QVariant(),
                                             QStringLiteral("条")}, "毛巾", "1条无效"},
        {"bill lines", ImportKind::kSaleBillRows, {QStringLiteral("A01"), QStringLiteral("毛巾"), 2.0, 3.0},
         "毛巾", ""},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        boxes.answers = {MsgBox::ResultCancel};  // no export of rejected rows
        const QStringList titles = ImportKind::HeaderTitles(c.kind, false);
        ASSERT_GE(titles.size(), 3);
        QVariantList header;
        for (const QString& t : titles)
            header.append(t);
        const QString path = Workbook(QStringLiteral("%1.xlsx").arg(c.kind),
                                      {{ImportKind::CaptionWord(c.kind) + QStringLiteral("（2026年）")}, header, c.data});
        EXPECT_EQ(Import(c.kind, path), 1);
        const QString books = Books();
        EXPECT_TRUE(books.contains(QString::fromUtf8(c.stored))) << books.toStdString();
        for (const QString& t : titles.mid(0, 3))
            EXPECT_FALSE(books.contains(t + u'|')) << t.toStdString() << "\n" << books.toStdString();
        if (*c.summary == 0) {
            EXPECT_TRUE(boxes.shown.isEmpty()) << Shown().join(u';').toStdString();
        } else {
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_TRUE(boxes.shown[0].text.contains(QString::fromUtf8(c.summary))) << Shown()[0].toStdString();
        }
    }
}

// A header typed by hand without the required marks, blanks between the
// words, counts as the header too; a data row that merely starts with a
// title does not.
TEST_F(HeaderRowImportTest, TheHeaderIsKnownByItsWordsAlone)
{
    const QString path = Workbook(
        QStringLiteral("customers.xlsx"),
        {{QStringLiteral("客户资料")},
         {QStringLiteral("客户名称"), QStringLiteral("联 系 人"), QStringLiteral("电话")},
         {QStringLiteral("联系人"), QStringLiteral("电话")},
         {QStringLiteral("客户名称(必填)"), QStringLiteral("赵先生")}});
    boxes.answers = {MsgBox::ResultOk};
    EXPECT_EQ(Import(ImportKind::kCustomers, path), 1);
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("select count(*) from Companies where CompanyName='客户名称'")), 0);
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("select count(*) from Companies where CompanyName in "
                                                   "('联系人', '客户名称(必填)')")),
              2);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("1条无效"))) << Shown()[0].toStdString();
}

}  // namespace
