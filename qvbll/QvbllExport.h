#pragma once
// The business library is built with hidden visibility; its classes are
// exported whole through this mark.
#define QVBLL_API __attribute__((visibility("default")))
