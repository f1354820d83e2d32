#pragma once
#include "PrintBinding.h"

#include <CSysBLL.h>

#include <QHash>
#include <QPair>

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
    void BeginRun(const QString& kind, int sample) override;
    void EndRun() override;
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

    // The rows of a run by cited name and entry; and, for a field asked
    // without an entry (the head, asked again on every page), every row a
    // query of that name finds, in the order they were written.
    struct RunRows {
        QString kind;
        int sample = 0;
        QHash<QPair<QString, long>, QList<PrintValueRow>> rows;
        QHash<QString, QList<PrintValueRow>> anyEntry;
    };
    // The rows a query would find, when the run's rows tell them for sure.
    [[nodiscard]] bool FromRun(const QString& kind, const QString& field, long entry, int sample,
                               QList<PrintValueRow>& out) const;

    CQVMainServices& m_main;
    std::optional<RunRows> m_run;
    CSysBLL m_sys;
};
