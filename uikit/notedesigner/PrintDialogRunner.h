#pragma once
#include <functional>

class QPrinter;
class QWidget;

// Runs the printer dialogs for the control; tests give one that answers
// without a window.
class PrintDialogRunner {
public:
    virtual ~PrintDialogRunner() = default;
    // Choosing a printer and its options only; true when accepted.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
    virtual bool pageSetup(QPrinter& printer, QWidget* parent) = 0;
    // Shows the preview; paint draws every page into the printer it gets.
    virtual void preview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& paint) = 0;
};
