#pragma once
#include "ExportUi.h"
#include "GridRowFeed.h"

#include <QString>

class CSpreadGrid;

// Exports what a Spread grid shows to an .xlsx workbook: asks for the file
// (a name made of the title and the time), asks before replacing a file,
// writes it on a worker under the progress window (the rows straight from
// the grid's model, which must not change meanwhile) and shows it. 1
// exported, 0 cancelled, refused or not written.
int ExportToExcel(CSpreadGrid* grid, const QString& title, ExportUi& ui = StandardExportUi());

// The same for rows read elsewhere: the feed is made and walked on the
// worker, its rows written under the header, columns, types and widths of
// layout (a grid that holds none of them) as they are read: the workbook
// the grid filled with those rows would give.
int ExportToExcel(CSpreadGrid* layout, const QString& title, const GridRowFeedMaker& feed,
                  ExportUi& ui = StandardExportUi());
