#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Stateless business class: an object is a handle to a set of operations
// on the connection each method is given.
class QVBLL_API CPurBLL {
public:
    CPurBLL() = default;
    CPurBLL(const CPurBLL&) = default;
    CPurBLL& operator=(const CPurBLL&) = default;
    virtual ~CPurBLL();
};
