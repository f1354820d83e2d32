/*
 * Gives the class's virtual destructor its single out-of-line definition.
 */
#include "CClothingBLL.h"

CClothingBLL::~CClothingBLL() = default;
