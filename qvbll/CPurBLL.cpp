#include "CPurBLL.h"

CPurBLL::~CPurBLL() = default;
