#pragma once
#include <PrintBinding.h>
#include <PrintTemplateHost.h>

class CDBAdapter;

// The print designer's data in the waybill program: the courier's fields,
// values and print setup from printdata.db. Waybill fields are all text, so
// every value is handed on as it is stored.
class WaybillPrintBinding : public PrintBinding {
public:
    static constexpr int kFirstCourierCommand = 1240;

    explicit WaybillPrintBinding(CDBAdapter& store) : m_store(store) {}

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
    CDBAdapter& m_store;
};

// The designer's host in the waybill program: its own folder and the log.
class WaybillTemplateHost : public PrintTemplateHost {
public:
    [[nodiscard]] QString ProgramFolder() const override;
    [[nodiscard]] QDateTime Now() const override;
    bool OpenDocument(const QString& path) override;
    void Log(const QString& line) override;
};
