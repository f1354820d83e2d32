#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Stateless business class: an object is a handle to a set of operations
// on the connection each method is given.
class QVBLL_API CProductsBLL {
public:
    CProductsBLL() = default;
    CProductsBLL(const CProductsBLL&) = default;
    CProductsBLL& operator=(const CProductsBLL&) = default;
    virtual ~CProductsBLL();
};
