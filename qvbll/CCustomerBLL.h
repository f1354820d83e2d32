#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Stateless business class: an object is a handle to a set of operations
// on the connection each method is given.
class QVBLL_API CCustomerBLL {
public:
    CCustomerBLL() = default;
    CCustomerBLL(const CCustomerBLL&) = default;
    CCustomerBLL& operator=(const CCustomerBLL&) = default;
    virtual ~CCustomerBLL();

    // Partners for a pick list: columns SearchCode, CompanyName of the
    // enabled customers and suppliers (companyType 0) or of one type (1 or
    // 2; any other type gives an empty result); the default partners only
    // with withSystem, and then first. The failure text goes to errText and
    // the log.
    [[nodiscard]] CppSQLite3Query QueryCompForSelect(CppSQLite3DB& db, QString key, bool withSystem, int companyType,
                                                     QString& errText);
};
