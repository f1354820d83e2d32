#pragma once
#include "CPrintTemplateDlg.h"
#include "MainPrintTemplateHost.h"
#include "NoteTestKit.h"
#include "PrintTestKit.h"
#include "RecordingExportUi.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The print template dialog on a shop of the test's own: the shipped
// templates copied into its program folder, a fixed clock (2013-01-02
// 03:04:05), one PDF printer or none, printer dialogs that answer at once,
// a save dialog that answers saveUi.path (cancelled unless a test sets it)
// and a viewer that only notes what it was given.
class TemplateDlgFixture : public PrintFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A dialog of that kind and mode, not opened yet.
    CPrintTemplateDlg& Make(const QString& kind, const QString& file, int mode, bool printer = true);
    // Copies a folder of the build's templates into the program folder.
    void CopyTemplates(const QString& folder);
    [[nodiscard]] QString Working(const QString& file) const;
    [[nodiscard]] QString Shipped(const QString& file) const;
    [[nodiscard]] QString PdfName(const QString& kind) const;
    [[nodiscard]] int PrintRows() const;
    [[nodiscard]] QStringList Texts() const;
    // Pushes one edit on the control's undo stack, as the editor does.
    void Edit();
    [[nodiscard]] static QByteArray Bytes(const QString& path);

    // What the printer dialogs were asked and the control's notices
    // ("PrePrint", "EndPrint <n>"), in order.
    QStringList actions;
    QStringList opened;
    bool openerResult = true;
    QTemporaryDir out;
    RecordingExportUi saveUi;
    NoteTestKit::RecordingDialogs* dialogs = nullptr;
    std::unique_ptr<MainPrintTemplateHost> tplHost;
    std::unique_ptr<CPrintTemplateDlg> dlg;
};
