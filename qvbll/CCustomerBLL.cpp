#include "CCustomerBLL.h"

CCustomerBLL::~CCustomerBLL() = default;
