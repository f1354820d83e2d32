/*
 * Works out what may happen to a product, puts the question to the user and carries the answer
 * out. Of derives the kind from bills and stock; Apply acts on the kind it is handed without
 * looking at either again, so Of has to be asked first and with the same withStyleStock. Database
 * errors in Of reach the caller, while Apply turns them into -1.
 */
#include "ProductRemoval.h"

#include "ProdStockNames.h"
#include "ProductNames.h"

#include <CClothingBLL.h>
#include <CProductsBLL.h>
#include <CSuperLog.h>
#include <Money.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

namespace ProductRemoval {

namespace {

constexpr int kOkCancel = 289;

int Run(CppSQLite3DB& db, int productId, Kind kind, bool withStyleStock)
{
    CProductsBLL products;
    if (kind == Kind::Disable)
        return products.DisableProduct(db, productId) >= 0 ? 1 : -1;
    ScopedTransaction unit(db);
    // Zero deleted rows count as a failure too, and this return comes before the commit.
    if (products.DeleteProducts(db, productId) <= 0)
        return -1;
    // Here 0 still passes, since a product may have no style stock lines; only a negative result
    // leaves before the commit.
    if (withStyleStock && CClothingBLL().DeleteClthProdStockByID(db, productId) < 0)
        return -1;
    unit.commit();
    return 1;
}

}  // namespace

Kind Of(CppSQLite3DB& db, int productId, bool withStyleStock)
{
    CProductsBLL products;
    if (!products.IsHasBill(db, productId))
        return Kind::Delete;
    if (withStyleStock)
        return CClothingBLL().IsZoreStock(db, productId) ? Kind::Disable : Kind::Refuse;
    CppSQLite3Query q = products.GetProductsByID(db, productId);
    // A product without a row reads as zero stock and so gives Disable.
    const double stock = q.eof() ? 0.0 : q.getFloatField(QStringLiteral("CurStock"), 0.0);
    return Money::IsZero(stock) ? Kind::Disable : Kind::Refuse;
}

int Apply(CppSQLite3DB& db, int productId, Kind kind, bool withStyleStock, QString* error)
{
    if (kind == Kind::Refuse)
        return 0;
    try {
        const int result = Run(db, productId, kind, withStyleStock);
        // A failure without an exception brings no message, so one is made from the id and -1,
        // unless the caller's text is already filled.
        if (result < 0 && error && error->isEmpty())
            *error = ProdStockNames::kDeleteFailedLog.arg(productId).arg(result);
        return result;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(ProdStockNames::kDeleteFailedLog.arg(productId).arg(e.errorMessage()), LOG_LEVEL_INFO,
                            true);
        if (error)
            *error = e.errorMessage();
    }
    return -1;
}

bool Ask(const QString& text)
{
    return SkinMsgBox(ProductNames::kMsgCaption, text, MsgBox::IconQuestion, kOkCancel) == MsgBox::ResultOk;
}

}  // namespace ProductRemoval
