#pragma once
#include <QString>

class CQVMainServices;

// Makes the sale bill of an order the marketplace took as shipped, with the
// operator, the money decimals and the trade mode of the main window, and
// tells the user how it went. Runs after a delivery, and again for an
// order whose bill is still missing; true when the bill was saved.
namespace CTBSaleBillStep {
bool Run(CQVMainServices& main, const QString& tid);
}
