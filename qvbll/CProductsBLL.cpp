#include "CProductsBLL.h"

CProductsBLL::~CProductsBLL() = default;
