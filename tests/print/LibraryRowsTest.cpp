// Prints of rows the business library writes itself, into the shipped
// templates, read back from the PDF.
#include "PrintTestKit.h"

#include "NoteTestKit.h"
#include "ShopFixture.h"

#include <CSaleBLL.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class LibraryRowsTest : public PrintFixture {
protected:
    // Prints the kind's rows into a shipped template; the PDF's text.
    QString PrintInto(const QString& kind, const QString& file, long entries)
    {
        Bind(kind);
        note->SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
        EXPECT_TRUE(binder->LoadKeyWords());
        const QString path = ShippedTemplate(file);
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(note->OpenFile(path), Ndf::kOpened);
        note->SetNoteCount(1);
        note->EntryCount(1, entries);
        note->SetEntrysPerNote(30);
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        EXPECT_TRUE(note->ExportPdf(pdf));
        return PlainPdfText(pdf);
    }
    QTemporaryDir dir;
};

TEST_F(LibraryRowsTest, SaleBillShowsItsLinesInTheShopsDecimals)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    Setting(QStringLiteral("PriceDecimalDot"), QStringLiteral("3"));
    Setting(QStringLiteral("CountDecimalDot"), QStringLiteral("1"));
    ShopFixture shop(main->m_db);
    shop.AddCustomer(QStringLiteral("老王"));
    shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 10, 2.5);
    shop.AddProduct(QStringLiteral("牙刷"), QStringLiteral("T2"), 10, 1);
    const int id = shop.Sale({QStringLiteral("老王"),
                              QStringLiteral("2024-03-05"),
                              {{QStringLiteral("绿茶"), 2, 8.25}, {QStringLiteral("牙刷"), 3, 4}},
                              -1});
    ASSERT_GT(id, 0);
    ASSERT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(';').toStdString();
    const QString code = main->m_db.execScalarStr(QStringLiteral("select BillCode from SaleBills where SaleID = %1").arg(id));
    long lines = 0;
    QString err;
    ASSERT_EQ(CSaleBLL().InsertPrintData(main->m_db, code, 0, lines, err), 0) << err.toStdString();
    ASSERT_EQ(lines, 2);
    const QString text = PrintInto(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"), lines);
    for (const QString& want : {code, QStringLiteral("老王"), QStringLiteral("绿茶"), QStringLiteral("牙刷"),
                                QStringLiteral("8.250"), QStringLiteral("2.0"), QStringLiteral("3.0"),
                                QStringLiteral("16.50"), QStringLiteral("12.00"), QStringLiteral("28.50")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(LibraryRowsTest, JournalSummaryShowsPartnersItemsAndTotals)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    const long count = PutJournalRows();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(count, 3);
    const QString text = PrintInto(QStringLiteral("资金流水"), QStringLiteral("AccBill.ndf"), count);
    for (const QString& want : {QStringLiteral("期初结存"), QStringLiteral("房租"), QStringLiteral("销售收入"),
                                QStringLiteral("老李"), QStringLiteral("1500.00"), QStringLiteral("320.50"),
                                QStringLiteral("-1179.50")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty());
}

}  // namespace
