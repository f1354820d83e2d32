#pragma once
#include "MoneyFormat.h"
#include "NdfDocument.h"
#include "NoteDataSource.h"
#include "NoteEvents.h"
#include "NoteJob.h"
#include "NoteKeyWord.h"
#include "NoteOverrides.h"

#include <QByteArray>
#include <QList>
#include <QUndoStack>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class NoteEditor;
class NotePageView;
class PrintDialogRunner;
class PrinterCatalogue;
class QPrinter;
class QDialog;
class QListWidget;
class QScrollArea;

// The print-designer control as both programs drive it: a template (.ndf)
// shown as a page, printed, previewed and exported to PDF one note per
// copy, asking the host for every field through GetData. Names and values
// are those the hosts already speak.
class CNote : public QWidget, private NoteDataSource, private NoteEvents {
    Q_OBJECT
public:
    explicit CNote(QWidget* parent = nullptr);
    ~CNote() override;

    // Test seams: where printers come from and who runs the dialogs.
    void SetPrinterCatalogue(std::unique_ptr<PrinterCatalogue> catalogue);
    void SetDialogRunner(std::unique_ptr<PrintDialogRunner> runner);

    // Properties.
    void SetAction(long action);
    void SetKeyWords(const QVariant& keyWords);
    void SetDrawTool(long tool);
    [[nodiscard]] long GetDrawTool() const { return m_drawTool; }
    void SetNoteCount(long count);
    void SetEntrysPerNote(short rows);
    [[nodiscard]] short GetPrintLeft() const { return short(m_job.printLeftMm); }
    void SetPrintLeft(short mm) { m_job.printLeftMm = mm; }
    [[nodiscard]] short GetPrintTop() const { return short(m_job.printTopMm); }
    void SetPrintTop(short mm) { m_job.printTopMm = mm; }
    [[nodiscard]] QByteArray GetPrintSetup() const { return m_printSetup; }
    void SetPrintSetup(const QByteArray& bytes) { m_printSetup = bytes; }
    [[nodiscard]] QString GetPrinterName() const;
    [[nodiscard]] long GetOrientation() const { return long(m_doc.page.orientation); }
    void SetOrientation(long orientation);
    void SetSkipBlankRows(bool skip) { m_job.skipBlankRows = skip; }

    // Methods.
    short OpenFile(const QString& path);
    bool SaveFile(const QString& path);
    void CloseFile();
    bool ExportPdf(const QString& path);
    bool SetMoneyFormat(const QString& pattern);
    void EntryCount(long note, long count);
    void AlignObjects(long mode);
    void SameSize(long mode);
    void ShowDialog(long which);
    bool InsertPicture(const QString& path);
    void SelectObjects(const QString& property, const QVariant& value);
    void ObjectProperty(const QString& property, const QVariant& value);

    // Editing: every change is one step of the undo stack.
    void SetSelection(const QList<int>& indexes);
    // Replaces the objects and the selection as one step named what.
    void EditObjects(const QString& what, const QList<NdfObject>& objects, const QList<int>& selection);
    // Replaces the whole template (page, header and footer, overprint,
    // objects) as one step.
    void EditDocument(const QString& what, const NdfDocument& after, const QList<int>& selection);
    // Runs the editing dialogs (ShowDialog); tests answer them themselves.
    void SetEditDialogRunner(std::function<bool(QDialog&)> run) { m_runDialog = std::move(run); }
    // The new object is selected; its index.
    int AddObject(const NdfObject& object);
    void MoveSelection(int dx, int dy);
    void DeleteSelection();
    // A field of the key words dropped on the paper: a list field on a
    // table adds a column to it, any other makes a field text there.
    // False for a name that is not a key word.
    bool DropField(const QString& name, const QPoint& at);
    // The mime type the field palette drags.
    static constexpr const char* kFieldMime = "application/x-qvnote-field";
    [[nodiscard]] QWidget* fieldPalette() const;
    // The topmost object under a point of the paper (0.1 mm); -1 for none.
    [[nodiscard]] int ObjectAt(const QPoint& at) const;
    // The page on screen in percent of its size (Ctrl and the wheel step
    // it by 10).
    static constexpr int kMinZoom = 25;
    static constexpr int kMaxZoom = 400;
    void SetZoom(int percent);
    // Drawn, moved and resized edges snap to a grid of that pitch (0.1 mm);
    // 0, the default, places them where the mouse is.
    void SetGridSnap(int tenths) { m_gridSnap = qMax(0, tenths); }
    [[nodiscard]] int GridSnap() const { return m_gridSnap; }
    [[nodiscard]] int Zoom() const { return m_zoom; }
    // The page as the editor shows it (mouse and keys go there).
    [[nodiscard]] QWidget* pageView() const;

    // For the host's tests and tools.
    [[nodiscard]] const NdfDocument& document() const { return m_doc; }
    [[nodiscard]] const QList<NoteKeyWord>& keyWords() const { return m_keyWords; }
    [[nodiscard]] const QList<int>& selection() const { return m_selection; }
    [[nodiscard]] QUndoStack& undoStack() { return m_undo; }
    [[nodiscard]] const NoteJob& job() const { return m_job; }
    [[nodiscard]] const NoteOverrides& overrides() const { return m_overrides; }
    // Draws a page of the current job as the printer would (note from 1).
    void RenderPage(QPainter& painter, int note, int page);

signals:
    // value comes in holding the placeholder and goes back as printed; type
    // is left to the host.
    void GetData(const QString& field, long note, long entry, QString* value, long* type);
    void NoteEvent(const QString& name, const QVariant& first, const QVariant& second, QVariant* result);
    void SelectChanged(short selected, short lines, short tables, short texts, short rectangles, short pictures);

private:
    void getData(const QString& field, int note, int entry, QString& value) override;
    void prePrint() override;
    bool printInitError(int code) override;
    void endPrint(int notesPrinted) override;

    void print();
    // Draws the job onto a printer: the preview's pages as they are; a
    // printer that writes its own file gets the file's text layer repaired;
    // the system's queue gets the job as a repaired file. The notes drawn.
    int printOn(QPrinter& printer);
    void preview();
    void runSetupDialog(bool pageSetup);
    // A printer set up from the stored setup and the template's page.
    [[nodiscard]] std::unique_ptr<QPrinter> preparePrinter(const QString& name) const;
    void paintDesign(QPainter& painter);
    void documentChanged();
    void emitSelection();

    NdfDocument m_doc;
    bool m_hasDocument = false;
    NoteJob m_job;
    NoteOverrides m_overrides;
    MoneyFormat m_money;
    QByteArray m_printSetup = QByteArray(1, '\0');
    QList<NoteKeyWord> m_keyWords;
    QList<int> m_selection;
    long m_drawTool = 0;
    int m_zoom = 100;
    int m_gridSnap = 0;
    QUndoStack m_undo;
    std::unique_ptr<PrinterCatalogue> m_catalogue;
    std::unique_ptr<PrintDialogRunner> m_dialogs;
    QScrollArea* m_scroll = nullptr;
    NotePageView* m_view = nullptr;
    NoteEditor* m_editor = nullptr;
    QListWidget* m_palette = nullptr;
    std::function<bool(QDialog&)> m_runDialog;
};
