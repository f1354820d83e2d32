#pragma once
#include "CPrintNoteBinder.h"
#include "HeadlessMainServices.h"
#include "MainPrintBinding.h"
#include "MsgBoxRecorder.h"
#include "PrintDesignerHost.h"
#include "SchemaFixture.h"

#include <CNote.h>

#include <QStringList>
#include <functional>
#include <memory>

// The designer window as the print operations see it: its flags, and a
// line for every save, page setup and print it was asked for.
class FakeDesignerHost : public PrintDesignerHost {
public:
    bool modified = false;
    bool changed = false;
    bool directPrint = false;
    int saveResult = 1;
    QStringList calls;
    std::function<void()> onSave;

    [[nodiscard]] bool IsModified() const override { return modified; }
    void SetModified(bool on) override { modified = on; }
    [[nodiscard]] bool IsChanged() const override { return changed; }
    void SetChanged(bool on) override { changed = on; }
    int SaveTemplate() override
    {
        calls.append(QStringLiteral("SaveTemplate"));
        if (onSave)
            onSave();
        return saveResult;
    }
    void RunPageSetup() override { calls.append(QStringLiteral("RunPageSetup")); }
    [[nodiscard]] bool IsDirectPrint() const override { return directPrint; }
    void PrintAgain() override { calls.append(QStringLiteral("PrintAgain")); }
};

// A shop of the test's own with the main window's services, the real
// control and the designer's print operations on one print kind.
class PrintFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the binder for a kind (again).
    void Bind(const QString& kind);
    // A row of SysPrintData (or SysPrintTestData).
    void Put(const QString& kind, int entry, const QString& code, const QString& value, const QString& type,
             bool sample = false);
    void Setting(const QString& key, const QString& value);
    void Industry(const QString& industry);
    // Two journal records (rent paid, a sale's income from 老李) in March
    // 2024 written as the journal's summary print rows; their count.
    long PutJournalRows();
    // A sale to 老王 of 2 绿茶 at 8.25 and 3 牙刷 at 4 (28.50) on
    // 2024-03-05, written as its print rows; its code and its lines.
    QString PutSaleBillRows(long& lines);
    // The value the designer answers for a field, starting from "?".
    QString Answer(const QString& field, long entry, long note = 1);
    // The program folder of the build (shipped templates).
    static QString ShippedTemplate(const QString& file);

    MsgBoxRecorder boxes;
    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CNote> note;
    std::unique_ptr<MainPrintBinding> binding;
    FakeDesignerHost host;
    std::unique_ptr<CPrintNoteBinder> binder;
};

