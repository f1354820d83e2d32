/*
 * Writes a shop's rows straight into the tables with prepared statements, drawing prices,
 * partners, counts and payments from a seeded random stream. Products and partners go in first,
 * then the bills in date order with their lines and ledger rows, then the day rows of the journal.
 * While it writes, it keeps running sums of each partner's debt and each product's stock movement
 * in vectors. The closing steps turn those sums into adjusted opening stock, CurAmount and
 * CurStock, so they must follow the bills. The costing of the ledger comes last, after the commit.
 */
#include "ShopGenerator.h"

#include "CStocksBLL.h"
#include "Money.h"

#include <QDate>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

// Counts and discount rates on bill and ledger rows go through here too, not only sums of money.
QString money(double v) { return Money::Text8(v); }

}  // namespace

// A size with bills needs at least one product and two partners, one customer and one supplier,
// since the draws below pick from those ranges. The connection must have no transaction open, as
// SQLite refuses a begin inside another. With no bills the bill loop is skipped, and so is its
// division by size.bills.
void ShopGenerator::Build(CppSQLite3DB& db, const Size& size)
{
    // The order of draws is part of the result: one draw added, dropped or moved shifts those
    // after it and gives another shop for the same seed. After such a change the generator text in
    // ShopCache's SizeText must be bumped, or a kept shop with the old rows is used again. The
    // standard leaves the distributions' algorithms to the library, so another standard library
    // may give other rows.
    std::mt19937 rng(size.seed);
    // Both ends are included, and lo must not be above hi.
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Returns and the oversold share draw apart, so that a shop without them
    // is the one the draws above have always made.
    std::mt19937 apart(size.seed ^ 0x9e3779b9u);
    // A share of zero or less answers without drawing, so it leaves the separate stream where it
    // was.
    auto chance = [&](double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(apart) < p; };
    const QDate first = QDate::fromString(size.firstDay, Qt::ISODate);
    // The default three years from 2022-01-01 give 1096 days, as 2024 is a leap year.
    const int days = int(first.daysTo(first.addYears(size.years)));
    const QString created = QStringLiteral("2022-01-01 08:00:00");

    // One transaction around the inserts spares SQLite a commit per row, which would dominate the
    // run time.
    db.execDML(QStringLiteral("begin transaction;"));
    // Products with their opening rows.
    CppSQLite3Statement product = db.compileStatement(QStringLiteral(
        "INSERT INTO Products(ProductID,ProductName,ProductCode,SearchCode,UnitName,TypeName,InPrice,OutPrice,"
        "InitStock,InitAmount,CurStock,IsLocal,IsDisable,IsDelete,CreateDate) VALUES(?,?,?,?,'个','其他类别',?,?,?,?,0,1,0,0,?);"));
    // The opening row is dated 1970-01-01 to lie before the bills, and the oversold step further
    // down finds it again by its type 期初.
    CppSQLite3Statement opening = db.compileStatement(QStringLiteral(
        "INSERT INTO Stocks(SortID,BillType,BillDate,ProductID,ProductName,ProductCode,SearchCode,TypeName,UnitName,"
        "LastCount,LastPrice,LastAmount,IsSystem,IsVirtual,IsCale,IsCale2,CreateDate) "
        "VALUES(1,'期初','1970-01-01',?,?,?,?,'其他类别','个',?,?,?,1,0,1,0,?);"));
    // These three are indexed by ProductID, which starts at 1, so slot 0 stays unused.
    std::vector<double> inPrice(size_t(size.products) + 1);
    std::vector<int> openingStock(size_t(size.products) + 1);
    std::vector<double> flow(size_t(size.products) + 1);  // in less out, over the bills
    for (int p = 1; p <= size.products; ++p) {
        // Four digits is a minimum width: product 7 becomes 0007 and product 12345 keeps its five
        // digits, so names stay distinct in large shops. The bill loop builds the same texts again
        // and must match.
        const QString name = QStringLiteral("货品%1").arg(p, 4, 10, QLatin1Char('0'));
        const QString code = QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0'));
        // Drawn in whole cents, 1.00 to 200.00.
        inPrice[size_t(p)] = uniform(100, 20000) / 100.0;
        const int stock = uniform(0, 50);
        openingStock[size_t(p)] = stock;
        product.bindAll({p, name, code, QStringLiteral("HP%1").arg(p), money(inPrice[size_t(p)]),
                         money(inPrice[size_t(p)] * 1.4), stock, money(stock * inPrice[size_t(p)]), created});
        product.execDML();
        opening.bindAll({p, name, code, QStringLiteral("HP%1").arg(p), stock, money(inPrice[size_t(p)]),
                         money(stock * inPrice[size_t(p)]), created});
        opening.execDML();
    }

    // Partners: odd ids customers, even ids suppliers, each with an
    // opening-balance bill when it starts owing.
    CppSQLite3Statement partner = db.compileStatement(QStringLiteral(
        "INSERT INTO Companies(CompanyName,CompanyCode,SearchCode,CompanyType,InitAmount,CurAmount,CreateDate) "
        "VALUES(?,?,?,?,?,0,?);"));
    // These hold positions counted from 0, not CompanyIDs; the id of position i is firstPartner +
    // i.
    std::vector<int> customers, suppliers;
    // What each partner owes, kept as the rows are written: summing the
    // bills per partner afterwards reads the whole file once a partner.
    std::vector<double> owes(size_t(size.partners));
    std::vector<QString> names(size_t(size.partners) + 1), codes(size_t(size.partners) + 1);
    // The inserts below leave CompanyID to the database, and bills, ledger and debts refer to
    // firstPartner + i. That holds only while the new rows get consecutive ids after the highest
    // one present.
    const int firstPartner = db.execScalar(QStringLiteral("SELECT ifnull(max(CompanyID),0) FROM Companies;")) + 1;
    for (int i = 0; i < size.partners; ++i) {
        const bool customer = i % 2 == 0;
        names[size_t(i)] = (customer ? QStringLiteral("客户%1") : QStringLiteral("供应商%1")).arg(i, 3, 10, QLatin1Char('0'));
        codes[size_t(i)] = (customer ? QStringLiteral("KH%1") : QStringLiteral("GYS%1")).arg(i, 3, 10, QLatin1Char('0'));
        // About one partner in four starts owing, between 1.00 and 5,000.00. The second draw is
        // made only for those.
        const double init = uniform(0, 3) == 0 ? uniform(100, 500000) / 100.0 : 0.0;
        partner.bindAll({names[size_t(i)], codes[size_t(i)], codes[size_t(i)], customer ? 1 : 2, money(init), created});
        partner.execDML();
        (customer ? customers : suppliers).push_back(i);
        // The opening debt is entered in the running sum, in InitAmount and as an unpaid bill of
        // type 0. That bill takes an id in SaleBills or PurBills, which the bill numbering further
        // down has to count past.
        if (init > 0) {
            owes[size_t(i)] += init;
            db.execDML(QStringLiteral("INSERT INTO %1(BillCode,BillType,CompanyID,CompanyCode,CompanyName,BillAmount,"
                                      "DiscountAmount,DiscountRate,GetAmount,OweAmount,BillDate,IsSystem,CreateDate,"
                                      "Remark) VALUES(?,0,?,?,?,?,?,1,0,?,'1970-01-01',1,?,'虚拟单据');")
                           .arg(customer ? QStringLiteral("SaleBills") : QStringLiteral("PurBills")),
                       {QStringLiteral("%1%2").arg(customer ? QStringLiteral("XSD197001") : QStringLiteral("JHD197001"))
                            .arg(i, 4, 10, QLatin1Char('0')),
                        firstPartner + i, codes[size_t(i)], names[size_t(i)], money(init), money(init), money(init), created});
        }
    }

    // Bills in date order, their lines and ledger rows, the day rows of
    // money received or paid, and now and then a receipt or payment.
    auto head = [&](const QString& table) {
        // SQLite can't bind a table name as a parameter, so it is put into the text and each table
        // gets its own prepared statement.
        return db.compileStatement(
            QStringLiteral("INSERT INTO %1(BillCode,BillType,CompanyID,CompanyCode,CompanyName,BillAmount,"
                           "DiscountAmount,DiscountRate,GetAmount,OweAmount,BillDate,IsSystem,UserName,CreateDate,"
                           "LastUpdateDate,Remark) VALUES(?,?,?,?,?,?,?,?,?,?,?,0,'Admin',?,?,'');")
                .arg(table));
    };
    auto line = [&](const QString& table, const QString& key) {
        return db.compileStatement(QStringLiteral("INSERT INTO %1(%2,BillCode,ProductID,ProductCode,ProductName,"
                                                  "SearchCode,TypeName,ItemCount,UnitName,Price,Amount,CreateDate) "
                                                  "VALUES(?,?,?,?,?,?,'其他类别',?,'个',?,?,?);")
                                       .arg(table, key));
    };
    CppSQLite3Statement saleHead = head(QStringLiteral("SaleBills"));
    CppSQLite3Statement purHead = head(QStringLiteral("PurBills"));
    CppSQLite3Statement saleLine = line(QStringLiteral("SaleBillItems"), QStringLiteral("SaleID"));
    CppSQLite3Statement purLine = line(QStringLiteral("PurBillItems"), QStringLiteral("PurID"));
    // Bill rows enter with IsCale and IsCale2 at 0, the state StockReportBench sets to have the
    // ledger costed again, while opening rows carry IsCale 1.
    CppSQLite3Statement stock = db.compileStatement(QStringLiteral(
        "INSERT INTO Stocks(BillType,BillDate,BillCode,BillItemID,ProductID,ProductName,ProductCode,SearchCode,"
        "TypeName,UnitName,CompanyID,CompanyCode,CompanyName,InCount,InPrice,InAmount,OutCount,SalePrice,SaleAmount,"
        "IsSystem,IsVirtual,IsCale,IsCale2,CreateDate) VALUES(?,?,?,?,?,?,?,?,'其他类别','个',?,?,?,?,?,?,?,?,?,0,0,0,0,?);"));
    CppSQLite3Statement journal = db.compileStatement(QStringLiteral(
        "INSERT INTO Account(AccountDate,AccountCode,CompanyID,CompanyCode,CompanyName,ProjectName,ProjectType,"
        "AccountType,InAmount,OutAmount,AccountDesp,IsSystem,CreateDate) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?);"));
    // Keyed by prefix and month, so numbering restarts each month for each kind: the first sale of
    // January 2022 is XSD2022010001.
    std::map<QString, int> counters;
    auto nextCode = [&](const QString& prefix, const QDate& day) {
        const QString month = prefix + day.toString(QStringLiteral("yyyyMM"));
        return month + QStringLiteral("%1").arg(++counters[month], 4, 10, QLatin1Char('0'));
    };
    std::map<QString, std::pair<double, double>> dayMoney;  // day -> received, paid
    long long saleId = 0, purId = 0, saleItem = 0, purItem = 0;
    // Starts after the opening-balance bills written above, which have already used up ids in
    // these tables.
    const int existingSales = db.execScalar(QStringLiteral("SELECT ifnull(max(SaleID),0) FROM SaleBills;"));
    const int existingPurs = db.execScalar(QStringLiteral("SELECT ifnull(max(PurID),0) FROM PurBills;"));
    saleId = existingSales;
    purId = existingPurs;
    for (int b = 0; b < size.bills; ++b) {
        // Spreads the bills evenly and never goes back in time. With 50,000 bills over 1096 days,
        // bill 25,000 falls on day 548 and the last one on day 1095, still inside the period. The
        // product is taken in 64 bits because many bills over many days would overflow an int.
        const QDate day = first.addDays(qint64(b) * days / size.bills);
        const QString date = day.toString(Qt::ISODate);
        const bool sale = uniform(0, 9) < 7;
        const int who = sale ? customers[size_t(uniform(0, int(customers.size()) - 1))]
                             : suppliers[size_t(uniform(0, int(suppliers.size()) - 1))];
        const QString code = nextCode(sale ? QStringLiteral("XSD") : QStringLiteral("JHD"), day);
        // The lines are written before their head, so the id the head will get is counted ahead
        // here. Each bill must therefore insert exactly one head, in this same order.
        const long long id = sale ? ++saleId : ++purId;
        // One bill in five gets five percent off.
        const double rate = uniform(0, 4) == 0 ? 0.95 : 1.0;
        // A return takes its goods back: the same lines with negative counts.
        const double sign = chance(size.returns) ? -1.0 : 1.0;
        double total = 0;
        for (int l = 0; l < size.linesPerBill; ++l) {
            const int p = uniform(1, size.products);
            const double count = sign * uniform(1, 20);
            // A sale is priced 10 to 60 percent above the purchase price: 50.00 with a draw of 20
            // gives 65.00. Purchases draw nothing here.
            const double price = sale ? Money::Round(inPrice[size_t(p)] * (1.1 + uniform(0, 50) / 100.0), 2)
                                      : inPrice[size_t(p)];
            const double amount = Money::Round(count * price, 2);
            total += amount;
            // The ledger row names its line by this number, which is not bound in the line's
            // insert. It matches the line's own id only when the item tables start empty.
            const long long item = sale ? ++saleItem : ++purItem;
            // A sale of 3 lowers the flow by 3; a returned sale has count -3 and raises it by 3.
            flow[size_t(p)] += sale ? -count : count;
            const QString name = QStringLiteral("货品%1").arg(p, 4, 10, QLatin1Char('0'));
            const QString pcode = QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0'));
            CppSQLite3Statement& ln = sale ? saleLine : purLine;
            ln.bindAll({id, code, p, pcode, name, QStringLiteral("HP%1").arg(p), money(count), money(price),
                        money(amount), created});
            ln.execDML();
            const double zero = 0;
            // The ledger carries prices after the discount, the bill line before it: 65.00 at a
            // rate of 0.95 is entered here as 61.75. A return stays on its own side with a
            // negative count instead of moving from out to in.
            stock.bindAll({sale ? QStringLiteral("出货") : QStringLiteral("进货"), date, code, item, p, name, pcode,
                           QStringLiteral("HP%1").arg(p), firstPartner + who, codes[size_t(who)], names[size_t(who)],
                           money(sale ? zero : count), money(sale ? zero : price * rate),
                           money(sale ? zero : amount * rate), money(sale ? count : zero),
                           money(sale ? price * rate : zero), money(sale ? amount * rate : zero), created});
            stock.execDML();
        }
        const double due = Money::Round(total * rate, 2);
        // Three bills in four are settled in full, the others from nothing to nine tenths: of
        // 200.00 due, a draw of 3 pays 60.00 and leaves 140.00 owed. On a return the sums are
        // negative, so the rest lowers the debt.
        const double got = uniform(0, 3) == 0 ? Money::Round(due * uniform(0, 9) / 10.0, 2) : due;
        CppSQLite3Statement& hd = sale ? saleHead : purHead;
        // Only a returned sale gets type 4; a returned purchase keeps type 1 and shows by its
        // negative counts.
        hd.bindAll({code, sale && sign < 0 ? 4 : 1, firstPartner + who, codes[size_t(who)], names[size_t(who)], money(total), money(due),
                    money(rate), money(got), money(due - got), date, created, created});
        hd.execDML();
        owes[size_t(who)] += due - got;
        auto& [received, paid] = dayMoney[date];
        (sale ? received : paid) += got;
        // Every twentieth bill a partner settles part of its debt.
        if (b % 20 == 19) {
            // The partner is drawn anew, not taken from the bill, and the amount doesn't look at
            // the balance, so CurAmount can end below zero. The money stays out of dayMoney
            // because it gets a journal row of its own.
            const bool receipt = uniform(0, 1) == 0;
            const int payer = receipt ? customers[size_t(uniform(0, int(customers.size()) - 1))]
                                      : suppliers[size_t(uniform(0, int(suppliers.size()) - 1))];
            const double amount = uniform(100, 100000) / 100.0;
            owes[size_t(payer)] -= amount;
            journal.bindAll({date, nextCode(receipt ? QStringLiteral("SKD") : QStringLiteral("FKD"), day),
                             firstPartner + payer, codes[size_t(payer)], names[size_t(payer)],
                             receipt ? QStringLiteral("收回欠款") : QStringLiteral("支付欠款"), 2,
                             receipt ? QStringLiteral("收入") : QStringLiteral("支出"), money(receipt ? amount : 0),
                             money(receipt ? 0 : amount), QString(), 0, created});
            journal.execDML();
        }
    }
    // The ISO dates sort as text, so the days come out in order, with at most one row for sales
    // and one for purchases each.
    for (const auto& [date, sums] : dayMoney) {
        for (const bool sale : {true, false}) {
            const double amount = sale ? sums.first : sums.second;
            // A day without sales, or whose returns cancel them, gets no income row, and likewise
            // for purchases.
            if (Money::IsZero(amount))
                continue;
            journal.bindAll({date, QString(), 0, QString(), QString(),
                             sale ? QStringLiteral("销售收入") : QStringLiteral("进货支出"), 1,
                             sale ? QStringLiteral("收入") : QStringLiteral("支出"), money(sale ? amount : 0),
                             money(sale ? 0 : amount), sale ? QStringLiteral("销售货品") : QStringLiteral("购进货品"),
                             1, created});
            journal.execDML();
        }
    }
    if (size.oversold >= 0) {
        // The share asked for ends below zero: of the products the bills
        // leave below zero some open with the stock their sales need, or of
        // those whose sales outrun their purchases but not their opening
        // stock some open with less.
        int below = 0;
        int lowerable = 0;
        for (int p = 1; p <= size.products; ++p) {
            const double end = openingStock[size_t(p)] + flow[size_t(p)];
            below += end < 0;
            lowerable += end >= 0 && flow[size_t(p)] < 0;
        }
        // With 2,000 products and a share of 0.1, wanted is 200. If 500 are below, keep is 0.4 and
        // lower 0; if only 50 are below and 300 can be lowered, keep is 1 and lower is 150 / 300 =
        // 0.5. Each product draws for itself, so the share is met on average, not exactly.
        const double wanted = size.oversold * size.products;
        const double keep = below > 0 ? std::min(1.0, wanted / below) : 0.0;
        const double lower = wanted > below && lowerable > 0 ? std::min(1.0, (wanted - below) / lowerable) : 0.0;
        CppSQLite3Statement initProduct = db.compileStatement(
            QStringLiteral("UPDATE Products SET InitStock=?, InitAmount=? WHERE ProductID=?;"));
        CppSQLite3Statement initRow = db.compileStatement(QStringLiteral(
            "UPDATE Stocks SET LastCount=?, LastAmount=? WHERE ProductID=? AND BillType='期初';"));
        for (int p = 1; p <= size.products; ++p) {
            // With a flow of -30, need is 30: a product lifted out of the red opens with 30 to 80
            // and ends at 0 to 50, and a lowered one opens with 0 to 29 and ends at -30 to -1.
            // Where need is zero or less, no opening stock could bring the product below zero, so
            // it is passed over.
            const int need = int(-flow[size_t(p)]);  // the opening stock that just covers the bills
            const bool isBelow = openingStock[size_t(p)] + flow[size_t(p)] < 0;
            int stock = 0;
            if (isBelow && !chance(keep))
                stock = need + std::uniform_int_distribution<int>(0, 50)(apart);
            else if (!isBelow && need > 0 && chance(lower))
                stock = std::uniform_int_distribution<int>(0, need - 1)(apart);
            else
                continue;
            // The opening stock lives in this vector, in Products and in the ledger's opening row.
            // The three must change together, as CurStock is worked out from the vector below.
            openingStock[size_t(p)] = stock;
            const QString amount = money(stock * inPrice[size_t(p)]);
            initProduct.bindAll({stock, amount, p});
            initProduct.execDML();
            initRow.bindAll({stock, amount, p});
            initRow.execDML();
        }
    }
    // Debts and stock as the saves keep them: the partners' debts and the
    // products' stock from the sums kept above.
    db.execDML(QStringLiteral("UPDATE Companies SET CurAmount=0 WHERE CompanyID<?;"), {firstPartner});
    CppSQLite3Statement debt =
        db.compileStatement(QStringLiteral("UPDATE Companies SET CurAmount=? WHERE CompanyID=?;"));
    for (int i = 0; i < size.partners; ++i) {
        // Adding many cent amounts as doubles leaves tiny errors, so the sum is rounded before it
        // is stored.
        debt.bindAll({Money::Round(owes[size_t(i)], 2), firstPartner + i});
        debt.execDML();
    }
    CppSQLite3Statement stockNow = db.compileStatement(QStringLiteral("UPDATE Products SET CurStock=? WHERE ProductID=?;"));
    for (int p = 1; p <= size.products; ++p) {
        // Replaces the 0 each product was inserted with. Counts are whole numbers, which doubles
        // add exactly, so no rounding is needed.
        stockNow.bindAll({double(openingStock[size_t(p)]) + flow[size_t(p)], p});
        stockNow.execDML();
    }
    db.execDML(QStringLiteral("commit transaction;"));
    // Must follow the oversold step, which still rewrites the count and amount of opening rows.
    CStocksBLL().CaculateCost(db);
}
