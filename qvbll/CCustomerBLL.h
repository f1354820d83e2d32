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
};
