/*
 * Defines the virtual destructor out of line; objects hold no data to release.
 */
#include "CSysBLL.h"

CSysBLL::~CSysBLL() = default;
