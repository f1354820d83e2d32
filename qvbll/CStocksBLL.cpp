#include "CStocksBLL.h"

CStocksBLL::~CStocksBLL() = default;
