#pragma once

class CQVMainServices;

// The costing run of the stock reports: when the ledger holds rows not yet
// costed, every such product is costed on a worker with a connection of its
// own, holding the main window's busy flag, while the window keeps painting
// (input waits until the run is over).
namespace StockCosting {
enum Result { kNothingToDo = 0, kCosted = 1, kFailed = -1 };
[[nodiscard]] Result RunIfNeeded(CQVMainServices& main);
}  // namespace StockCosting
