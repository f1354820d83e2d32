#pragma once
#include "QvbllExport.h"

#include "CSysBLL.h"
#include "CppSQLite3DB.h"
#include "TREENODE.h"

#include <QString>
#include <vector>

// Base data: units, the category tree, items and trade categories.
class QVBLL_API CBaseBLL {
public:
    CBaseBLL() = default;
    CBaseBLL(const CBaseBLL&) = default;
    CBaseBLL& operator=(const CBaseBLL&) = default;
    virtual ~CBaseBLL();

private:
    CSysBLL m_sysBll;
};
