#pragma once
#include "ExportUi.h"

#include <QString>

class CSpreadGrid;

// Exports what a Spread grid shows to an .xlsx workbook: asks for the file
// (a name made of the title and the time), asks before replacing a file,
// writes it through SSExportToExcel and shows it. 1 exported, 0 cancelled,
// refused or not written.
int ExportToExcel(CSpreadGrid* grid, const QString& title, ExportUi& ui = StandardExportUi());
