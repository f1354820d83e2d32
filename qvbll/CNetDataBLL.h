#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Online-store data; no virtual functions, no declared constructor.
class QVBLL_API CNetDataBLL {
public:
};
