// Saving, editing and deleting purchase bills; opening-balance bills and renames.
#include "CPurBLL.h"

#include "BillSaver.h"

int CPurBLL::InsertBill(CppSQLite3DB& db, QString billCode, QString billDate, QString companyName, QString billAmount,
                      QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                      const BillLines& lines, int lineCount, QString userName, QString& errText, QString billType)
{
    // The record is filled by position and nearly all its fields are texts, so a swapped pair
    // would still compile. It holds a pointer to the caller's lines, not a copy, so they must stay
    // alive while Insert runs.
    return BillSaver::Pur().Insert(db,
                                   {billCode, billDate, companyName, billAmount, dueAmount, discountRate, paidAmount,
                                    remark, &lines, lineCount, userName, billType},
                                   errText);
}

int CPurBLL::UpdateBillByID(CppSQLite3DB& db, int billId, QString billCode, QString billDate, QString companyName,
                          QString billAmount, QString dueAmount, QString discountRate, QString paidAmount,
                          QString remark, const BillLines& lines, int lineCount, QString userName, QString& errText,
                          QString billType)
{
    // The billId goes in beside the record, which is filled in the same order as for InsertBill; a
    // change to that order must be made in both.
    return BillSaver::Pur().Update(db, billId,
                                   {billCode, billDate, companyName, billAmount, dueAmount, discountRate, paidAmount,
                                    remark, &lines, lineCount, userName, billType},
                                   errText);
}

int CPurBLL::DeleteBillByID(CppSQLite3DB& db, int billId, QString& errText)
{
    return BillSaver::Pur().Delete(db, billId, errText);
}

// Has no errText, so the returned int is all the caller learns.
int CPurBLL::CheckBillCode(CppSQLite3DB& db, QString billCode) { return BillSaver::Pur().CheckBillCode(db, billCode); }

int CPurBLL::InsertVirtualBill(CppSQLite3DB& db, QString amount, int companyId, QString& errText)
{
    return BillSaver::Pur().InsertVirtualBill(db, amount, companyId, errText);
}

int CPurBLL::UpdateVirtualBill(CppSQLite3DB& db, QString amount, int companyId, QString& errText)
{
    return BillSaver::Pur().UpdateVirtualBill(db, amount, companyId, errText);
}

int CPurBLL::UpdateBillComName(CppSQLite3DB& db, int companyId, QString name, QString code, QString& errText)
{
    // CRecPayBLL finds a partner's bills by the CompanyCode or CompanyName stored on them; if both
    // change, bills that keep the old pair no longer match. The name goes before the code here,
    // the reverse of CRecPayBLL's statement reads.
    return BillSaver::Pur().UpdateBillComName(db, companyId, name, code, errText);
}

int CPurBLL::UpdateBillProName(CppSQLite3DB& db, int productId, QString name, QString code, QString& errText)
{
    return BillSaver::Pur().UpdateBillProName(db, productId, name, code, errText);
}
