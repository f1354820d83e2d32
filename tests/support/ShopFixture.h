#pragma once
#include "BillLines.h"
#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>
#include <vector>

// A shop made through the library's own methods: products, customers and
// suppliers, sale and purchase bills, receipts, payments and journal
// entries. Every change runs as its page runs it: in a transaction of its
// own that is committed on a success result and rolled back otherwise (a
// wrapper exception counts as a failure), bill and receipt numbers drawn by
// the page and taken after the save. Works on any open connection to a
// data.db with the full schema (SchemaFixture's db, a child process's own).
//
//   ShopFixture shop(db);
//   const int tea = shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 10, 2.5);
//   const int id = shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 2, 8}}, 10});
//   EXPECT_TRUE(shop.Problems().isEmpty());
class ShopFixture {
public:
    explicit ShopFixture(CppSQLite3DB& db);

    // One bill line; the line amount is count * price. An empty code lets
    // the product be found by its name.
    struct Line {
        QString name;
        double count = 1;
        double price = 0;
        QString code = {};
        QString unit = QStringLiteral("个");
    };
    struct Bill {
        QString partner;  // empty: the default partner
        QString date = QStringLiteral("2024-03-05");
        std::vector<Line> lines;
        double paid = -1;  // below 0: fully paid
        double discountPercent = 100;
        QString code = {};       // empty: the page draws one
        QString kind = QStringLiteral("1");
    };
    // The eight-text rows a bill page hands over.
    [[nodiscard]] static BillLines Rows(const std::vector<Line>& lines);
    // Sum of the lines after the discount (rounded to cents, as a page shows it).
    [[nodiscard]] static double Due(const Bill& bill);

    // A local product with its opening stock; its ProductID (or 0).
    int AddProduct(const QString& name, const QString& code, double stock = 0, double inPrice = 0);
    // A customer / supplier with an opening debt; its CompanyID (or -1).
    int AddCustomer(const QString& name, double opening = 0);
    int AddSupplier(const QString& name, double opening = 0);

    // The save's result: the new bill's ID, -1 or -2 (message in lastError()).
    int Sale(const Bill& bill);
    int Purchase(const Bill& bill);
    int EditSale(int saleId, const Bill& bill);
    int EditPurchase(int purId, const Bill& bill);
    // 1, or -1.
    int DeleteSale(int saleId);
    int DeletePurchase(int purId);

    // The new journal row's AccountID, or -1.
    int Receipt(const QString& partner, const QString& date, double amount);
    int Payment(const QString& partner, const QString& date, double amount);
    // A user entry under an item ("收入" or "支出"): its AccountID, 0 when
    // no row was booked (no item named), or the negative refusal.
    int Entry(const QString& accountType, const QString& date, const QString& item, double amount,
              const QString& partner = {});
    // The new AccountID, or -1 (EditEntry: as Entry).
    int EditReceipt(int accountId, const QString& partner, const QString& date, double amount);
    int EditEntry(int accountId, const QString& accountType, const QString& date, const QString& item, double amount);
    // 0, or -1.
    int DeleteEntry(int accountId);

    // The partner's opening debt changed through the partner page's edit
    // (its other fields as stored): 1, 2 or -1.
    int SetOpening(int companyId, double opening);
    // The partner deleted as its page deletes it: 1, or -1.
    int DeletePartner(int companyId);

    [[nodiscard]] const QString& lastError() const { return m_error; }
    [[nodiscard]] double CurStock(int productId);
    [[nodiscard]] double CurAmount(int companyId);

    // What breaks the shop's books, one text per fault (empty when they
    // hold): every month row equals the sums of its journal rows; every
    // partner's CurAmount equals its bills' unpaid amounts less its receipts
    // and payments; every product's CurStock equals its ledger (opening row,
    // goods in, goods out).
    [[nodiscard]] QStringList Problems();

private:
    template <typename Call>
    int InTransaction(Call call, bool success(int));
    int SaveBill(bool sale, int replaces, const Bill& bill);
    int RecPay(bool receipt, int replaces, const QString& partner, const QString& date, double amount);
    int LastAccountId();

    CppSQLite3DB& m_db;
    QString m_error;
};
