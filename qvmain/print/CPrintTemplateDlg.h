#pragma once
#include "PrintDesignerHost.h"
#include "PrintTemplateRequest.h"

#include <CCaptionlessDlg.h>

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class CNote;
class ExportUi;
class CSkinMenu;
class PrintDesignerToolbar;
class CPrintNoteBinder;
class CSkinBtn;
class PrintBinding;
class PrintTemplateHost;

// The one window through which the program prints, previews and exports
// its bills and reports to PDF and through which the user edits their print
// templates. The caller fills the public members, runs DoModal, and reads
// back the copies, the rows per page, the edited mark and the notes
// printed:
//
//   MainPrintBinding binding(main);
//   MainPrintTemplateHost host(main);
//   CPrintTemplateDlg dlg(binding, host);
//   dlg.m_strNoteTypeName = "销售单"; dlg.m_strNoteFileName = "SaleBill.ndf";
//   dlg.m_strCaption = "销售单打印"; dlg.m_nEntryCount = lines; dlg.m_nOpenMode = 2;
//   dlg.DoModal();
//
// The working copy of a template lies in NoteFiles, the shipped one in
// BackupNoteFiles; saving always writes the working copy.
class CPrintTemplateDlg : public CCaptionlessDlg, public PrintDesignerHost {
    Q_OBJECT
public:
    static constexpr int kIdCancel = 2;
    static constexpr int kCaptionHeight = 28;
    static constexpr int kToolbarHeight = 34;

    explicit CPrintTemplateDlg(PrintBinding& binding, PrintTemplateHost& host, QWidget* parent = nullptr);
    ~CPrintTemplateDlg() override;

    // Set by the caller.
    QString m_strNoteTypeName;
    QString m_strNoteFileName;
    QString m_strCaption;
    int m_nEntryCount = 2;
    int m_nCopies = 1;  // read back too
    int m_nOpenMode = 0;
    int m_bSampleData = 0;
    // Read back after the run.
    int m_nEntrysPerNote = 18;
    int m_bNoteEdited = 0;
    int m_nNotesPrinted = 0;  // as the last print or export reported

    // The members a page's request sets, and the answers it reads back
    // after the run (copies, edited mark); the notes printed.
    void SetRequest(const PrintTemplateRequest& request);
    int TakeResult(PrintTemplateRequest& request) const;

    // The opening, then the window's run unless the opening ended it;
    // always kIdCancel.
    int DoModal();
    // The opening steps and the open mode; false when they ended the
    // dialog (a mode that closes). Without a printer a preview still shows
    // the template's paper and a print saves a PDF (OnSaveAsPdf).
    bool OnInitDialog();
    // Every command by its id (buttons, menu entries, PDF export).
    void OnCommand(int id);
    // Saves the template into NoteFiles with its print setup and the
    // industry-note setting; the control's result, 0 on failure.
    int SaveNote();

    // The pop-up of a menu button (1579-1582, 2298) with its entries and
    // their enabled state as they stand now.
    [[nodiscard]] std::unique_ptr<CSkinMenu> MakeMenu(int buttonId) const;
    // Shows a menu below its button: the command chosen, 0 for none. Tests
    // answer it themselves.
    std::function<int(CSkinMenu& menu, const QPoint& at)> runMenu;
    // The picture file for "插入图片"; empty when none was chosen.
    std::function<QString()> choosePicture;
    // Where a print without a printer asks for the PDF's place (the
    // desktop's save dialog unless a page or a test gives its own).
    void SetExportUi(ExportUi& ui) { m_exportUi = &ui; }

    [[nodiscard]] CNote& Note() const { return *m_note; }
    [[nodiscard]] PrintDesignerToolbar& Toolbar() const { return *m_toolbar; }
    [[nodiscard]] bool IsOneSelected() const { return m_bOneSelected; }
    [[nodiscard]] bool IsSeveralSelected() const { return m_bSeveralSelected; }
    // Null before the opening.
    [[nodiscard]] CPrintNoteBinder* Binder() const { return m_binder.get(); }
    [[nodiscard]] const QString& CurrentPath() const { return m_strCurrentPath; }
    [[nodiscard]] bool IsEnded() const { return m_bEnded; }
    [[nodiscard]] bool IsSwitched() const { return m_bSwitched; }
    [[nodiscard]] bool IsIndustry() const { return m_bIndustry; }
    [[nodiscard]] bool HasPrinter() const { return m_bHasPrinter; }

    // PrintDesignerHost.
    [[nodiscard]] bool IsModified() const override { return m_bModified; }
    void SetModified(bool on) override { m_bModified = on; }
    [[nodiscard]] bool IsChanged() const override { return m_bChanged; }
    void SetChanged(bool on) override { m_bChanged = on; }
    int SaveTemplate() override { return SaveNote(); }
    void RunPageSetup() override;
    [[nodiscard]] bool IsDirectPrint() const override { return m_bDirectPrint; }
    void PrintAgain() override { m_bPrintAgain = true; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    [[nodiscard]] QString FolderPath(const QString& folder, const QString& file) const;
    // Finds the template (NoteFiles, then BackupNoteFiles); false when
    // neither holds it.
    bool FindTemplate();
    // Opens the current template in the control with the note and entry
    // counts; falls back to the shipped copy when the working copy does
    // not load.
    bool OpenTemplate();
    void RunOpenMode();
    // The printer and page setups need a printer: false (and the message)
    // when there is none.
    bool CheckPrinter();
    void OnSave();
    void OnPrint(long action);
    void OnPrinterSetup();
    void OnOtherSettings();
    void OnExportPdf();
    // A print without a printer: the bill saved as a PDF where the user
    // chooses, named after its kind and code; the notes in the file count
    // as printed, a cancelled save prints none.
    void OnSaveAsPdf();
    [[nodiscard]] QString SuggestedPdfPath() const;
    // Writes the PDF, says where it went and offers to open it; false (and
    // the message) when it could not be written.
    bool WritePdf(const QString& path);
    void OnChooseTemplate(int id, bool clearIndustry);
    void OnClose();
    void OnMenuButton(int id);
    void OnEditCommand(int id);
    void OnInsertPicture();
    void OnSelectChanged(short selected, short lines, short tables, short texts, short rectangles, short pictures);
    void SavePrintSetup();
    void EndDialog();
    void LayoutControls();

    PrintBinding& m_binding;
    PrintTemplateHost& m_host;
    ExportUi* m_exportUi;
    CNote* m_note = nullptr;
    CSkinBtn* m_close = nullptr;
    CSkinBtn* m_hiddenClose = nullptr;
    PrintDesignerToolbar* m_toolbar = nullptr;
    std::unique_ptr<CPrintNoteBinder> m_binder;
    QString m_strCurrentPath;
    bool m_bModified = false;
    bool m_bChanged = false;
    bool m_bSwitched = false;
    bool m_bIndustry = false;
    bool m_bDirectPrint = false;
    bool m_bPrintAgain = false;
    bool m_bHasPrinter = true;
    bool m_bEnded = false;
    bool m_bOneSelected = false;
    bool m_bSeveralSelected = false;
};
