#pragma once

// What the import loop tells whoever shows its progress, and how that one
// asks it to stop. The loop calls it between rows, on the window thread that
// runs the import; an implementation that shows a window keeps it
// responsive from Advance.
class ImportProgress {
public:
    virtual ~ImportProgress() = default;
    // The walk over rows data rows begins.
    virtual void Begin(int rows) = 0;
    // walked of the rows are done; false when the walk is to stop.
    [[nodiscard]] virtual bool Advance(int walked) = 0;
    // The walk is over, whatever its end.
    virtual void End() = 0;
};
