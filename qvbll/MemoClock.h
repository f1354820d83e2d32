#pragma once
#include "QvbllExport.h"

#include <QDateTime>

// Where the memo rules take "now" from when they stamp a note's creation
// time. The program leaves the system clock in place; tests install a fixed
// one so the stored rows can be compared exactly.
class QVBLL_API IMemoClock {
public:
    virtual ~IMemoClock() = default;
    [[nodiscard]] virtual QDateTime Now() const = 0;
};

namespace MemoClock {
// The clock is owned by the caller and must outlive its installation; pass
// nullptr to return to the system clock. Returns the one it replaces.
QVBLL_API IMemoClock* Install(IMemoClock* clock);
// Local time, to the second.
[[nodiscard]] QVBLL_API QDateTime Now();
}  // namespace MemoClock
