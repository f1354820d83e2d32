#pragma once
#include "WorkbookSheet.h"

#include <QString>

// Reads the first worksheet of an old binary .xls workbook. FreeXL runs in
// the helper program qvxlsread, a child process with the memory and time
// limits of WorkbookLimits.h that hands the cells back over a pipe: a
// damaged or hostile file fails the read with a message, and never reaches
// this process's memory. On failure returns false with a message in *error.
bool ReadXls(const QString& path, WorkbookSheet* sheet, QString* error);

// The helper program: beside the running program, else in the program
// folder; empty when it is in neither.
[[nodiscard]] QString XlsHelperProgram();

// ReadXls with the helper program and the time limit given.
bool ReadXlsWith(const QString& helper, int timeoutMs, const QString& path, WorkbookSheet* sheet, QString* error);
