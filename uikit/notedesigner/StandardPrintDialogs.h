/*
 * Puts Qt's own modal dialogs behind the PrintDialogRunner interface, so callers need not know
 * which dialogs answer them.
 */
#pragma once
#include "PrintDialogRunner.h"

// Qt's print, page setup and preview dialogs.
class StandardPrintDialogs : public PrintDialogRunner {
public:
    bool choosePrinter(QPrinter& printer, QWidget* parent) override;
    bool pageSetup(QPrinter& printer, QWidget* parent) override;
    void preview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& paint) override;
};
