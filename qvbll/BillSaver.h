#pragma once
#include "BillLines.h"
#include "BillQueries.h"
#include "CppSQLite3DB.h"

#include <QString>

// The saves of the sale and the purchase bills, which are twins: one side
// sells to a customer (stock out, money in), the other buys from a supplier
// (stock in, money out). Internal to the library; CSaleBLL and CPurBLL
// hand their calls here with their side.
class BillSaver {
public:
    // What a bill page passes to a save, after the connection.
    struct Input {
        QString code;            // empty: the save draws one
        QString date;            // yyyy-mm-dd
        QString partner;         // empty: the default partner
        QString billAmount;      // total of the lines
        QString dueAmount;       // after the discount
        QString discountRate;    // percent, 100 = none
        QString paidAmount;      // received / paid with the bill
        QString remark;
        const BillLines* lines;
        int lineCount;
        QString userName;
        QString billType;        // "1" ordinary, "4" return, "3" marketplace order
    };

    [[nodiscard]] static BillSaver Sale();
    [[nodiscard]] static BillSaver Pur();

    // The new bill's identifier; -1 with the message; -2 with "code~name"
    // of the line whose product cannot be resolved. One unit: a failure
    // leaves nothing behind.
    int Insert(CppSQLite3DB& db, const Input& in, QString& errText) const;
    int Update(CppSQLite3DB& db, int billId, const Input& in, QString& errText) const;
    // 1; -1 with the message ("单据不存在" for an unknown bill). One unit.
    int Delete(CppSQLite3DB& db, int billId, QString& errText) const;
    [[nodiscard]] int CheckBillCode(CppSQLite3DB& db, const QString& code) const;

    // The partner's opening-balance bill (IsSystem 1, no lines).
    int InsertVirtualBill(CppSQLite3DB& db, const QString& amount, int companyId, QString& errText) const;
    int UpdateVirtualBill(CppSQLite3DB& db, const QString& amount, int companyId, QString& errText) const;
    int UpdateBillComName(CppSQLite3DB& db, int companyId, const QString& name, const QString& code,
                          QString& errText) const;
    int UpdateBillProName(CppSQLite3DB& db, int productId, const QString& name, const QString& code,
                          QString& errText) const;

private:
    explicit BillSaver(bool sale);

    struct Partner {
        int id = 0;
        QString code;
        QString name;
    };
    struct Product {
        int id = 0, typeId = 0, unitId = 0;
        QString code, typeName, unitName, searchCode;
    };

    // The bill's partner; false with the message when there is none.
    bool ResolvePartner(CppSQLite3DB& db, const QString& name, bool owing, Partner& partner, QString& errText) const;
    // A free bill number; false with the message when none could be had.
    bool DrawCode(CppSQLite3DB& db, QString& code, const QString& date, bool& drewIt, QString& errText) const;
    // One line: 0, or the save's failure result with the message.
    int SaveLine(CppSQLite3DB& db, CppSQLite3Statement& insert, const QStringList& row, int billId,
                 const QString& code, const Partner& partner, const Input& in, int& accountMode,
                 QString& errText) const;
    bool FindProduct(CppSQLite3DB& db, const QString& name, const QString& code, const QString& unit,
                     Product& product) const;
    // The bill's money and debt after its lines: 0, or -1 with the message.
    int BookMoney(CppSQLite3DB& db, const QString& code, const QString& date, const Partner& partner, double paid,
                  double owing, QString& errText) const;

    [[nodiscard]] QString Prefix() const;
    [[nodiscard]] const BillQueries::Tables& Tables() const;

    bool m_sale;
};
