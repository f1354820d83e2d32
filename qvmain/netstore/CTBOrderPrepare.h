#pragma once

class CQVMainServices;

// What the order dialog does once when it opens: the seller's memo column
// (guarded by QVMain.ini [SYSCONFIG] TBUpdate) and the area table from the
// area.db beside the program.
namespace CTBOrderPrepare {
void Run(CQVMainServices& main);
}
