#pragma once
#include "WorkbookSheet.h"

#include <QString>

// Reads the sheet an import works on from an .xlsx or .xls file, told apart
// by their contents, not their names. On failure returns false with a
// message in *error.
bool ReadWorkbook(const QString& path, WorkbookSheet* sheet, QString* error);
