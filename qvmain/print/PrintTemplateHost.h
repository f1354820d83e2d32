#pragma once
#include <QDateTime>
#include <QString>

// What the print template dialog needs of the program that runs it beyond
// the print data: where the program folder lies, the time of a PDF export's
// name, the desktop's viewer and the log. The main program answers over
// its main window; the waybill program over its own.
class PrintTemplateHost {
public:
    virtual ~PrintTemplateHost() = default;
    // Ends in "/".
    [[nodiscard]] virtual QString ProgramFolder() const = 0;
    [[nodiscard]] virtual QDateTime Now() const = 0;
    // Hands a file to the desktop's viewer; false when none took it.
    virtual bool OpenDocument(const QString& path) = 0;
    virtual void Log(const QString& line) = 0;
};
