#pragma once
// Shorthands of the CClothingBLL*.cpp files; internal to the library.
#include "BllFailure.h"
#include "BllTexts.h"
#include "CSuperLog.h"
#include "CSysBLL.h"
#include "CppSQLite3DB.h"
#include "CppSQLite3Exception.h"

#include <QString>

namespace ClothingSql {

using BllTexts::FirstPY;
using BllTexts::Safe;

// "Name:%s" of the wrapper's message (and ",%s" of the statement).
inline void LogNamed(const QString& form, const CppSQLite3Exception& e)
{
    CSuperLog::WriteLog(QString(form).replace(QStringLiteral("%s"), e.errorMessage()), LOG_LEVEL_INFO, true);
}
inline void LogNamed2(const QString& form, const CppSQLite3Exception& e, const QString& sql)
{
    QString text = form;
    const int first = text.indexOf(QStringLiteral("%s"));
    if (first >= 0) {
        text.replace(first, 2, e.errorMessage());
        const int second = text.indexOf(QStringLiteral("%s"), first + e.errorMessage().size());
        if (second >= 0)
            text.replace(second, 2, sql);
    }
    CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true);
}

// Titled failure: the standard three-line text into errText and the log.
inline int Titled(const QString& title, const CppSQLite3Exception& e, const QString& sql, QString* errText = nullptr)
{
    BllFailure::Standard(title, e, sql, errText);
    return -1;
}

// A count above 0; a failing count is no row (logged, text in errText).
[[nodiscard]] inline bool Exists(CppSQLite3DB& db, const QString& sql, const SqlParams& params, QString& errText)
{
    return CSysBLL::IsExisted(db, sql, params, errText);
}

// Stock figures are stored with eight decimals: below this is zero.
inline constexpr double kStockEpsilon = 0.00000001;

}  // namespace ClothingSql

namespace ClothingSql {

// Some ProdStyleStock row with stock belongs to a SKU (StyleData B) that
// matches the condition; exceptions pass.
[[nodiscard]] inline bool SkuHasStock(CppSQLite3DB& db, const QString& condition, const SqlParams& params)
{
    return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM ProdStyleStock AS A, StyleData AS B WHERE "
                                        "A.SKUID=B.SKUID AND A.CurStocks<>0 AND ") +
                             condition,
                         params) > 0;
}

}  // namespace ClothingSql
