#pragma once
#include "WorkbookSheet.h"

#include <QString>

// Reads the active worksheet of an .xlsx workbook (the first one when none
// is marked active): shared and inline strings, numbers, booleans, errors,
// the cached results of formulas, and numbers in a date format as dates.
// On failure returns false with a message in *error.
bool ReadXlsx(const QString& path, WorkbookSheet* sheet, QString* error);
