// Saving, editing and deleting sale bills; opening-balance bills and renames.
#include "CSaleBLL.h"

#include "BillSaver.h"

// Packs the loose arguments into the record that BillSaver takes. The braces fill it by position
// and most fields are texts, so two swapped entries would still compile and land in the wrong
// field.
int CSaleBLL::InsertBill(CppSQLite3DB& db, QString billCode, QString billDate, QString companyName, QString billAmount,
                      QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                      const BillLines& lines, int lineCount, QString userName, QString& errText, QString billType)
{
    return BillSaver::Sale().Insert(db,
                                   {billCode, billDate, companyName, billAmount, dueAmount, discountRate, paidAmount,
                                    remark, &lines, lineCount, userName, billType},
                                   errText);
}

// The record has the same order as in InsertBill, with billId kept outside it as the key of the
// bill to change. A field added to one call has to be added to the other.
int CSaleBLL::UpdateBillByID(CppSQLite3DB& db, int billId, QString billCode, QString billDate, QString companyName,
                          QString billAmount, QString dueAmount, QString discountRate, QString paidAmount,
                          QString remark, const BillLines& lines, int lineCount, QString userName, QString& errText,
                          QString billType)
{
    return BillSaver::Sale().Update(db, billId,
                                   {billCode, billDate, companyName, billAmount, dueAmount, discountRate, paidAmount,
                                    remark, &lines, lineCount, userName, billType},
                                   errText);
}

// Only the id is needed; the result and errText are those of BillSaver.
int CSaleBLL::DeleteBillByID(CppSQLite3DB& db, int billId, QString& errText)
{
    return BillSaver::Sale().Delete(db, billId, errText);
}

// Has no errText, so the returned number is all a caller learns.
int CSaleBLL::CheckBillCode(CppSQLite3DB& db, QString billCode) { return BillSaver::Sale().CheckBillCode(db, billCode); }

// An opening-balance bill is described by an amount and a company alone; it has no lines, code or
// date to pass.
int CSaleBLL::InsertVirtualBill(CppSQLite3DB& db, QString amount, int companyId, QString& errText)
{
    return BillSaver::Sale().InsertVirtualBill(db, amount, companyId, errText);
}

int CSaleBLL::UpdateVirtualBill(CppSQLite3DB& db, QString amount, int companyId, QString& errText)
{
    return BillSaver::Sale().UpdateVirtualBill(db, amount, companyId, errText);
}

// In both renames the name comes before the code. The two are plain texts, so the compiler would
// not notice them swapped.
int CSaleBLL::UpdateBillComName(CppSQLite3DB& db, int companyId, QString name, QString code, QString& errText)
{
    return BillSaver::Sale().UpdateBillComName(db, companyId, name, code, errText);
}

int CSaleBLL::UpdateBillProName(CppSQLite3DB& db, int productId, QString name, QString code, QString& errText)
{
    return BillSaver::Sale().UpdateBillProName(db, productId, name, code, errText);
}
