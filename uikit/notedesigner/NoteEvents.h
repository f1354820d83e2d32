#pragma once
#include <QVariant>

// The named notices of a print run, in the order they come.
class NoteEvents {
public:
    virtual ~NoteEvents() = default;
    virtual void prePrint() = 0;
    // The page does not fit the printable area; true cancels the run.
    [[nodiscard]] virtual bool printInitError(int code) = 0;
    virtual void endPrint(int notesPrinted) = 0;
};
