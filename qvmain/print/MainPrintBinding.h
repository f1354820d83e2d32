#pragma once
#include "PrintBinding.h"

#include <CSysBLL.h>

class CQVMainServices;

// The main program's print data: the print kinds, key words, values and
// setups of data.db through the business library, the number formats and
// industry settings of the main window's snapshot.
class MainPrintBinding : public PrintBinding {
public:
    explicit MainPrintBinding(CQVMainServices& main);

    [[nodiscard]] QList<NoteKeyWord> KeyWords(const QString& kind, QString& errText) override;
    [[nodiscard]] QList<PrintValueRow> Values(const QString& kind, const QString& field, long note, long entry,
                                              int sample, QString& errText) override;
    [[nodiscard]] PrintNumberFormats Formats(const QString& kind, bool& moneyAsFour) override;
    [[nodiscard]] bool HasPrintSetup(const QString& kind) override;
    [[nodiscard]] std::optional<PrintSetupRecord> ReadPrintSetup(const QString& kind) override;
    int WritePrintSetup(const QString& kind, const PrintSetupRecord& record) override;
    void ClearPrintData() override;
    int MarkEdited(const QString& kind, int edited) override;
    void SetIndustryNote(const QString& kind, bool on) override;
    [[nodiscard]] QList<PrintTemplateChoice> TemplateMenu(const QString& kind, const QString& templateFile) override;

private:
    [[nodiscard]] bool IndustryLayoutsOn(const QString& kind) const;

    CQVMainServices& m_main;
    CSysBLL m_sys;
};
