// The product importers: what each row becomes against the stored products
// (local and catalogue ones), the one commit of the whole workbook and a
// failure that stores nothing, and the clothing mode's checks.
#include "ImportFixture.h"

#include <CProductsBLL.h>
#include <ExcelCellText.h>
#include <ImportKinds.h>
#include <ProductImport.h>
#include <ScopedTransaction.h>
#include <WorkbookReader.h>

#include <sqlite3.h>

namespace {

// Every statement the connection runs, as written.
class StatementSpy {
public:
    // Registers the spy itself as the trace context, so it must stay at one address and be gone
    // before the connection closes. A connection has one trace callback at a time, so a second spy
    // on it would replace the first.
    explicit StatementSpy(CppSQLite3DB& db) : m_db(db.handle())
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementSpy::OnStatement, this);
    }
    // An empty event mask with no callback turns tracing off, so SQLite can't call into a
    // destroyed spy.
    ~StatementSpy() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    // A copy would not be registered, yet its destructor would stop the tracing of the original.
    StatementSpy(const StatementSpy&) = delete;
    StatementSpy& operator=(const StatementSpy&) = delete;
    QStringList statements;

private:
    // Static to fit SQLite's C callback; the second argument brings back the spy given at
    // registration. For a statement event the last argument is the SQL text with its placeholders
    // unfilled, so a test can match a fixed beginning whatever values are bound.
    static int OnStatement(unsigned, void* self, void*, void* sql)
    {
        const char* text = static_cast<const char*>(sql);
        // Statements run by triggers come as "-- ..." comments.
        if (text && text[0] != '-')
            static_cast<StatementSpy*>(self)->statements.append(QString::fromUtf8(text).trimmed());
        return 0;
    }
    // The raw handle, borrowed from the wrapper; the spy doesn't close it.
    sqlite3* m_db;
};

// Compares product workbooks with products stored beforehand. AddProduct seeds through the product
// page's method, Row and Header lay out the template columns, and ManyRows makes books large
// enough to show how the import commits.
class ProductImportTest : public ImportFixture {
protected:
    void AddProduct(const QString& name, const QString& code, const QString& type = {}, const QString& unit = {})
    {
        bool exists = false;
        // The retail price is passed ahead of the wholesale price, the reverse of the workbook's
        // columns; both are 2 here.
        CppSQLite3Query q = CProductsBLL().AddProducts(main->m_db, name, code, type, unit, QStringLiteral("0"),
                                                       QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"),
                                                       false, QString(), exists);
        // Ends the returned statement, so that it doesn't stay open on the connection during the
        // import that follows.
        q.finalize();
        ASSERT_FALSE(exists);
    }
    // Empty text becomes an invalid QVariant and so an empty cell. The numbers are stock 1,
    // purchase price 2, wholesale 3 and retail 4; the remark is left out.
    static QVariantList Row(const QString& code, const QString& name, const QString& type = {},
                            const QString& unit = {})
    {
        return {code.isEmpty() ? QVariant() : QVariant(code), name.isEmpty() ? QVariant() : QVariant(name),
                type.isEmpty() ? QVariant() : QVariant(type), unit.isEmpty() ? QVariant() : QVariant(unit), 1.0,
                2.0, 3.0, 4.0};
    }
    static QVariantList Header()
    {
        QVariantList h;
        for (const QString& t : QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,库存数量,进货价,批发价,零售价,备注")
                                    .split(u','))
            h.append(t);
        return h;
    }
    // count rows named 货1 .. 货<count>.
    QString ManyRows(int count, bool named = true)
    {
        QList<QVariantList> rows{Header()};
        // With named false the stock of 1 is the only cell filled, so each row is refused for its
        // missing name.
        for (int i = 1; i <= count; ++i)
            rows.append({QVariant(), named ? QVariant(QStringLiteral("货%1").arg(i)) : QVariant(), QVariant(),
                         QVariant(), 1.0});
        return Workbook(QStringLiteral("many.xlsx"), rows);
    }
    // Catalogue products, which have IsLocal 0, aren't counted.
    int Products() { return main->m_db.execScalar(QStringLiteral("select count(*) from Products where IsLocal=1")); }
};

// Seven rows meet four stored products. 牙刷 has no code and takes E5, the one update. 香皂 is a
// catalogue product and counts as added, as does 新货. Refused are both 毛巾 rows, 新品 because D4
// belongs to 梳子, and the row without a name: 2 + 1 + 4 = 7.
TEST_F(ProductImportTest, EachRowIsAddedUpdatedOrRefused)
{
    AddProduct(QStringLiteral("毛巾"), QStringLiteral("B2"));
    AddProduct(QStringLiteral("牙刷"), QString(), QStringLiteral("日用"), QStringLiteral("支"));
    AddProduct(QStringLiteral("香皂"), QStringLiteral("C3"));
    main->m_db.execDML(QStringLiteral("update Products set IsLocal=0 where ProductName='香皂'"));
    AddProduct(QStringLiteral("梳子"), QStringLiteral("D4"));
    exportUi.path = folder.file(QStringLiteral("rejected.xlsx"));

    QVariantList nameless = Row(QString(), QString());
    const QString path = Workbook(
        QStringLiteral("products.xlsx"),
        {Header(), Row(QStringLiteral("A1"), QStringLiteral("毛巾")), Row(QString(), QStringLiteral("毛巾")),
         Row(QStringLiteral("E5"), QStringLiteral("牙刷")), Row(QString(), QStringLiteral("香皂")),
         Row(QStringLiteral("D4"), QStringLiteral("新品")), nameless, Row(QStringLiteral("F6"), QStringLiteral("新货"))});
    EXPECT_EQ(Import(ImportKind::kProducts, path), 1);

    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        QStringLiteral("您共处理7条记录,其中：2条增加，1条更新,4条无效！\r\n\r\n您需要导出不成功的数据吗？")));
    // The type and unit cells of this row were empty, and an empty cell leaves the stored value
    // alone.
    EXPECT_EQ(Value(QStringLiteral("select ProductCode||'|'||TypeName||'|'||UnitName from Products "
                                   "where ProductName='牙刷'")),
              QStringLiteral("E5|日用|支"));
    // A single 1 also shows that no local copy was put beside the catalogue row, which would give
    // two values here.
    EXPECT_EQ(Value(QStringLiteral("select group_concat(IsLocal) from Products where ProductName='香皂'")),
              QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Products where ProductName in ('新货','新品')")),
              QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select ProductCode from Products where ProductName='毛巾'")),
              QStringLiteral("B2"));

    WorkbookSheet sheet;
    ASSERT_TRUE(ReadWorkbook(exportUi.path, &sheet, nullptr));
    QStringList header;
    for (int c = 1; c <= 9; ++c)
        header.append(GetExcelCellText(sheet, 1, c, 0, true));
    // The reason takes the ninth column, where the source had the remark.
    EXPECT_EQ(header.join(u','),
              QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,库存数量,进货价,批发价,零售价,失败原因"));
    QStringList reasons;
    for (int r = 2; r <= sheet.lastRow(); ++r)
        reasons.append(GetExcelCellText(sheet, r, 9, 0, true));
    // 毛巾 is refused for two different reasons: with the code A1 for a repeated code or name, and
    // without a code because the stored product has one.
    EXPECT_EQ(reasons, (QStringList{QStringLiteral("货品代码或品名规格重复"),
                                    QStringLiteral("品名规格重复（原货品有货品代码）"), QStringLiteral("货品代码重复"),
                                    QStringLiteral("品名规格为空")}));
    // A successful import refreshes the product list; the failure test below checks that the call
    // is absent there.
    EXPECT_TRUE(main->calls.contains(QStringLiteral("UpdateProdListCache()")));
}

// Two runs bracket the row count at which the cache grows: 10001 rows ask for it and 1100 don't.
// The first book has no names, so it stores nothing that the second could meet.
TEST_F(ProductImportTest, TheWorkbookIsOneCommitAndALargeImportGetsTheCache)
{
    {
        StatementSpy spy(main->m_db);
        // Declines the export, which would otherwise be offered for the 10001 refused rows.
        boxes.answers = {MsgBox::ResultCancel};
        EXPECT_EQ(Import(ImportKind::kProducts, ManyRows(10001, false)), 0);
        EXPECT_TRUE(spy.statements.contains(QStringLiteral("PRAGMA cache_size = 80000;")));
    }
    // Made after the block has ended the first spy, whose destructor would otherwise switch off
    // this one's tracing.
    StatementSpy spy(main->m_db);
    const QString path = ManyRows(1100);
    // Drops whatever was traced before the import, so that only its own statements are counted.
    spy.statements.clear();
    EXPECT_EQ(Import(ImportKind::kProducts, path), 1);
    // Holds, for each COMMIT, the number of product inserts seen up to then. One commit at the end
    // gives {1100}; a commit after every 500 rows would give {500, 1000, 1100}.
    QList<int> commitsAfter;
    int added = 0;
    for (const QString& s : spy.statements) {
        if (s.startsWith(QStringLiteral("INSERT INTO Products(")))
            ++added;
        else if (s == QStringLiteral("COMMIT;"))
            commitsAfter.append(added);
    }
    EXPECT_EQ(commitsAfter, (QList<int>{1100}));
    EXPECT_FALSE(spy.statements.contains(QStringLiteral("PRAGMA cache_size = 80000;")));
    // The first box belongs to the 10001 rows, so the second is the one to read.
    ASSERT_EQ(boxes.shown.size(), 2);
    const QString summary = boxes.shown[1].text;
    // With no refused row the summary drops the invalid count and the export question and adds the
    // time taken. That varies, so only the text around it is compared.
    EXPECT_TRUE(summary.startsWith(QStringLiteral("您共处理1100条记录,其中：1100条增加，0条更新！\r\n\r\n 执行时间：")));
    EXPECT_TRUE(summary.endsWith(QStringLiteral("秒")));
    EXPECT_TRUE(folder.logText().contains(summary));
}

TEST_F(ProductImportTest, AFailureFarIntoTheWorkbookStoresNothing)
{
    // 货7 is also the seventh row of the book, so the failing unit meets a stored product as well
    // as new ones.
    AddProduct(QStringLiteral("货7"), QString());
    const QString before = Books();
    // By the time 货1200 is inserted the import has gone through 1199 rows. The abort undoes only
    // its own insert, so getting back to the earlier state takes a rollback of the whole unit.
    main->m_db.execDML(QStringLiteral("create temp trigger fail_1200 before insert on Products "
                                      "when new.ProductName='货1200' begin select raise(abort, 'injected'); end"));
    EXPECT_EQ(Import(ImportKind::kProducts, ManyRows(1250)), 0);
    EXPECT_EQ(Books(), before);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("导入货品资料失败，请重试！\r\n本次导入的资料均未保存。"));
    EXPECT_FALSE(main->m_db.inTransaction());
    // Nothing was stored, so the product list must not be refreshed.
    EXPECT_FALSE(main->calls.contains(QStringLiteral("UpdateProdListCache()")));
    // The database's own message goes to the log, while the box shows just the general text.
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("injected")));
}

// A few rows of the writer's paths against what the product page's own
// methods make of the same rows: the same products, opening rows and cache
// entries.
TEST_F(ProductImportTest, ImportedProductsAreStoredAsThePageStoresThem)
{
    // Turns each record into one line of text with a bar between fields, so the results of
    // different queries can be joined into one list and compared in order.
    auto rows = [this](const QString& sql) {
        QStringList out;
        CppSQLite3Query q = main->m_db.execQuery(sql);
        for (; !q.eof(); q.nextRow()) {
            QStringList fields;
            for (int c = 0; c < q.numFields(); ++c)
                fields << q.fieldValue(c);
            out << fields.join(u'|');
        }
        return out;
    };
    // ProductID and StockID serve here for the order alone, but UnitID, TypeID and ParentID are
    // compared, so both runs have to start from the same ID counters.
    auto snapshot = [&] {
        return rows(QStringLiteral("select ProductName,ProductCode,SearchCode,UnitID,UnitName,TypeID,TypeName,InPrice,"
                                   "Price,OutPrice,WholesalePrice,InitStock,InitAmount,CurStock,IsLocal,Remark "
                                   "from Products order by ProductID")) +
               rows(QStringLiteral("select BillType,BillDate,ProductName,ProductCode,SearchCode,TypeID,TypeName,"
                                   "UnitName,LastCount,LastPrice,LastAmount,IsSystem,SortID from Stocks "
                                   "order by StockID")) +
               rows(QStringLiteral("select * from ProdCache")) +
               rows(QStringLiteral("select BaseName,BaseType from BaseData order by ID")) +
               rows(QStringLiteral("select BaseName,BaseType,ParentID,Level from AdvancedBaseData order by ID"));
    };
    // Each list follows the template's columns: code, name, type, unit, stock, purchase, wholesale
    // and retail price, remark. The rows are a full one with a space in the name, one with nothing
    // but a name and zeros, and one with a code and type but no remark.
    const QList<QStringList> products{{QStringLiteral("A1"), QStringLiteral("毛巾 大号"), QStringLiteral("日用"),
                                       QStringLiteral("条"), QStringLiteral("3"), QStringLiteral("1.5"),
                                       QStringLiteral("2.5"), QStringLiteral("4"), QStringLiteral("备注")},
                                      {QString(), QStringLiteral("牙刷"), QString(), QString(), QStringLiteral("0"),
                                       QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString()},
                                      {QStringLiteral("B2"), QStringLiteral("香皂"), QStringLiteral("新类"),
                                       QStringLiteral("块"), QStringLiteral("2"), QStringLiteral("1"),
                                       QStringLiteral("1"), QStringLiteral("2"), QString()}};
    // The page's rows, then undone (with the ID counters).
    const QString empty = Books();
    QStringList byPage;
    {
        // Not committed, so leaving the block rolls the page's products back.
        ScopedTransaction unit(main->m_db);
        for (const QStringList& p : products) {
            bool exists = false;
            // Name goes before code and p[7] before p[6], since the parameters don't follow the
            // template's order. The query ends with each pass, so no statement is left open at the
            // rollback.
            CppSQLite3Query q = CProductsBLL().AddProducts(main->m_db, p[1], p[0], p[2], p[3], p[4], p[5], p[7], p[6],
                                                           false, p[8], exists);
        }
        // Read inside the transaction, where the same connection sees its own uncommitted rows.
        byPage = snapshot();
    }
    // Fatal, because with leftovers the import would meet these products as already stored and the
    // comparison would mean nothing.
    ASSERT_EQ(Books(), empty);
    QList<QVariantList> book{Header()};
    // Numbers go in as doubles, so the importer has to arrive at the same stored values as the
    // page does from text such as 1.5.
    for (const QStringList& p : products)
        book.append({p[0].isEmpty() ? QVariant() : QVariant(p[0]), p[1], p[2].isEmpty() ? QVariant() : QVariant(p[2]),
                     p[3].isEmpty() ? QVariant() : QVariant(p[3]), p[4].toDouble(), p[5].toDouble(), p[6].toDouble(),
                     p[7].toDouble(), p[8].isEmpty() ? QVariant() : QVariant(p[8])});
    EXPECT_EQ(Import(ImportKind::kProducts, Workbook(QStringLiteral("same.xlsx"), book)), 1);
    EXPECT_EQ(snapshot(), byPage);
}

// Imports with the industry set to clothing, which puts style, color and size columns between unit
// and stock and makes twelve columns in place of nine.
class ClothingImportTest : public ProductImportTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the lines below change the main object it prepares.
        ProductImportTest::SetUp();
        main->m_strIndustry = QStringLiteral("服装鞋帽");
        main->m_bIndustryFeature = 1;
    }
    static QVariantList ClothingHeader(bool withRemark = true)
    {
        QVariantList h;
        for (const QString& t : QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,款型,颜色,尺码,库存数量,进货价,批发价,"
                                               "零售价,备注")
                                    .split(u','))
            h.append(t);
        // The remark is the last title, so dropping it leaves eleven.
        if (!withRemark)
            h.removeLast();
        return h;
    }
    // Fills eleven cells: type and unit stay empty, stock is 5, and the purchase, wholesale and
    // retail prices are 1, 2 and 3. The remark cell is left out, which a row may do as long as the
    // title is there.
    static QVariantList Clothing(const QString& code, const QString& name, const QString& style,
                                 const QString& color, const QString& size)
    {
        auto v = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        return {v(code), v(name), QVariant(), QVariant(), v(style), v(color), v(size), 5.0, 1.0, 2.0, 3.0};
    }
};

// A missing title refuses the whole file with one message and stores none of its rows, although
// the row itself would be acceptable.
TEST_F(ClothingImportTest, AWorkbookWithoutTheRemarkColumnIsRefused)
{
    const int before = Products();
    const QString path = Workbook(QStringLiteral("c.xlsx"),
                                  {ClothingHeader(false), Clothing({}, QStringLiteral("衬衫"), {}, {}, {})});
    EXPECT_EQ(Import(ImportKind::kProducts, path), 0);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("货品资料文件格式不正确，请下载导入模板！")});
    EXPECT_EQ(Products(), before);
}

// 裤子 has a style and a size but no color, so it is refused. 外套 is stored with style S1 and comes
// with S2, which clashes. 袜子 has none of the three and is stored as a plain product, which makes
// the import return 1.
TEST_F(ClothingImportTest, StyleChecksAndAProductWithoutStyle)
{
    AddProduct(QStringLiteral("外套"), QStringLiteral("W1"));
    // AddProduct has no parameter for the style, so it is set directly.
    main->m_db.execDML(QStringLiteral("update Products set StyleType='S1' where ProductName='外套'"));
    exportUi.path = folder.file(QStringLiteral("rejected.xlsx"));
    const QString path =
        Workbook(QStringLiteral("c.xlsx"),
                 {ClothingHeader(), Clothing(QStringLiteral("K1"), QStringLiteral("裤子"), QStringLiteral("S1"), {},
                                             QStringLiteral("L")),
                  Clothing(QStringLiteral("W1"), QStringLiteral("外套"), QStringLiteral("S2"), QStringLiteral("红"),
                           QStringLiteral("L")),
                  Clothing({}, QStringLiteral("袜子"), {}, {}, {})});
    EXPECT_EQ(Import(ImportKind::kProducts, path), 1);
    WorkbookSheet sheet;
    ASSERT_TRUE(ReadWorkbook(exportUi.path, &sheet, nullptr));
    EXPECT_EQ(GetExcelCellText(sheet, 1, 12, 0, true), QStringLiteral("失败原因"));
    EXPECT_EQ(GetExcelCellText(sheet, 2, 12, 0, true), QStringLiteral("颜色或者尺码为空"));
    EXPECT_EQ(GetExcelCellText(sheet, 3, 12, 0, true), QStringLiteral("同一货品其款式不同"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Products where ProductName='袜子'")), QStringLiteral("1"));
    // No style stock is kept even though the row gives a stock of 5, as there is no style, color
    // or size to keep it under.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from ProdStyleStock s join Products p on p.ProductID=s.ProdID "
                                   "where p.ProductName='袜子'")),
              QStringLiteral("0"));
}

}  // namespace
