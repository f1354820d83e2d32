// The designer's answers to the control's GetData: the field found through
// its cited name, the entry chosen, the number formatted by its kind and
// the shop's settings, and failures shown without stopping the print.
#include "PrintTestKit.h"

#include "NoteTestKit.h"

#include <QTemporaryDir>

namespace {

// Asks for fields by their cited names, such as @金额合计, and checks the text that comes back from
// print rows stored under keyword names such as BillAmount. Put writes the rows, Bind picks the
// kind and Answer asks; a result of "?" means the value handed in was left alone. The table of
// cases asks each question twice, outside a run and between PrePrint and EndPrint, and expects the
// same text. The tests after it cover several rows on one entry, the switch to sample rows, and a
// query that fails in the middle of printing.
const QString kSale = QStringLiteral("销售单");

// The shop each case runs in.
enum class Shop { Default, ThreePriceNoCount, Clothing };

struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    Shop shop;
    QString kind;
    QString field;
    // The row on the bill, counted from 1, or -1 when the field is asked without an entry.
    long entry;
    // An empty string means the field was answered with nothing, while "?" means it was not
    // answered at all.
    QString expected;
};

class GetDataTest : public PrintFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        // Values of the whole bill are stored under entry -1. The amount has one decimal here, so
        // both 12.50 and 12.5000 can come only from formatting.
        Put(kSale, -1, QStringLiteral("BillAmount"), QStringLiteral("12.5"), QStringLiteral("varMoneyfloat"));
        // The row exists and has a value, but its type is none the formatting knows. The expected
        // answer is empty, not "x" and not "?".
        Put(kSale, -1, QStringLiteral("Remark"), QStringLiteral("x"), QStringLiteral("varUnknown"));
        const QStringList products{QStringLiteral("牙膏"), QStringLiteral("牙刷"), QStringLiteral("毛巾")};
        for (int e = 1; e <= 3; ++e) {
            Put(kSale, e, QStringLiteral("RowNo"), QString::number(e), QStringLiteral("varchar"));
            Put(kSale, e, QStringLiteral("ProductName"), products[e - 1], QStringLiteral("varchar"));
        }
        // Stored with eight decimals, so an answer that skipped the formatting would show:
        // 2.50000000 has to become 2.500 and 3.00000000 has to become 3.
        Put(kSale, 1, QStringLiteral("Price"), QStringLiteral("2.50000000"), QStringLiteral("varPricefloat"));
        Put(kSale, 1, QStringLiteral("ItemCount"), QStringLiteral("3.00000000"), QStringLiteral("varCountfloat"));
        // The same keyword, value and type under another kind, so that any difference in the
        // answer is due to the kind alone.
        Put(QStringLiteral("销售单列表"), -1, QStringLiteral("BillAmount"), QStringLiteral("12.5"),
            QStringLiteral("varMoneyfloat"));
    }
};

TEST_P(GetDataTest, AnswersFromThePrintRows)
{
    const Case& c = GetParam();
    // The default shop takes neither branch and runs on the settings the fixture starts with.
    if (c.shop == Shop::ThreePriceNoCount) {
        Setting(QStringLiteral("PriceDecimalDot"), QStringLiteral("3"));
        Setting(QStringLiteral("CountDecimalDot"), QStringLiteral("0"));
    } else if (c.shop == Shop::Clothing) {
        Industry(QStringLiteral("服装鞋帽"));
        Setting(QStringLiteral("IsUseIndustry"), QStringLiteral("1"));
        Setting(QStringLiteral("IsSaleBillUseIndustryNote"), QStringLiteral("1"));
    }
    Bind(c.kind);
    EXPECT_EQ(Answer(c.field, c.entry), c.expected);
    // Within a run the rows come from the run's copy: the same answers.
    QVariant result;
    binder->OnNoteEvent(QStringLiteral("PrePrint"), {}, {}, &result);
    EXPECT_EQ(Answer(c.field, c.entry), c.expected) << "in a run";
    binder->OnNoteEvent(QStringLiteral("EndPrint"), QVariant::fromValue<long>(1), {}, &result);
    // An unknown field, an entry without a row and an unknown type are all quiet; none of them may
    // put up a message.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The amount 12.5 shows how the rules meet: 12.50 in the default shop, 12.5000 on a sale bill in
// the clothing shop, and 12.50 again there for the bill list. Product names without an entry match
// entries 1 to 3, and the last, 毛巾, is the answer.
INSTANTIATE_TEST_SUITE_P(
    Fields, GetDataTest,
    ::testing::Values(Case{"RowNoFoundWithoutAt", Shop::Default, kSale, QStringLiteral("行号"), 2, QStringLiteral("2")},
                      Case{"CitedNameAsStored", Shop::Default, kSale, QStringLiteral("@行号"), 3, QStringLiteral("3")},
                      Case{"MoneyTwoDecimals", Shop::Default, kSale, QStringLiteral("@金额合计"), -1,
                           QStringLiteral("12.50")},
                      Case{"MoneyFourInClothing", Shop::Clothing, kSale, QStringLiteral("@金额合计"), -1,
                           QStringLiteral("12.5000")},
                      Case{"ClothingRuleOnlyForBills", Shop::Clothing, QStringLiteral("销售单列表"),
                           QStringLiteral("@出货金额"), -1, QStringLiteral("12.50")},
                      Case{"PriceThreeDecimals", Shop::ThreePriceNoCount, kSale, QStringLiteral("@单价"), 1,
                           QStringLiteral("2.500")},
                      Case{"CountNoDecimals", Shop::ThreePriceNoCount, kSale, QStringLiteral("@数量"), 1,
                           QStringLiteral("3")},
                      Case{"UnknownTypeEmpty", Shop::Default, kSale, QStringLiteral("@单据说明"), -1, QString()},
                      Case{"EntryTwo", Shop::Default, kSale, QStringLiteral("@品名规格"), 2, QStringLiteral("牙刷")},
                      Case{"EveryEntryLastWins", Shop::Default, kSale, QStringLiteral("@品名规格"), -1,
                           QStringLiteral("毛巾")},
                      Case{"NoRowKeepsValue", Shop::Default, kSale, QStringLiteral("@品名规格"), 7,
                           QStringLiteral("?")},
                      Case{"UnknownFieldKeepsValue", Shop::Default, kSale, QStringLiteral("@没有"), -1,
                           QStringLiteral("?")}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(PrintFixture, ARunAnswersAsTheQueryDoes)
{
    // Two rows on one entry, a field asked without an entry (the last row
    // written, of any entry), rows written after the run began, the sample
    // switch: each answer is the one a query gives.
    const QString kind = QStringLiteral("销售单");
    // The order of these four writes matters. The last one is on entry 2 and not on the highest
    // entry, so 丙 as the answer without an entry shows that the order of writing counts and not
    // the entry number.
    Put(kind, 1, QStringLiteral("ProductName"), QStringLiteral("甲"), QStringLiteral("varchar"));
    Put(kind, 3, QStringLiteral("ProductName"), QStringLiteral("丁"), QStringLiteral("varchar"));
    Put(kind, 1, QStringLiteral("ProductName"), QStringLiteral("乙"), QStringLiteral("varchar"));
    Put(kind, 2, QStringLiteral("ProductName"), QStringLiteral("丙"), QStringLiteral("varchar"));
    const QString twoRows = Answer(QStringLiteral("@品名规格"), 1);
    const QString anyEntry = Answer(QStringLiteral("@品名规格"), -1);
    EXPECT_EQ(anyEntry, QStringLiteral("丙"));
    QString errText;
    // Taken before the run as the reference. The call inside the run has the same arguments, so
    // the two lists must agree row by row and in the same order, which a single answer would not
    // show.
    const QList<PrintValueRow> queried = binding->Values(kind, QStringLiteral("品名规格"), 1, -1, 0, errText);
    QVariant result;
    binder->OnNoteEvent(QStringLiteral("PrePrint"), {}, {}, &result);
    EXPECT_EQ(Answer(QStringLiteral("@品名规格"), 1), twoRows);
    EXPECT_EQ(Answer(QStringLiteral("@品名规格"), -1), anyEntry);
    const QList<PrintValueRow> run = binding->Values(kind, QStringLiteral("品名规格"), 1, -1, 0, errText);
    // Equal sizes are asserted first, since the loop indexes both lists with the one counter.
    ASSERT_EQ(run.size(), queried.size());
    for (qsizetype i = 0; i < run.size(); ++i)
        EXPECT_EQ(run[i].value, queried[i].value) << i;
    EXPECT_EQ(Answer(QStringLiteral("品名规格"), 2), QStringLiteral("丙"));
    // No EndPrint has been sent, so the switch is flipped in the middle of the run. Entry 2 still
    // has its real row 丙, but with the sample rows deleted the answer must be "?": the run may not
    // fall back on the real rows.
    binder->m_bSampleData = 1;
    main->m_db.execDML(QStringLiteral("delete from SysPrintTestData where BillType = ? and KeyWordName = ?"),
                       {kind, QStringLiteral("ProductName")});
    EXPECT_EQ(Answer(QStringLiteral("@品名规格"), 2), QStringLiteral("?"));
}

TEST_F(PrintFixture, SampleModeReadsOnlyTheSampleRows)
{
    // Removes the sample rows of this field first, so that the only sample value later on is the
    // one this test writes.
    main->m_db.execDML(QStringLiteral("delete from SysPrintTestData where BillType = ? and KeyWordName = ?"),
                       {QStringLiteral("销售单"), QStringLiteral("BillCode")});
    Put(QStringLiteral("销售单"), -1, QStringLiteral("BillCode"), QStringLiteral("XS-REAL"), QStringLiteral("varchar"));
    EXPECT_EQ(Answer(QStringLiteral("@单据编号"), -1), QStringLiteral("XS-REAL"));
    binder->m_bSampleData = 1;
    // The real row is still there and was answered a moment ago; in sample mode it must not be
    // used as a substitute.
    EXPECT_EQ(Answer(QStringLiteral("@单据编号"), -1), QStringLiteral("?"));
    Put(QStringLiteral("销售单"), -1, QStringLiteral("BillCode"), QStringLiteral("XS-SAMPLE"), QStringLiteral("varchar"),
        true);
    // Now both tables have a bill code, and the switch alone decides which one is given.
    EXPECT_EQ(Answer(QStringLiteral("@单据编号"), -1), QStringLiteral("XS-SAMPLE"));
}

TEST_F(PrintFixture, AFailingQueryIsShownOnceAndThePrintGoesOn)
{
    // Moving the table away makes the query itself fail, which is different from finding no row:
    // the value is kept in both cases, but only a failure shows a message.
    main->m_db.execDML(QStringLiteral("alter table SysPrintData rename to SysPrintDataAway"));
    EXPECT_EQ(Answer(QStringLiteral("@单据编号"), -1), QStringLiteral("?"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("打印"));
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("SysPrintData"))) << boxes.shown[0].text.toStdString();

    // The whole print still comes out, one message per failed field.
    QTemporaryDir dir;
    ASSERT_EQ(note->OpenFile(NoteTestKit::Write(NoteTestKit::BillTemplate(), dir)), Ndf::kOpened);
    note->EntryCount(1, 2);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    EXPECT_TRUE(note->ExportPdf(pdf));
    // The message from the single question above is still in the list, so more than one means that
    // the export added its own. The export nevertheless returned true.
    EXPECT_GT(boxes.shown.size(), 1);

    // Once the table is back the answers come without a message.
    main->m_db.execDML(QStringLiteral("alter table SysPrintDataAway rename to SysPrintData"));
    // Cleared so that the last check sees only messages from after the table's return. The earlier
    // failure must leave nothing behind that blocks the next answer.
    boxes.shown.clear();
    Put(QStringLiteral("销售单"), -1, QStringLiteral("BillCode"), QStringLiteral("XS-1"), QStringLiteral("varchar"));
    EXPECT_EQ(Answer(QStringLiteral("@单据编号"), -1), QStringLiteral("XS-1"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

}  // namespace
