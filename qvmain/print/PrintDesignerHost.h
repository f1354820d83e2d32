#pragma once

// What the print operations need of the designer window that hosts the
// control: its two change flags, its template save, its page setup and its
// print command.
class PrintDesignerHost {
public:
    virtual ~PrintDesignerHost() = default;
    [[nodiscard]] virtual bool IsModified() const = 0;
    virtual void SetModified(bool on) = 0;
    [[nodiscard]] virtual bool IsChanged() const = 0;
    virtual void SetChanged(bool on) = 0;
    // Saves the template and its print setup; 0 on failure.
    virtual int SaveTemplate() = 0;
    // The control's page setup, then the print setup saved.
    virtual void RunPageSetup() = 0;
    // True while the window prints straight away (open mode 2).
    [[nodiscard]] virtual bool IsDirectPrint() const = 0;
    // Starts the print again; called from inside a run, so it must queue.
    virtual void PrintAgain() = 0;
};
