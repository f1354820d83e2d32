// Saving a sale or purchase bill: partner, number, head, lines with their
// products and stock, money, ledger rows and debt, in one unit.
#include "BillSaver.h"
#include "DiscountRate.h"
#include "SysSettings.h"

#include "BllTexts.h"
#include "CAccountBLL.h"
#include "CCustomerBLL.h"
#include "CProductsBLL.h"
#include "CStocksBLL.h"
#include "CSysBLL.h"
#include "DecimalText.h"
#include "Money.h"
#include "ScopedTransaction.h"

#include <algorithm>

using BllTexts::Safe;
using Money::Text8;

namespace {

// DrawCode replaces a taken number up to 100 times; the 101st clash ends the save.
constexpr int kMaxNewCodes = 100;     // replacements of a number already taken
constexpr int kSystemPartners = 3;    // the seeded default partners have IDs 1..3

// "SysSetting AccountMode": 1 standard bookkeeping (customer prices are
// remembered), 0 flow bookkeeping.
constexpr int kStandardBookkeeping = 1;
// Marks the setting as not read yet. Insert starts each bill with it and SaveLine fills it in when
// a line first needs it, so the bill's lines share the value.
constexpr int kModeUnread = -1;

// A save that failed because the engine gave up its transaction says so,
// whatever step noticed it.
QString causeOr(const CppSQLite3DB& db, const QString& text)
{
    return db.transactionLost() ? db.transactionLostText() : text;
}

void fail(const CppSQLite3DB& db, QString& errText, const QString& text, bool log)
{
    // The caller sees the lost transaction as the cause, while the log below keeps the text of the
    // step that noticed it.
    errText = causeOr(db, text);
    if (log)
        CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true);
}

}  // namespace

BillSaver::BillSaver(bool sale) : m_sale(sale) {}

BillSaver BillSaver::Sale() { return BillSaver(true); }

BillSaver BillSaver::Pur() { return BillSaver(false); }

// Besides starting the number, the prefix is what CSysBLL is given, together with the date, to
// draw and update numbers.
QString BillSaver::Prefix() const { return m_sale ? QStringLiteral("XSD") : QStringLiteral("JHD"); }

const BillQueries::Tables& BillSaver::Tables() const { return m_sale ? BillQueries::Sale() : BillQueries::Pur(); }

int BillSaver::CheckBillCode(CppSQLite3DB& db, const QString& code) const
{
    // Looks through all heads of this kind, with no condition on IsDelete, so a bill flagged as
    // deleted still blocks its number.
    CppSQLite3Query q =
        db.execQuery(QStringLiteral(" SELECT BillCode FROM %1 WHERE BillCode=? LIMIT 1;").arg(Tables().heads), {code});
    return q.eof() ? 0 : 1;
}

// Finds the partner in one of three ways: an empty name takes the default partner, a known name is
// reused, an unknown one is created. It may therefore write to Companies and must run inside the
// caller's transaction. Only the ID lookup turns a database exception into false; one thrown by
// the other statements here passes on to the caller.
bool BillSaver::ResolvePartner(CppSQLite3DB& db, const QString& name, bool owing, Partner& partner,
                               QString& errText) const
{
    const int type = m_sale ? CCustomerBLL::kCustomer : CCustomerBLL::kSupplier;
    if (name.isEmpty()) {
        // A bill that is not fully paid must name who owes or is owed.
        if (owing) {
            errText = m_sale ? QStringLiteral("该单存在欠款，必须选择一个确定的客户！")
                             : QStringLiteral("该单存在欠款，必须选择一个确定的供应商!");
            return false;
        }
        // The sale default is found by its name, the purchase default only by being a system
        // partner of type 2. Where several fit, the highest ID wins.
        CppSQLite3Query q = db.execQuery(
            m_sale ? QStringLiteral(" SELECT CompanyID,CompanyCode,CompanyName FROM Companies WHERE IsSystem=1 AND "
                                    "CompanyType=1 AND CompanyName='零售客户'  ORDER BY CompanyID DESC  LIMIT 1 ;")
                   : QStringLiteral(" SELECT CompanyID,CompanyCode,CompanyName FROM Companies WHERE IsSystem=1 AND "
                                    "CompanyType=2 ORDER BY CompanyID DESC  LIMIT 1 ;"));
        partner.id = q.eof() ? 0 : q.getIntField(0);
        if (partner.id < 1) {
            errText = m_sale ? QStringLiteral("初始化数据[默认客户资料不存在!]") : QStringLiteral("默认供应商资料不存在!");
            return false;
        }
        partner.code = q.getStringField(1);
        partner.name = q.getStringField(2);
        return true;
    }

    partner.name = name;
    try {
        // The type belongs to the search, so a supplier with the same name is not found for a sale
        // and a customer is created beside it. Among duplicates the newest ID is taken.
        partner.id = db.execScalar(QStringLiteral(" SELECT CompanyID FROM Companies WHERE CompanyType = ? and "
                                                  "CompanyName=? ORDER BY CompanyID  DESC LIMIT 1 ;"),
                                   {type, name});
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        return false;
    }
    if (partner.id > 0) {
        // A stopped or deleted partner named on a bill is back in business.
        db.execDML(QStringLiteral("Update Companies Set IsDisable=0, IsDelete=0 Where CompanyID =?"), {partner.id});
    } else {
        partner.id = CCustomerBLL().InsertCompany(db, name, type, errText);
        if (partner.id < 1) {
            errText = m_sale ? QStringLiteral("创建客户资料失败") : QStringLiteral("创建供应商资料失败");
            return false;
        }
    }
    // Read back for found and created partners alike, because the bill's head also stores the
    // CompanyCode, which is not known from the name.
    CppSQLite3Query q = db.execQuery(
        QStringLiteral(" SELECT CompanyID,CompanyCode,CompanyName FROM Companies WHERE  CompanyID =? ;"), {partner.id});
    if (q.eof()) {
        errText = m_sale ? QStringLiteral("读取初始化客户资料数据失败！") : QStringLiteral("读取初始化供应商资料数据失败！");
        return false;
    }
    partner.code = q.getStringField(1);
    return true;
}

// Leaves in code a number that no bill of this kind has. A number passed in is tried first and an
// empty one is drawn. drewIt is only ever set to true here, so the caller must start it as false.
bool BillSaver::DrawCode(CppSQLite3DB& db, QString& code, const QString& date, bool& drewIt, QString& errText) const
{
    CSysBLL sys;
    const QString prefix = Prefix();
    // A number of our own: no bill is ever saved without one.
    auto draw = [&]() {
        code = sys.GetBillCode(db, prefix, date);
        drewIt = true;
        if (code.isEmpty())
            errText = QStringLiteral("生成单据编号错误!");
        return !code.isEmpty();
    };
    if (code.isEmpty() && !draw())
        return false;
    // Each round tests the current number, so a replacement is checked before it is accepted,
    // whether it came from GetNewCode or from a fresh draw.
    for (int clashes = 1; CheckBillCode(db, code) == 1; ++clashes) {
        if (clashes > kMaxNewCodes) {
            errText = QStringLiteral("生成单据编号错误!err:重新尝试生成新单据编号超过100次!");
            CSuperLog::WriteLog(errText + QStringLiteral("\r\n"), LOG_LEVEL_INFO, true);
            return false;
        }
        // Comes before the draw below, which asks GetBillCode again with the same prefix and date.
        sys.UpDateBillCode(db, prefix, date);
        const QString next = CSysBLL::GetNewCode(code);
        if (next.isEmpty()) {
            // A number without a counter at its end has no next one.
            if (!draw())
                return false;
        } else {
            code = next;
        }
    }
    return true;
}

// Returns the new bill's ID, -1 for a failure, or -2 when a line's code and name do not belong
// together. A database exception that no step catches leaves as an exception, so callers must
// expect both. Each early return skips the commit at the end.
int BillSaver::Insert(CppSQLite3DB& db, const Input& in, QString& errText) const
{
    QString code = Safe(in.code);
    const QString date = Safe(in.date);
    const QString partnerName = Safe(in.partner);
    const QString remark = Safe(in.remark);
    const QString userName = Safe(in.userName);
    const QString billType = Safe(in.billType);
    const double billAmount = Money::FromText(Safe(in.billAmount));
    const double due = Money::FromText(Safe(in.dueAmount));
    const double paid = Money::FromText(Safe(in.paidAmount));
    const double rate = DiscountRate::FromPercentText(Safe(in.discountRate));
    // Worked out once: the owing rule and the debt use the same amount.
    const double owing = Money::Stored(due - paid);

    // Opened before the partner is resolved, because that step can already create a partner or
    // bring one back into use.
    ScopedTransaction unit(db);
    Partner partner;
    if (!ResolvePartner(db, partnerName, !Money::IsZero(owing), partner, errText))
        return -1;
    bool drewIt = false;
    if (!DrawCode(db, code, date, drewIt, errText))
        return -1;

    const BillQueries::Tables& t = Tables();
    // DiscountAmount receives the amount due after the discount, not the discount itself. A bill
    // of 200 with 180 due and 100 paid stores BillAmount 200, DiscountAmount 180, GetAmount 100
    // and OweAmount 80. UserID is a fixed 0, so the values below number one fewer than the
    // columns.
    const QString headSql =
        QStringLiteral("INSERT INTO %1(BillCode,CompanyID,CompanyCode,CompanyName,BillAmount,DiscountAmount,"
                       "DiscountRate,GetAmount,OweAmount,BillDate,UserID,UserName,CreateDate,LastUpdateDate,Remark,"
                       "BillType) VALUES(?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,?);")
            .arg(t.heads);
    int billId = 0;
    try {
        // Read once, so that CreateDate and LastUpdateDate of a new bill are equal.
        const QString now = BllTexts::NowLong();
        db.execDML(headSql, {code, partner.id, partner.code, partner.name, Money::Stored(billAmount),
                             Money::Stored(due), Money::Stored(rate), Money::Stored(paid), owing, date, userName, now,
                             now, remark, billType.toInt()});
        // Must be read straight after the head's insert, since the next insert on this connection
        // changes it. The lines are tied to the bill through this ID.
        billId = int(db.lastRowId());
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        if (!m_sale)
            CSuperLog::WriteLog(errText + QStringLiteral("\r\n") + headSql, LOG_LEVEL_INFO, true);
        return -1;
    }
    if (billId < 1) {
        fail(db, errText, QStringLiteral("单据新增失败，操作已经终止!"), false);
        CSuperLog::WriteLog(errText + QStringLiteral("\r\n") + headSql, LOG_LEVEL_INFO, true);
        return -1;
    }

    // Compiled once and run again for each line. The order of its columns is the order of bindAll
    // in SaveLine, so both must change together; the 0 for UserID takes no bound value.
    CppSQLite3Statement insertLine = db.compileStatement(
        QStringLiteral("INSERT INTO %1(%2,BillCode,ProductCode,ProductName,TypeName,UnitName,UserName,CreateDate,"
                       "LastUpdateDate,Remark,ProductID,TypeID,UnitID,Price,Amount,UserID,ItemCount,SearchCode) "
                       "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?);")
            .arg(t.lines, t.key));
    int accountMode = kModeUnread;
    // The smaller number wins: a lineCount of 5 with 3 rows saves 3, and a null list saves none.
    // Such a bill is stored with its head alone, as nothing here asks for a line.
    const int rows = std::min<int>(in.lineCount, in.lines ? int(in.lines->size()) : 0);
    for (int i = 0; i < rows; ++i) {
        // The result goes back unchanged, because -2 tells the caller that errText names a line
        // and is not a message.
        const int result = SaveLine(db, insertLine, in.lines->at(size_t(i)), billId, code, partner, in, accountMode,
                                    errText);
        if (result != 0)
            return result;
    }
    // Runs after the lines are stored, since the stock ledger calls in it receive only the bill's
    // code.
    if (BookMoney(db, code, date, partner, paid, owing, errText) != 0)
        return -1;
    // A number drawn here is taken now; the caller takes the one it passed.
    if (drewIt)
        CSysBLL().UpDateBillCode(db, Prefix(), date);
    unit.commit();
    return billId;
}

// Gets the product's row from AddProducts and copies what the line needs. An empty result means
// that the line cannot be matched, and product is then left as it was.
bool BillSaver::FindProduct(CppSQLite3DB& db, const QString& name, const QString& code, const QString& unit,
                            Product& product) const
{
    CProductsBLL products;
    bool alreadyExists = false;
    const QString zero = QStringLiteral("0.0");
    CppSQLite3Query q = m_sale ? products.AddProducts(db, name, code, QString(), unit, zero, zero, zero, zero, false,
                                                      QString(), alreadyExists)
                               : products.AddProducts(db, name, code, unit, QStringLiteral("0"));
    if (q.eof())
        return false;
    product.id = q.getIntField(QStringLiteral("ProductID"));
    product.typeId = q.getIntField(QStringLiteral("TypeID"));
    product.unitId = q.getIntField(QStringLiteral("UnitID"));
    product.typeName = q.getStringField(QStringLiteral("TypeName"));
    product.unitName = q.getStringField(QStringLiteral("UnitName"));
    product.code = q.getStringField(QStringLiteral("ProductCode"));
    product.searchCode = q.getStringField(QStringLiteral("SearchCode"));
    return true;
}

// Saves one line in a fixed order: product, price check, line row, price memory, stock. It returns
// 0, -1 for a failure, or -2 when no product fits the code and name. What earlier steps wrote is
// not undone here; that is left to the caller's transaction.
int BillSaver::SaveLine(CppSQLite3DB& db, CppSQLite3Statement& insert, const QStringList& row, int billId,
                        const QString& code, const Partner& partner, const Input& in, int& accountMode,
                        QString& errText) const
{
    using namespace BillLine;
    const QString productCode = Safe(Text(row, kProductCode));
    const QString productName = Safe(Text(row, kProductName));
    const QString unitName = Safe(Text(row, kUnitName));
    const QString remark = Safe(Text(row, kRemark));
    const QString priceText = Text(row, kPrice);
    // Put into its stored form at once, so that the line and the stock work with the same count.
    const double count = Money::Stored(Money::FromText(Text(row, kCount)));
    const double amount = Money::FromText(Text(row, kAmount));
    double price = Money::FromText(priceText);
    // A sale line's price must be a number; a purchase line's empty price is 0.
    const bool priceIsNumber = !m_sale || DecimalText::Parse(priceText, price);
    const QString productFailed = QStringLiteral("新增货品[%1]失败!").arg(productName);

    Product product;
    try {
        if (!FindProduct(db, productName, productCode, unitName, product)) {
            // ReadFailedLine in BillSaveRules splits this text at the "~", so the form must stay
            // as it is.
            errText = QStringLiteral("%1~%2").arg(productCode, productName);
            return -2;
        }
    } catch (const CppSQLite3Exception&) {
        errText = causeOr(db, productFailed);
        return -1;
    }
    const QString lineFailed = QStringLiteral("写入明细失败！\r\n %1 \r\n %2");
    // Tested only after the product, so a line with both faults is reported as the mismatch.
    if (!priceIsNumber) {
        fail(db, errText, lineFailed.arg(QStringLiteral("单价[%1]不是数字").arg(priceText), QString()), true);
        return -1;
    }
    try {
        const QString now = BllTexts::NowLong();
        // The code, type and unit come from the product's row, while the name is the one on the
        // bill.
        insert.bindAll({billId, code, product.code, productName, product.typeName, product.unitName, Safe(in.userName),
                        now, now, remark, product.id, product.typeId, product.unitId, Money::Stored(price),
                        Money::Stored(amount), count, product.searchCode});
        insert.execDML();
    } catch (const CppSQLite3Exception& e) {
        fail(db, errText, lineFailed.arg(e.errorMessage(), QStringLiteral("INSERT INTO %1").arg(Tables().lines)), true);
        return -1;
    }

    try {
        CProductsBLL products;
        const QString priceValue = Text8(price);
        // A return with a negative count, or a count of 0, leaves the remembered prices alone but
        // still goes to the stock step below.
        if (count > 0) {
            products.UpdateProductPrice(db, product.id, partner.id,
                                        m_sale ? CProductsBLL::kSaleBill : CProductsBLL::kPurchaseBill, priceValue);
            const QString kind = Safe(in.billType);
            // The partner's own price is kept only for sales to partners beyond the seeded ones:
            // ID 3 is left out, ID 4 is included. Bill types 3 and 4 are left out too.
            if (m_sale && partner.id > kSystemPartners && kind != QStringLiteral("3") && kind != QStringLiteral("4")) {
                if (accountMode == kModeUnread)
                    accountMode = SysSettings::ReadInt(db, SysSettings::kAccountMode);
                if (accountMode == kStandardBookkeeping) {
                    QString ignored;
                    products.UpdateCompPrice(db, 0, partner.name, productName, product.unitName, priceValue, ignored,
                                             false);
                }
            }
            // The price memory's own result does not count; a failed write
            // of it that cost the whole transaction does.
            if (db.transactionLost()) {
                errText = db.transactionLostText();
                return -1;
            }
        }
        if (m_sale) {
            products.DecProductsStock(db, product.id, Text8(count), priceValue);
        } else if (products.AddProductsStock(db, product.id, Text8(count), priceValue) < 0) {
            errText = causeOr(db, QStringLiteral("更新货品库存失败!"));
            return -1;
        }
    } catch (const CppSQLite3Exception&) {
        errText = causeOr(db, productFailed);
        return -1;
    }
    return 0;
}

// Books the paid amount, then the stock ledger, then the debt, and returns 0 or -1. It expects the
// head and lines to be stored already and depends on the caller's transaction to take back the
// earlier bookings when a later one fails.
int BillSaver::BookMoney(CppSQLite3DB& db, const QString& code, const QString& date, const Partner& partner,
                         double paid, double owing, QString& errText) const
{
    CAccountBLL account;
    const int booked = m_sale ? account.UpdateAccountBySale(db, date, Text8(paid), partner.name, errText)
                              : account.UpdateAccountByPur(db, date, Text8(paid), partner.name, errText);
    if (booked < 0) {
        fail(db, errText,
             m_sale ? QStringLiteral("更新收支帐失败 单据ID=[%1]").arg(code)
                    : QStringLiteral("更新收支帐失败 单据ID=[%1]\r\n%2").arg(code, errText),
             true);
        return -1;
    }
    CStocksBLL stocks;
    if (m_sale) {
        stocks.AddStockOut(db, code);
    } else if (stocks.AddStockIn(db, code) < 0) {
        fail(db, errText, QStringLiteral("更新库存账本数据失败 单据ID=[%1]\r\n%2").arg(code, errText), true);
        return -1;
    }
    // Drops any text left by the steps above, so that a successful save does not hand back an old
    // message.
    errText.clear();
    // A settled bill skips the partner's balance altogether. Otherwise owing is passed with its
    // sign, 40 for due 100 and paid 60, and a result below 1 counts as a failure.
    if (!Money::IsZero(owing) && CCustomerBLL().AddCurrentAmount(db, partner.id, owing, errText) < 1) {
        fail(db, errText,
             (m_sale ? QStringLiteral("更新客户应收款失败，单据编号:") : QStringLiteral("更新供应商应付款失败，单据编号:")) +
                 code,
             true);
        return -1;
    }
    return 0;
}

// Replaces the bill by deleting it and inserting it anew, so the head is a new row and the caller
// must go on with the returned ID, not billId. Insert opens its own ScopedTransaction while this
// one is open, so that class has to allow nesting.
int BillSaver::Update(CppSQLite3DB& db, int billId, const Input& in, QString& errText) const
{
    // The old bill's effects and the new bill's go or stay together.
    ScopedTransaction unit(db);
    if (Delete(db, billId, errText) < 0)
        return -1;
    // Only a positive result is an ID. Both -1 and -2 leave without the commit and reach the
    // caller unchanged, along with errText.
    const int result = Insert(db, in, errText);
    if (result > 0)
        unit.commit();
    return result;
}
