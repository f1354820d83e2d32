#include "CRecPayBLL.h"

CRecPayBLL::~CRecPayBLL() = default;
