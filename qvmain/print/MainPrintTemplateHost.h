#pragma once
#include "PrintTemplateHost.h"

#include <functional>

class CQVMainServices;

// The print template dialog's host in the main program: the main window's
// program folder and clock, the process log, and the desktop's viewer
// (opener; tests put their own).
class MainPrintTemplateHost : public PrintTemplateHost {
public:
    explicit MainPrintTemplateHost(CQVMainServices& main);

    [[nodiscard]] QString ProgramFolder() const override;
    [[nodiscard]] QDateTime Now() const override;
    bool OpenDocument(const QString& path) override;
    void Log(const QString& line) override;

    std::function<bool(const QString& path)> opener;

private:
    CQVMainServices& m_main;
};
