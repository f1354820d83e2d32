#include "CAccountBLL.h"

CAccountBLL::~CAccountBLL() = default;
