#pragma once
#include "LayoutWalker.h"

#include <vector>

// The findings of the program's windows that are no faults, each with its
// reason. Keep it short: a finding that can be mended is mended.
[[nodiscard]] const std::vector<LayoutAllowance>& ProgramLayoutAllowances();
