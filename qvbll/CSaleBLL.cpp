#include "CSaleBLL.h"

CSaleBLL::~CSaleBLL() = default;
