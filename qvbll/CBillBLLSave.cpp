// Saving, editing and deleting bills; opening-balance bills and renames.
#include "CBillBLL.h"

#include "BillSaver.h"

#include "CSuperLog.h"

namespace {

// Returns a saver by value, made afresh for each call, so nothing is carried from one operation to
// the next through this class.
BillSaver SaverOf(bool sale) { return sale ? BillSaver::Sale() : BillSaver::Pur(); }

// A save or an edit ends here on both sides: a fault of the wrapper
// comes back as -1 with the engine's reason, the saver's unit rolled back.
template <typename Run>
int AtBoundary(QString& errText, Run&& run)
{
    // Only the wrapper's exception is turned into -1; any other type passes on to the caller. A
    // result that run returns normally, such as -2, goes through unchanged along with the errText
    // it set.
    try {
        return run();
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
        return -1;
    }
}

}  // namespace

int CBillBLL::InsertBill(CppSQLite3DB& db, QString billCode, QString billDate, QString companyName, QString billAmount,
                         QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                         const BillLines& lines, int lineCount, QString userName, QString& errText, QString billType)
{
    // The lambda captures by reference and the bill holds the address of lines; both are sound
    // because run is called before AtBoundary returns.
    return AtBoundary(errText, [&] {
        return SaverOf(m_sale).Insert(db,
                                      {billCode, billDate, companyName, billAmount, dueAmount, discountRate,
                                       paidAmount, remark, &lines, lineCount, userName, billType},
                                      errText);
    });
}

int CBillBLL::UpdateBillByID(CppSQLite3DB& db, int billId, QString billCode, QString billDate, QString companyName,
                             QString billAmount, QString dueAmount, QString discountRate, QString paidAmount,
                             QString remark, const BillLines& lines, int lineCount, QString userName, QString& errText,
                             QString billType)
{
    return AtBoundary(errText, [&] {
        return SaverOf(m_sale).Update(db, billId,
                                      {billCode, billDate, companyName, billAmount, dueAmount, discountRate,
                                       paidAmount, remark, &lines, lineCount, userName, billType},
                                      errText);
    });
}

int CBillBLL::DeleteBillByID(CppSQLite3DB& db, int billId, QString& errText)
{
    // Not run through AtBoundary: the result and errText are those of the saver, and an exception
    // leaving it would reach the caller. The same holds for the methods below.
    return SaverOf(m_sale).Delete(db, billId, errText);
}

int CBillBLL::CheckBillCode(CppSQLite3DB& db, QString billCode) { return SaverOf(m_sale).CheckBillCode(db, billCode); }

int CBillBLL::InsertVirtualBill(CppSQLite3DB& db, QString amount, int companyId, QString& errText)
{
    return SaverOf(m_sale).InsertVirtualBill(db, amount, companyId, errText);
}

int CBillBLL::UpdateVirtualBill(CppSQLite3DB& db, QString amount, int companyId, QString& errText)
{
    return SaverOf(m_sale).UpdateVirtualBill(db, amount, companyId, errText);
}

int CBillBLL::UpdateBillComName(CppSQLite3DB& db, int companyId, QString name, QString code, QString& errText)
{
    return SaverOf(m_sale).UpdateBillComName(db, companyId, name, code, errText);
}

int CBillBLL::UpdateBillProName(CppSQLite3DB& db, int productId, QString name, QString code, QString& errText)
{
    return SaverOf(m_sale).UpdateBillProName(db, productId, name, code, errText);
}
