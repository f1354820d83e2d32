#pragma once

class CQVMainServices;
class QWidget;

// The costing run of the stock reports: when the ledger holds changed rows,
// the products due are costed on a worker with a connection of its own,
// holding the main window's busy flag, under the progress window (parent:
// the page) with its 取消. The window keeps painting meanwhile; input waits
// until the run is over.
namespace StockCosting {
// kCancelled: the operator stopped the run; the products costed so far are
// stored, the others stay due for the next run.
enum Result { kNothingToDo = 0, kCosted = 1, kCancelled = 2, kFailed = -1 };
[[nodiscard]] Result RunIfNeeded(CQVMainServices& main, QWidget* parent);
}  // namespace StockCosting
