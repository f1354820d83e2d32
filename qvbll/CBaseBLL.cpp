#include "CBaseBLL.h"

CBaseBLL::~CBaseBLL() = default;
