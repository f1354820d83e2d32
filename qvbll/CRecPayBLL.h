#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Stateless business class: an object is a handle to a set of operations
// on the connection each method is given.
class QVBLL_API CRecPayBLL {
public:
    CRecPayBLL() = default;
    CRecPayBLL(const CRecPayBLL&) = default;
    CRecPayBLL& operator=(const CRecPayBLL&) = default;
    virtual ~CRecPayBLL();
};
