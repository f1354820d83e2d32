// The rules that decide whether a bill page, the receipt and payment entry
// and the quick entry may save: each a function of the values the page
// read, one row per refusal (its text and field) and the accepted entry.
#include "BillsFixture.h"

#include <BillSaveRules.h>
#include <PartnerStanding.h>
#include <QuickBillRules.h>
#include <RecPayRules.h>

#include <gtest/gtest.h>

namespace {

// The standing that goes with an empty partner name. It is neither stored nor missing, which keeps
// "no name was given" apart from "the name is not in the books"; the rows below pair it with blank
// partners.
const PartnerStanding kNotAsked{};
// A name was looked up and not found. The rules accept it on bills and payments, since the store
// makes the partner, so its type of 0 must not be refused as a wrong kind of partner.
const PartnerStanding kMissing{false, 0, false, true};
// This is a whole standing, while the qualified CCustomerBLL::kCustomer inside it is only the type
// code; the two are easily confused in the rows below.
const PartnerStanding kCustomer{true, CCustomerBLL::kCustomer, false, false};
const PartnerStanding kSupplier{true, CCustomerBLL::kSupplier, false, false};
// A customer that belongs to the system itself. It may appear on a bill, but the rules refuse it
// as the bearer of a debt and in the receipt and payment entry.
const PartnerStanding kSystemCustomer{true, CCustomerBLL::kCustomer, true, false};

// Builds a refusal tied to a field of the page, so the line stays 0 and no column is named. The
// sign flag is set in the rows where a number is on the wrong side of zero.
SaveRefusal At(SaveField field, const QString& text, bool sign = false)
{
    return {field, text, 0, LineColumn::None, sign};
}

SaveRefusal AtLine(int line, LineColumn column, const QString& text) { return {SaveField::Line, text, line, column}; }

// Compares two checks part by part, labelling each failure with the row's name. It returns void
// because ASSERT_EQ requires that.
void ExpectCheck(const SaveCheck& got, const SaveCheck& want, const char* name)
{
    // Has to come first, since the comparisons below dereference both sides. A failed assertion
    // leaves only this helper, so the calling loop goes on with its next row. The text of a
    // refusal that was not expected is printed to show which rule fired.
    ASSERT_EQ(got.has_value(), want.has_value()) << name << (got ? ": " + got->text.toStdString() : "");
    if (!want)
        return;
    EXPECT_EQ(got->text, want->text) << name;
    EXPECT_EQ(got->field, want->field) << name;
    EXPECT_EQ(got->line, want->line) << name;
    EXPECT_EQ(got->column, want->column) << name;
    EXPECT_EQ(got->sign, want->sign) << name;
}

}  // namespace

// Stores one customer and one supplier, then reads back how the books see them. The two system
// partners are not inserted here, so the fixture's database must already hold them.
TEST_F(BillsTest, PartnerStandingAsTheBooksKnowIt)
{
    QString err;
    ASSERT_GT(customers.InsertCompany(db, QStringLiteral("张三"), CCustomerBLL::kCustomer, err), 0)
        << err.toStdString();
    ASSERT_GT(customers.InsertCompany(db, QStringLiteral("李四"), CCustomerBLL::kSupplier, err), 0)
        << err.toStdString();
    // The name serves both as the text looked up and as the label of a failure.
    struct Case {
        const char* name;
        PartnerStanding want;
    };
    const Case cases[] = {
        {"", kNotAsked},
        {"王五", kMissing},
        {"张三", kCustomer},
        {"李四", kSupplier},
        {"零售客户", kSystemCustomer},
        {"零散供应商", {true, CCustomerBLL::kSupplier, true, false}},
    };
    for (const Case& c : cases) {
        const PartnerStanding got = ReadPartnerStanding(db, QString::fromUtf8(c.name));
        EXPECT_EQ(got.stored, c.want.stored) << c.name;
        EXPECT_EQ(got.type, c.want.type) << c.name;
        EXPECT_EQ(got.system, c.want.system) << c.name;
        EXPECT_EQ(got.missing, c.want.missing) << c.name;
    }
    // A look-up that fails is neither: the store reports the fault itself.
    CppSQLite3DB closed;
    // The database object was never opened, so the look-up cannot succeed. Were this reported as
    // missing, a fault in the store would pass for a new partner, which the rules accept.
    const PartnerStanding failed = ReadPartnerStanding(closed, QStringLiteral("张三"));
    EXPECT_FALSE(failed.stored || failed.missing);
}

TEST(BillSaveRules, TheHeadRefusalsInTheirOrder)
{
    // The prompt is handed to the rules by the caller. The row with a debt and no partner expects
    // these same words after "单据有欠款，".
    const QString prompt = QStringLiteral("请输入客户名称");
    // Derives each number from the text passed beside it, so the two cannot disagree within a row.
    // An empty amount converts to 0, which gives the "no amount" row both an empty text and a zero
    // value. The texts also matter on their own: the stored rows expect "95.00" and "90.00" quoted
    // as typed.
    const auto head = [&](const char* mode, const char* partner, const PartnerStanding& standing, const char* amount,
                          const char* due, const char* paid, bool stored = false) {
        const QString amountText = QString::fromLatin1(amount);
        return BillSaveRules::Head{QString::fromUtf8(mode),
                                   prompt,
                                   QString::fromUtf8(partner),
                                   standing,
                                   amountText,
                                   amountText.toDouble(),
                                   QString::fromLatin1(due).toDouble(),
                                   QString::fromLatin1(paid).toDouble(),
                                   QString::fromLatin1(due),
                                   QString::fromLatin1(paid),
                                   stored};
    };
    struct Case {
        const char* name;
        BillSaveRules::Head head;
        SaveCheck want;
    };
    // Debt is due less paid. The accepted sale owes 90 - 50 = 40 and passes because its customer
    // is an ordinary stored one; the debt rows owe 100 - 60 = 40 and fail on a blank or system
    // partner. A negative amount marks a return and reverses the signs allowed for due and paid.
    // Paying 95 against 90 is refused either way, but a stored bill gets the text that quotes both
    // figures.
    const Case cases[] = {
        {"accepted sale", head("销售", "张三", kCustomer, "100.00", "90.00", "50.00"), std::nullopt},
        {"accepted with a partner the store makes", head("进货", "新厂", kMissing, "10", "10", "10"), std::nullopt},
        {"a supplier on a sale", head("销售", "李四", kSupplier, "100", "100", "100"),
         At(SaveField::Partner, QStringLiteral("[李四]不是您的客户，无法进行销售操作"))},
        {"a customer on a purchase", head("进货", "张三", kCustomer, "100", "100", "100"),
         At(SaveField::Partner, QStringLiteral("[张三]不是您的供应商，无法进行进货操作"))},
        {"no amount", head("销售", "张三", kCustomer, "", "0", "0"),
         At(SaveField::Amount, QStringLiteral("单据数据金额不能为空"))},
        {"due below zero", head("销售", "张三", kCustomer, "100", "-1", "0"),
         At(SaveField::Due, QStringLiteral("请输入大于或等于0的数"), true)},
        {"paid below zero", head("销售", "张三", kCustomer, "100", "100", "-1"),
         At(SaveField::Paid, QStringLiteral("请输入大于或等于0的数"), true)},
        {"a return due above zero", head("销售", "张三", kCustomer, "-100", "1", "0"),
         At(SaveField::Due, QStringLiteral("请输入小于或等于0的数"), true)},
        {"a return paid above zero", head("销售", "张三", kCustomer, "-100", "-100", "1"),
         At(SaveField::Paid, QStringLiteral("请输入小于或等于0的数"), true)},
        {"paid more than due", head("销售", "张三", kCustomer, "100", "90", "95"),
         At(SaveField::Paid, QStringLiteral("请输入绝对值不超过折后金额的数值"))},
        {"a stored sale paid more than due", head("销售", "张三", kCustomer, "100", "90.00", "95.00", true),
         At(SaveField::Paid, QStringLiteral("本单收款金额95.00超过折后应收金额90.00，请修改收款金额"))},
        {"a stored purchase paid more than due", head("进货", "李四", kSupplier, "100", "90.00", "95.00", true),
         At(SaveField::Paid, QStringLiteral("本单付款金额95.00超过折后应付金额90.00，请修改付款金额"))},
        {"a debt without a partner", head("销售", "", kNotAsked, "100", "100", "60"),
         At(SaveField::DebtPartner, QStringLiteral("单据有欠款，请输入客户名称"))},
        {"a debt of the retail customer", head("销售", "零售客户", kSystemCustomer, "100", "100", "60"),
         At(SaveField::DebtPartner, QStringLiteral("单据有欠款，不能选择“零售客户”，请选择其他客户名称"))},
        {"a debt of the wholesale customer", head("销售", "批发客户", kSystemCustomer, "100", "100", "60"),
         At(SaveField::DebtPartner, QStringLiteral("单据有欠款，不能选择“批发客户”，请选择其他客户名称"))},
        {"a debt of the walk-in supplier",
         head("进货", "零散供应商", {true, CCustomerBLL::kSupplier, true, false}, "100", "100", "60"),
         At(SaveField::DebtPartner, QStringLiteral("单据有欠款，不能选择“零散供应商”，请选择其他供应商名称"))},
    };
    for (const Case& c : cases)
        ExpectCheck(BillSaveRules::CheckHead(c.head), c.want, c.name);
}

TEST(BillSaveRules, TheWordsAroundAStore)
{
    EXPECT_EQ(BillSaveRules::PartnerChangeQuestion(QStringLiteral("进货"), QStringLiteral("甲"), QStringLiteral("乙")),
              QStringLiteral("本单的供应商将由\"甲\"改为\"乙\"，确定吗？"));
    // An unchanged partner gives an empty question, meaning there is nothing to ask.
    EXPECT_TRUE(BillSaveRules::PartnerChangeQuestion(QStringLiteral("销售"), QStringLiteral("甲"), QStringLiteral("甲"))
                    .isEmpty());
    EXPECT_EQ(BillSaveRules::NewPartnerText(QStringLiteral("销售"), QStringLiteral("王五")),
              QStringLiteral("已新建客户\"王五\""));
    // The text holds a code and a name parted by a tilde. A line is named when either part
    // matches, so A01 is found under another name and 螺丝 under another code.
    const BillSaveRules::FailedLine failed = BillSaveRules::ReadFailedLine(QStringLiteral("A01~螺丝"));
    EXPECT_TRUE(failed.Names(QStringLiteral("A01"), QStringLiteral("螺母")));
    EXPECT_TRUE(failed.Names(QStringLiteral("B02"), QStringLiteral("螺丝")));
    EXPECT_FALSE(failed.Names(QStringLiteral("B02"), QStringLiteral("螺母")));
    // Both parts are empty here, and so are the line's code and name. Plain equality would match,
    // so empty parts must not count, or blank lines would be pointed out as the failed one.
    EXPECT_FALSE(BillSaveRules::ReadFailedLine(QStringLiteral("~")).Names(QString(), QString()));
}

TEST(RecPayRules, TheEntryRefusalsInTheirOrder)
{
    struct Case {
        const char* name;
        RecPayRules::Entry entry;
        SaveCheck want;
    };
    // The leading flag is true for a receipt and false for a payment. The retail customer on a
    // payment is both the system's own and of the wrong type, and the system text is expected, so
    // that check must come before the type check. An amount of -5 is accepted, while 0.000000001
    // counts as zero, so the test for zero needs a tolerance.
    const Case cases[] = {
        {"accepted receipt", {true, QStringLiteral("张三"), kCustomer, 50}, std::nullopt},
        {"accepted payment to a company the journal makes",
         {false, QStringLiteral("新厂"), kMissing, -5},
         std::nullopt},
        {"a receipt without a customer",
         {true, QString(), kNotAsked, 50},
         At(SaveField::Partner, QStringLiteral("请输入客户名称！"))},
        {"a payment without a supplier",
         {false, QString(), kNotAsked, 50},
         At(SaveField::Partner, QStringLiteral("请输入供应商名称！"))},
        {"a receipt from the system's own",
         {true, QStringLiteral("零售客户"), kSystemCustomer, 50},
         At(SaveField::Partner, QStringLiteral("往来单位[零售客户]为系统数据，无法进行收款登记"))},
        {"a payment to the system's own",
         {false, QStringLiteral("零售客户"), kSystemCustomer, 50},
         At(SaveField::Partner, QStringLiteral("往来单位[零售客户]为系统数据，无法进行付款登记"))},
        {"a receipt from a supplier",
         {true, QStringLiteral("李四"), kSupplier, 50},
         At(SaveField::Partner, QStringLiteral("往来单位[李四]为非客户对象，无法进行收款登记"))},
        {"a payment to a customer",
         {false, QStringLiteral("张三"), kCustomer, 50},
         At(SaveField::Partner, QStringLiteral("往来单位[张三]为非供应商对象，无法进行付款登记"))},
        {"no amount",
         {true, QStringLiteral("张三"), kCustomer, 0.000000001},
         At(SaveField::Amount, QStringLiteral("请输入不为零的金额！"))},
    };
    for (const Case& c : cases)
        ExpectCheck(RecPayRules::Check(c.entry), c.want, c.name);
}

TEST(QuickBillRules, TheEntryRefusalsInTheirOrder)
{
    using QuickBillRules::Line;
    const Line screw{true, QStringLiteral("A01"), QStringLiteral("螺丝"), true, 2};
    const Line nut{true, QStringLiteral("B02"), QStringLiteral("螺母"), true, 1};
    // A line left blank. It may stand between filled ones, but a bill made up only of such lines
    // is refused as having no goods.
    const Line empty{};
    // Takes the lines by value and moves them into the entry, so each row can list its own set in
    // braces.
    const auto entry = [&](bool sale, const char* partner, const PartnerStanding& standing, double amount, double owing,
                           std::vector<Line> lines) {
        return QuickBillRules::Entry{sale, QString::fromUtf8(partner), standing, amount, owing, std::move(lines)};
    };
    // Taken from the bill rules rather than spelled out, so these rows check that the quick entry
    // uses the same wording without fixing the wording itself.
    const QString mismatch = BillSaveRules::MismatchText();
    struct Case {
        const char* name;
        QuickBillRules::Entry entry;
        SaveCheck want;
    };
    const Case cases[] = {
        {"accepted sale", entry(true, "张三", kCustomer, 30, 10, {screw, empty, nut}), std::nullopt},
        {"accepted walk-in purchase", entry(false, "", kNotAsked, 30, 0, {nut}), std::nullopt},
        {"a sale without lines", entry(true, "", kNotAsked, 0, 0, {empty, empty}),
         At(SaveField::Lines, QStringLiteral("请输入销售货品明细"))},
        {"a purchase without lines", entry(false, "", kNotAsked, 0, 0, {empty}),
         At(SaveField::Lines, QStringLiteral("请输入进货货品明细"))},
        {"one code for two names",
         entry(true, "", kNotAsked, 30, 0, {nut, {true, QStringLiteral("B02"), QStringLiteral("垫片"), true, 1}}),
         AtLine(1, LineColumn::Code, mismatch)},
        {"a supplier on a sale", entry(true, "李四", kSupplier, 30, 0, {screw}),
         At(SaveField::Partner, QStringLiteral("[李四]不是您的客户，无法进行销售操作"))},
        {"a customer on a purchase", entry(false, "张三", kCustomer, 30, 0, {screw}),
         At(SaveField::Partner, QStringLiteral("[张三]不是您的供应商，无法进行进货操作"))},
        {"owing more than the bill", entry(true, "张三", kCustomer, 30, 31, {screw}),
         At(SaveField::Owing, QStringLiteral("欠款金额不能大于单据金额"))},
        {"owing below zero", entry(true, "张三", kCustomer, 30, -1, {screw}),
         At(SaveField::Owing, QStringLiteral("请输入大于零的数值"), true)},
        {"a return owing above zero", entry(true, "张三", kCustomer, -30, 1, {screw}),
         At(SaveField::Owing, QStringLiteral("请输入小于零的数值"), true)},
        {"a sale owing without a customer", entry(true, "", kNotAsked, 30, 10, {screw}),
         At(SaveField::DebtPartner, QStringLiteral("请输入客户名称"))},
        {"a sale owing of a walk-in customer", entry(true, "批发客户", kSystemCustomer, 30, 10, {screw}),
         At(SaveField::DebtPartner, QStringLiteral("单据有欠款，不能选择“零售客户”或“批发客户”，请选择其他客户名称"))},
        {"a purchase owing without a supplier", entry(false, "", kNotAsked, 30, 10, {screw}),
         At(SaveField::DebtPartner, QStringLiteral("请输入供应商名称"))},
        {"a purchase owing of the walk-in supplier",
         entry(false, "零散供应商", {true, CCustomerBLL::kSupplier, true, false}, 30, 10, {screw}),
         At(SaveField::DebtPartner, QStringLiteral("单据有欠款，不能选择“零散供应商”，请选择其他供应商名称"))},
        {"a code the books know for another name",
         entry(true, "", kNotAsked, 30, 0, {screw, {true, QStringLiteral("C03"), QStringLiteral("垫片"), false, 1}}),
         AtLine(2, LineColumn::Code, mismatch)},
        {"a line of no quantity",
         entry(true, "", kNotAsked, 30, 0, {empty, {true, {}, QStringLiteral("垫片"), true, 0}}),
         AtLine(2, LineColumn::Qty, QStringLiteral("请输入非零数值"))},
    };
    for (const Case& c : cases)
        ExpectCheck(QuickBillRules::Check(c.entry), c.want, c.name);
}

TEST(QuickBillRules, TheAmountsWritten)
{
    // The amount is rounded to the two decimals asked for, 30.456 becoming 30.46, and paid is what
    // remains after the owing part: 30.46 - 10 = 20.46.
    const QuickBillRules::Amounts owing = QuickBillRules::MakeAmounts(30.456, 10, 2);
    EXPECT_EQ(owing.amount, QStringLiteral("30.46"));
    // The number is expected rounded like its text, not left at 30.456.
    EXPECT_DOUBLE_EQ(owing.value, 30.46);
    // Despite its name this holds the full amount, not a reduction.
    EXPECT_EQ(owing.discount, QStringLiteral("30.46"));
    EXPECT_EQ(owing.paid, QStringLiteral("20.46"));
    // A bill of no amount owes and pays nothing.
    const QuickBillRules::Amounts none = QuickBillRules::MakeAmounts(0.001, 0, 2);
    // 0.001 rounds to nothing at two decimals. The amount keeps its decimals as "0.00", while the
    // other two are written as a bare "0".
    EXPECT_EQ(none.amount, QStringLiteral("0.00"));
    EXPECT_EQ(none.discount, QStringLiteral("0"));
    EXPECT_EQ(none.paid, QStringLiteral("0"));
}
