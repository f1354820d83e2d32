// Delete and disable prompts: what the pages ask before a partner, product
// or journal item is deleted. The counts look at business only; a balance,
// a stock or the stopped mark decide whether stopping is still offered.
#include "CSysBLL.h"

#include "Money.h"


namespace {

// Decides what a page may offer when the user asks to delete a record, and writes the matching
// text into message. Each check counts the business rows that refer to the record: with none, the
// answer is kDelete and a question to confirm. With some, the record's own row is read to choose
// between a refusal and the offer to stop it. Customers and suppliers share one routine fed with
// different tables and labels. Nothing is deleted or stopped here; the caller acts on the returned
// code after the user has answered.
constexpr int kNeither = 0;
constexpr int kDelete = 1;
constexpr int kStop = 2;

// Binds id to the single placeholder, so every statement passed in must contain exactly one
// question mark.
int count(CppSQLite3DB& db, const QString& sql, int id) { return db.execScalar(sql, {id}); }

// The partner's row of that kind: present, and whether only deleting or
// refusing is left (a balance, or stopped already).
struct PartnerState {
    bool found = false;
    // Stays false when no row is found, so an unknown partner with business is still offered the
    // stop.
    bool settledOnly = false;
};

// typeCondition is put into the statement text, so it must be a fixed condition from this file and
// never user input. It also keeps a customer's prompt from reading a row of another partner kind.
PartnerState partnerState(CppSQLite3DB& db, const QString& typeCondition, int companyId)
{
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("select CurAmount,IsDisable from Companies where %1 and CompanyID =?").arg(typeCondition),
        {companyId});
    PartnerState s;
    if (q.eof())
        return s;
    s.found = true;
    // The balance is a floating-point column, hence Money::IsZero instead of a plain comparison. A
    // balance of 120 on an active partner gives true; a zero balance with IsDisable 0 gives false.
    s.settledOnly = !Money::IsZero(q.getFloatField(0)) || q.getIntField(1) == 1;
    return s;
}

// One side of the partners: the bill label, the registration label and
// the kind's name ("销售单", "收款登记", "客户").
struct PartnerSide {
    // Table of this side's bills; its name goes into the statement text.
    const char* table;
    // Value of Account.AccountType for this side. It is Chinese text in UTF-8 and must be
    // converted with fromUtf8, while the ASCII table name can pass as Latin-1.
    const char* accountType;
    const char* typeCondition;
    QString bill;
    QString registration;
    QString kind;
};

// Builds the prompt for a customer or supplier from three independent signs of business: bills,
// journal entries and registrations.
int partnerTips(CppSQLite3DB& db, const PartnerSide& side, int companyId, QString& message)
{
    // Bills with IsSystem other than 0 do not count as business, so they never prevent a deletion.
    const bool b = count(db, QStringLiteral("select count(*) from %1 where CompanyID =? and IsSystem = 0")
                                 .arg(QLatin1String(side.table)),
                         companyId) > 0;
    const bool f = count(db, QStringLiteral("select count(*) from Account where ProjectType = 3 and AccountType = "
                                            "'%1' and CompanyID =?")
                                 .arg(QString::fromUtf8(side.accountType)),
                         companyId) > 0;
    // Differs from the query above only in the ProjectType: 2 is reported with the registration
    // label, 3 as the journal.
    const bool g = count(db, QStringLiteral("select count(*) from Account where ProjectType = 2 and AccountType = "
                                            "'%1' and CompanyID =?")
                                 .arg(QString::fromUtf8(side.accountType)),
                         companyId) > 0;
    const QString journal = QStringLiteral("资金流水");
    const QString& bill = side.bill;
    const QString& reg = side.registration;
    // The business named in the refusal and in the question; pairs are
    // joined a little differently in the two.
    QString refused;
    // With bills and registrations the refusal reads "销售单和收款登记" and the question "销售单，收款登记". With
    // all three, or with just one, both texts are equal.
    QString asked;
    // The case of all three must be tested first, since each pair below would also be true then
    // and one label would be lost. For the same reason the single cases come last.
    if (b && f && g) {
        refused = asked = bill + QStringLiteral("，") + reg + QStringLiteral("和") + journal;
    } else if (f && g) {
        refused = asked = reg + QStringLiteral("和") + journal;
    } else if (b && g) {
        refused = bill + QStringLiteral("和") + reg;
        asked = bill + QStringLiteral("，") + reg;
    } else if (b && f) {
        refused = bill + QStringLiteral("和") + journal;
        asked = bill + QStringLiteral("，") + journal;
    } else if (f || b || g) {
        refused = asked = f ? journal : b ? bill : reg;
    }
    // Empty only when all three flags are false, because every other combination sets a text
    // above.
    if (refused.isEmpty()) {
        message = QStringLiteral("确认删除当前选中的%1吗？").arg(side.kind);
        return kDelete;
    }
    // The partner's row matters only once business exists. Without business the question to delete
    // has already been returned, whatever the balance.
    if (partnerState(db, QLatin1String(side.typeCondition), companyId).settledOnly) {
        message = QStringLiteral("无法删除已经发生业务(%1)的%2！").arg(refused, side.kind);
        return kNeither;
    }
    // The kind's name fills %1 in both places and the business fills %2, so the order of the two
    // arguments matters.
    message = QStringLiteral("该%1已经发生业务(%2)，无法直接删除，但您可以直接停用该%1，确定立即停用吗？")
                  .arg(side.kind, asked);
    return kStop;
}

}  // namespace

// Type 1 is a customer and type 2 a supplier; every other value, 0 included, takes the general
// path.
int CSysBLL::GetTipsMsgByCompanies(CppSQLite3DB& db, int companyType, int companyId, QString& message)
{
    if (companyType == 1)
        return GetTipsByCust(db, companyId, message);
    if (companyType == 2)
        return GetTipsBySuply(db, companyId, message);
    return GetTipsByOther(db, companyId, message);
}

// The customer side pairs sales bills with the income entries of Account.
int CSysBLL::GetTipsByCust(CppSQLite3DB& db, int companyId, QString& message)
{
    return partnerTips(db,
                       {"SaleBills", "收入", "CompanyType = 1", QStringLiteral("销售单"), QStringLiteral("收款登记"),
                        QStringLiteral("客户")},
                       companyId, message);
}

// Mirrors GetTipsByCust with purchase bills and expense entries. The order of the initialisers
// must follow the fields of PartnerSide.
int CSysBLL::GetTipsBySuply(CppSQLite3DB& db, int companyId, QString& message)
{
    return partnerTips(db,
                       {"PurBills", "支出", "CompanyType = 2", QStringLiteral("进货单"), QStringLiteral("付款登记"),
                        QStringLiteral("供应商")},
                       companyId, message);
}

// Such a partner may have dealt in both directions, so purchases, sales, journal, payments and
// receipts are all checked. The journal query does not filter by AccountType.
int CSysBLL::GetTipsByOther(CppSQLite3DB& db, int companyId, QString& message)
{
    // Returns the label when at least one row exists and an empty text otherwise, so the labels
    // themselves serve as the flags below.
    auto label = [&](const QString& sql, const QString& text) { return count(db, sql, companyId) > 0 ? text : QString(); };
    const QString purchase = label(QStringLiteral("select count(*) from PurBills where CompanyID =? and IsSystem = 0"),
                                   QStringLiteral("进货单"));
    const QString sale = label(QStringLiteral("select count(*) from SaleBills where CompanyID =? and IsSystem = 0"),
                               QStringLiteral("销售单"));
    const QString journal = label(QStringLiteral("select count(*) from Account where ProjectType = 3 and CompanyID =?"),
                                  QStringLiteral("资金流水"));
    const QString payment = label(QStringLiteral("select count(*) from Account where ProjectType = 2 and AccountType = "
                                                 "'支出' and CompanyID =?"),
                                  QStringLiteral("付款登记"));
    const QString receipt = label(QStringLiteral("select count(*) from Account where ProjectType = 2 and AccountType = "
                                                 "'收入' and CompanyID =?"),
                                  QStringLiteral("收款登记"));
    if (purchase.isEmpty() && sale.isEmpty() && journal.isEmpty() && payment.isEmpty() && receipt.isEmpty()) {
        message = QStringLiteral("确认删除当前选中的项吗？");
        return kDelete;
    }
    // Each label has a fixed place, and an empty one still leaves its separating space: a sale and
    // a journal entry alone stand four spaces apart.
    const QString business = QStringLiteral("%1 %2 %3 %4 %5").arg(sale, purchase, receipt, payment, journal);
    message = partnerState(db, QStringLiteral("CompanyType > 2"), companyId).settledOnly
                  ? QStringLiteral("无法删除已经发生业务(%1)的项！").arg(business)
                  : QStringLiteral("已经发生业务(%1)，无法直接删除，但您可以直接停用它，确定立即停用吗？").arg(business);
    return kStop;
}

// Checks sale and purchase lines first, then lets stock or the stopped mark turn the offer to stop
// into a refusal.
int CSysBLL::GetTipsByProd(CppSQLite3DB& db, int productId, QString& message)
{
    // A line does not carry IsSystem itself, so its bill is joined to read it. A line without a
    // bill has no such value and fails the condition, left join or not. %1 takes the line table
    // and %2 the bill table.
    static const QString lines =
        QStringLiteral("select count(*) from %1 a left join %2 b on a.BillCode = b.BillCode where a.ProductID =? "
                       "and b.IsSystem = 0");
    const bool s = count(db, lines.arg(QStringLiteral("SaleBillItems"), QStringLiteral("SaleBills")), productId) > 0;
    const bool p = count(db, lines.arg(QStringLiteral("PurBillItems"), QStringLiteral("PurBills")), productId) > 0;
    if (!s && !p) {
        message = QStringLiteral("确认删除当前选中的货品吗？");
        return kDelete;
    }
    const QString business = s && p ? QStringLiteral("销售单，进货单") : s ? QStringLiteral("销售单") : QStringLiteral("进货单");
    CppSQLite3Query q =
        db.execQuery(QStringLiteral("select CurStock,IsDisable from Products where ProductID =?"), {productId});
    // A stock of 5 or IsDisable 1 leads to the refusal. A missing product row gives false, and the
    // offer to stop follows.
    const bool settledOnly = !q.eof() && (!Money::IsZero(q.getFloatField(0)) || q.getIntField(1) == 1);
    q.finalize();
    if (settledOnly) {
        message = QStringLiteral("无法删除已经发生业务(%1)的货品！").arg(business);
        return kNeither;
    }
    message = QStringLiteral("该货品已经发生业务(%1)，无法直接删除，但您可以直接停用该货品，确定立即停用吗？").arg(business);
    return kStop;
}

// A journal item has neither balance nor stock, so its stopped mark alone decides between refusal
// and offer.
int CSysBLL::GetTipsByProject(CppSQLite3DB& db, int projectId, QString& message)
{
    const bool used =
        count(db, QStringLiteral("select count(*) from Account where ProjectType = 3 and ProjectID =?"), projectId) > 0;
    // Limited to journal items that are not system ones; for any other item no row is found and it
    // counts as not stopped.
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("select IsDisable from Project where ProjectID =? and ProjectType = 3 and IsSystem = 0"),
        {projectId});
    const bool stopped = !q.eof() && q.getIntField(0) == 1;
    q.finalize();
    if (!used) {
        message = QStringLiteral("确认删除当前选中的收支项目吗？");
        return kDelete;
    }
    if (stopped) {
        message = QStringLiteral("无法删除已经发生业务(资金流水)的收支项目！");
        return kNeither;
    }
    message = QStringLiteral("该项目已经发生业务(资金流水)，无法直接删除，但您可以直接停用该项目，确定立即停用吗？");
    return kStop;
}
