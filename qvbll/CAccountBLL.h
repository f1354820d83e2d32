#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Stateless business class: an object is a handle to a set of operations
// on the connection each method is given.
class QVBLL_API CAccountBLL {
public:
    CAccountBLL() = default;
    CAccountBLL(const CAccountBLL&) = default;
    CAccountBLL& operator=(const CAccountBLL&) = default;
    virtual ~CAccountBLL();
};
