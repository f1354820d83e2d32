#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Stateless business class: an object is a handle to a set of operations
// on the connection each method is given.
class QVBLL_API CSaleBLL {
public:
    CSaleBLL() = default;
    CSaleBLL(const CSaleBLL&) = default;
    CSaleBLL& operator=(const CSaleBLL&) = default;
    virtual ~CSaleBLL();
};
