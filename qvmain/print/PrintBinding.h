#pragma once
#include <NoteKeyWord.h>

#include <QList>
#include <QString>
#include <optional>

// One stored value of a print field: its text and its kind ("varchar",
// "varCountfloat", "varPricefloat", "varMoneyfloat").
struct PrintValueRow {
    QString value;
    QString type;
};

// The print setup of one print kind as its row keeps it.
struct PrintSetupRecord {
    QString setup;        // the printer setup bytes, "|"-joined
    int rowsPerPage = 0;  // FEntrysPerNote
    int left = 0;
    int top = 0;
    QString other;        // OtherPrintSet
};

// The number formats ("%.02f" style) a print answers numbers with.
struct PrintNumberFormats {
    QString count = QStringLiteral("%.02f");
    QString price = QStringLiteral("%.02f");
    QString money = QStringLiteral("%.02f");
};

// One entry of the choose-template menu: the command, its text, the folder
// and file of the alternative layout and what to say when it is missing.
struct PrintTemplateChoice {
    int command = 0;
    QString text;
    QString folder;
    QString file;
    QString missingText;
    bool industry = false;  // the industry layout (sets the industry flag)
    // The print kind the layout belongs to when it is another kind's (the
    // waybill program's couriers); empty for a layout of the same kind.
    QString kind;
};

// Where the print designer gets everything about its data: the fields of a
// kind, their values, the stored print setup, the edited mark and the
// settings it writes back. The main program answers from its database; the
// waybill program from its own store.
class PrintBinding {
public:
    virtual ~PrintBinding() = default;

    // The fields offered to the kind's templates; errText says why none came.
    [[nodiscard]] virtual QList<NoteKeyWord> KeyWords(const QString& kind, QString& errText) = 0;
    // The stored values of a field (asked by name or "@" + name) of one list
    // entry, or of every entry when entry is below 0; errText on failure.
    [[nodiscard]] virtual QList<PrintValueRow> Values(const QString& kind, const QString& field, long note,
                                                      long entry, int sample, QString& errText) = 0;
    // A print run starts or ends: a binding may hold the kind's rows for the
    // run, as long as every answer stays the one a single query gives.
    virtual void BeginRun(const QString& /*kind*/, int /*sample*/) {}
    virtual void EndRun() {}
    // The formats of the kind's numbers; moneyAsFour when money prints
    // with four decimals (the clothing layouts).
    [[nodiscard]] virtual PrintNumberFormats Formats(const QString& kind, bool& moneyAsFour) = 0;

    [[nodiscard]] virtual bool HasPrintSetup(const QString& kind) = 0;
    // Empty when the kind has no row.
    [[nodiscard]] virtual std::optional<PrintSetupRecord> ReadPrintSetup(const QString& kind) = 0;
    // The number of rows written (0 for a kind without a row).
    virtual int WritePrintSetup(const QString& kind, const PrintSetupRecord& record) = 0;

    // Drops the values of every print.
    virtual void ClearPrintData() = 0;
    // Marks the kind's template as edited by the user.
    virtual int MarkEdited(const QString& kind, int edited) = 0;
    // Remembers whether the kind prints with its industry layout.
    virtual void SetIndustryNote(const QString& kind, bool on) = 0;
    // The alternative layouts offered for the kind's template file.
    [[nodiscard]] virtual QList<PrintTemplateChoice> TemplateMenu(const QString& kind,
                                                                  const QString& templateFile) = 0;
};
