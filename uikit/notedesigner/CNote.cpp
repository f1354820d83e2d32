/*
 * Holds one template and connects three paths around it: editing, drawing and printing. The
 * editing methods change a copy of the template and hand it to EditDocument, which pushes an undo
 * step whose callback installs the new state; opening and closing a file replace the template
 * directly and drop the undo history. Printing, preview and export run an engine that calls back
 * into this object for field values and events, which leave as signals to the host. The selection
 * and the print overrides refer to objects by index, so they have to be reset or checked whenever
 * the object list is replaced.
 */
#include "CNote.h"

#include "NdfLoader.h"
#include "NoteArrange.h"
#include "NoteEditDialogs.h"
#include "NoteEditor.h"
#include "NoteObjectsEdit.h"
#include "NdfSaver.h"
#include "NoteLog.h"
#include "NotePageView.h"
#include "NotePrintEngine.h"
#include "NoteRenderer.h"
#include "PdfTextLayer.h"
#include "PrintSetupData.h"
#include "StandardPrintDialogs.h"
#include "SystemPrinterCatalogue.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QHBoxLayout>
#include <QListWidget>

namespace {

// The key words as a list to drag fields from; list fields are marked.
class FieldPalette : public QListWidget {
public:
    explicit FieldPalette(QWidget* parent) : QListWidget(parent)
    {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
        setFixedWidth(140);
    }

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        // Carries the name from UserRole, not the label, because the label of a list field has a
        // suffix that DropField would not find among the key words. The caller takes ownership of
        // the mime data.
        auto* mime = new QMimeData;
        if (!items.isEmpty())
            mime->setData(QLatin1String(CNote::kFieldMime), items.first()->data(Qt::UserRole).toString().toUtf8());
        return mime;
    }
    [[nodiscard]] QStringList mimeTypes() const override { return {QLatin1String(CNote::kFieldMime)}; }
};

}  // namespace

CNote::CNote(QWidget* parent)
    : QWidget(parent),
      m_catalogue(std::make_unique<SystemPrinterCatalogue>()),
      m_dialogs(std::make_unique<StandardPrintDialogs>()),
      m_runDialog([](QDialog& dlg) { return dlg.exec() == QDialog::Accepted; })
{
    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the view in setWidget. The view paints through this
    // callback, so m_doc and m_zoom are read at paint time and need no copy in the view.
    m_view = new NotePageView([this](QPainter& p) { paintDesign(p); });
    m_scroll->setWidget(m_view);
    m_editor = new NoteEditor(*this, m_view);
    m_palette = new FieldPalette(this);
    m_palette->hide();  // until the host gives its key words
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_palette);
    layout->addWidget(m_scroll, 1);
    // The index moves on a push, an undo, a redo and the clearing of a filled stack, so the host
    // gets this event for each of them. The result is not read.
    connect(&m_undo, &QUndoStack::indexChanged, this, [this](int index) {
        QVariant result;
        emit NoteEvent(QStringLiteral("UndoRedoChange"), QVariant::fromValue<long>(index), QVariant(), &result);
    });
    // Sizes the page for the empty template; m_view must exist by now.
    documentChanged();
}

// Defined here because the header only forward-declares the catalogue and the dialog runner, and
// their unique_ptr members need the complete types to delete them.
CNote::~CNote() = default;

void CNote::SetPrinterCatalogue(std::unique_ptr<PrinterCatalogue> catalogue) { m_catalogue = std::move(catalogue); }
void CNote::SetDialogRunner(std::unique_ptr<PrintDialogRunner> runner) { m_dialogs = std::move(runner); }

void CNote::SetAction(long action)
{
    switch (Ndf::Action(action)) {
    case Ndf::Action::PrinterSetup:
        return runSetupDialog(false);
    case Ndf::Action::Print:
        return print();
    case Ndf::Action::Preview:
        return preview();
    case Ndf::Action::PageSetup:
        return runSetupDialog(true);
    }
    NoteLog::Write(QStringLiteral("CNote: unknown action %1").arg(action));
}

void CNote::SetKeyWords(const QVariant& keyWords)
{
    // Each row is a list that starts with the name, followed by two flags. Cells past the end of a
    // row read as empty values, so a row with just a name gets both flags false; an empty row is
    // skipped.
    m_keyWords.clear();
    for (const QVariant& row : keyWords.toList()) {
        const QVariantList cells = row.toList();
        if (cells.isEmpty())
            continue;
        m_keyWords.append({cells.value(0).toString(), cells.value(1).toInt() != 0, cells.value(2).toBool()});
    }
    m_palette->clear();
    for (const NoteKeyWord& w : m_keyWords) {
        auto* item = new QListWidgetItem(w.inEntry ? w.name + QStringLiteral("（列表）") : w.name, m_palette);
        item->setData(Qt::UserRole, w.name);
    }
    m_palette->setVisible(!m_keyWords.isEmpty());
}

void CNote::SetDrawTool(long tool) { m_drawTool = (tool >= 1 && tool <= 3) ? tool : 0; }

void CNote::AlignObjects(long mode)
{
    // Works on a copy so that EditObjects can compare it with m_doc and push a step for a real
    // change. Changing m_doc in place would leave the undo step without its old state.
    QList<NdfObject> objects = m_doc.objects;
    NoteArrange::Align(objects, m_selection, mode);
    EditObjects(QStringLiteral("align"), objects, m_selection);
}

void CNote::SameSize(long mode)
{
    QList<NdfObject> objects = m_doc.objects;
    NoteArrange::SameSize(objects, m_selection, mode);
    EditObjects(QStringLiteral("same size"), objects, m_selection);
}

void CNote::ShowDialog(long which)
{
    if (!m_hasDocument)
        return;
    // The dialogs read m_doc and Apply writes into this copy, so a cancelled dialog leaves the
    // template as it was. The changes go through EditDocument because the header, footer and
    // overprint lie outside the object list, and EditObjects does not compare every property of an
    // object.
    NdfDocument after = m_doc;
    switch (which) {
    case 0: {
        NoteHeaderFooterDlg dlg(m_doc.headerFooter, this);
        if (!m_runDialog(dlg))
            return;
        dlg.Apply(after.headerFooter);
        return EditDocument(QStringLiteral("header and footer"), after, m_selection);
    }
    case 1: {
        if (m_selection.size() != 1)
            return;  // the properties are those of one object
        const int index = m_selection.first();
        NoteObjectDlg dlg(m_doc.objects[index], m_keyWords, this);
        if (!m_runDialog(dlg))
            return;
        dlg.Apply(after.objects[index]);
        return EditDocument(QStringLiteral("properties"), after, m_selection);
    }
    case 2: {
        NoteOverprintDlg dlg(m_doc.overprint, m_doc.page, this);
        if (!m_runDialog(dlg))
            return;
        dlg.Apply(after.overprint);
        return EditDocument(QStringLiteral("overprint"), after, m_selection);
    }
    default:
        NoteLog::Write(QStringLiteral("ShowDialog: unknown dialog %1").arg(which));
    }
}

bool CNote::InsertPicture(const QString& path)
{
    if (!m_hasDocument)
        return false;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scaling while reading avoids holding an oversized image in memory. The limit is a square, so
    // a picture that the auto transform turns by 90 degrees still fits. If the format cannot tell
    // its size beforehand, the picture is read unscaled.
    if (size.isValid() && (size.width() > Ndf::kMaxPicturePixels || size.height() > Ndf::kMaxPicturePixels))
        reader.setScaledSize(size.scaled(Ndf::kMaxPicturePixels, Ndf::kMaxPicturePixels, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        NoteLog::Write(QStringLiteral("InsertPicture %1: %2").arg(path, reader.errorString()));
        return false;
    }
    NdfObject o;
    o.type = Ndf::ObjectType::Picture;
    // The buffer writes straight into o.picture, so the template keeps the picture as PNG bytes
    // whatever the format of the source file.
    QBuffer png(&o.picture);
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    // Shown at its size on a 96 dpi screen, in the paper's top left corner.
    o.geometry = QRect(m_doc.page.left, m_doc.page.top, qMax(1, image.width() * 254 / 96),
                       qMax(1, image.height() * 254 / 96));
    AddObject(o);
    return true;
}

void CNote::SetSelection(const QList<int>& indexes)
{
    // Drops indexes out of range and duplicates but keeps the given order. MoveSelection,
    // emitSelection and ShowDialog index m_doc.objects with the selection unchecked and rely on
    // this.
    m_selection.clear();
    for (int i : indexes)
        if (i >= 0 && i < m_doc.objects.size() && !m_selection.contains(i))
            m_selection.append(i);
    emitSelection();
    m_view->update();
}

void CNote::EditObjects(const QString& what, const QList<NdfObject>& objects, const QList<int>& selection)
{
    if (!m_hasDocument)
        return;
    // Compares the geometry, type, text and number of columns of each object. When they match, the
    // method returns without a step and the given selection is not applied either.
    bool same = objects.size() == m_doc.objects.size();
    for (qsizetype i = 0; same && i < objects.size(); ++i)
        same = objects[i].geometry == m_doc.objects[i].geometry && objects[i].type == m_doc.objects[i].type &&
               objects[i].text == m_doc.objects[i].text && objects[i].columns.size() == m_doc.objects[i].columns.size();
    if (same)
        return;  // nothing changed: no step
    NdfDocument after = m_doc;
    after.objects = objects;
    EditDocument(what, after, selection);
}

void CNote::EditDocument(const QString& what, const NdfDocument& after, const QList<int>& selection)
{
    if (!m_hasDocument)
        return;
    // The command gets both states, each with its selection, so that undo restores what was
    // selected too. QUndoStack::push runs the command's redo at once, so no separate call applies
    // the edit.
    m_undo.push(new NoteObjectsEdit(what, m_doc, m_selection, after, selection,
                                    [this](const NdfDocument& doc, const QList<int>& selected) {
                                        m_doc = doc;
                                        // Overrides are stored by object index and could hit a
                                        // different object once the list has changed.
                                        m_overrides.clear();
                                        documentChanged();
                                        // Comes after m_doc is replaced, because SetSelection
                                        // checks the indexes against the new objects.
                                        SetSelection(selected);
                                    }));
}

int CNote::AddObject(const NdfObject& object)
{
    QList<NdfObject> objects = m_doc.objects;
    // Appended last, the new object is the topmost one, as ObjectAt searches from the end.
    objects.append(object);
    const int index = int(objects.size() - 1);
    EditObjects(QStringLiteral("add"), objects, {index});
    return index;
}

void CNote::MoveSelection(int dx, int dy)
{
    // A move by 0, 0 leaves every geometry equal, so EditObjects makes no step of it.
    QList<NdfObject> objects = m_doc.objects;
    for (int i : m_selection)
        objects[i].geometry.translate(dx, dy);
    EditObjects(QStringLiteral("move"), objects, m_selection);
}

void CNote::DeleteSelection()
{
    if (m_selection.isEmpty())
        return;
    // Collects the objects that stay. The new selection is empty because later indexes shift: with
    // 1 deleted out of 0 to 3, the former object 2 becomes 1.
    QList<NdfObject> objects;
    for (qsizetype i = 0; i < m_doc.objects.size(); ++i)
        if (!m_selection.contains(int(i)))
            objects.append(m_doc.objects[i]);
    EditObjects(QStringLiteral("delete"), objects, {});
}

bool CNote::DropField(const QString& name, const QPoint& at)
{
    const auto word = std::find_if(m_keyWords.cbegin(), m_keyWords.cend(),
                                   [&name](const NoteKeyWord& w) { return w.name == name; });
    if (word == m_keyWords.cend() || !m_hasDocument)
        return false;
    // The leading @ is dropped from the caption alone: "@Total" is captioned "Total" while the
    // field keeps its full name for GetData.
    const QString caption = name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
    const QString format = word->money ? QStringLiteral("money") : QString();
    if (word->inEntry) {
        // Goes from the end so that the topmost of overlapping tables gets the column. A list
        // field dropped outside every table falls through and becomes a field text.
        for (qsizetype i = m_doc.objects.size() - 1; i >= 0; --i) {
            if (m_doc.objects[i].type != Ndf::ObjectType::Table || !m_doc.objects[i].geometry.contains(at))
                continue;
            QList<NdfObject> objects = m_doc.objects;
            NdfObject& table = objects[i];
            NdfColumn column;
            column.field = name;
            column.caption = caption;
            column.format = format;
            table.columns.append(column);
            // The table grows by the width of the new column, which makes room for it without
            // narrowing the others.
            table.geometry.setWidth(table.geometry.width() + column.width);
            EditObjects(QStringLiteral("add column"), objects, {int(i)});
            return true;
        }
    }
    NdfObject o;
    o.type = Ndf::ObjectType::FieldText;
    o.field = name;
    o.format = format;
    // Coordinates are in 0.1 mm, so the new field is 60 mm wide and 6 mm high, with its top left
    // corner at the drop point.
    o.geometry = QRect(at, QSize(600, 60));
    AddObject(o);
    return true;
}

QWidget* CNote::fieldPalette() const { return m_palette; }

int CNote::ObjectAt(const QPoint& at) const
{
    // Thin lines are hit within 1 mm.
    for (qsizetype i = m_doc.objects.size() - 1; i >= 0; --i)
        if (m_doc.objects[i].geometry.normalized().adjusted(-10, -10, 10, 10).contains(at))
            return int(i);
    return -1;
}

QWidget* CNote::pageView() const { return m_view; }

// Bounded before the cast, since a long can hold more than an int on 64-bit Linux.
void CNote::SetNoteCount(long count) { m_job.noteCount = int(qBound(0L, count, 100000L)); }

void CNote::SetEntrysPerNote(short rows)
{
    m_job.entrysPerNote = rows < 0 ? 0 : rows;
    m_view->update();
}

void CNote::EntryCount(long note, long count) { m_job.setEntryCount(int(note), int(qBound(0L, count, 10000000L))); }

bool CNote::SetMoneyFormat(const QString& pattern) { return m_money.setPattern(pattern); }

void CNote::SetOrientation(long orientation)
{
    // Accepts 1 and 2 and ignores other values, so the enum cast below gets no other number.
    if (orientation != 1 && orientation != 2)
        return;
    m_doc.page.orientation = Ndf::Orientation(orientation);
    documentChanged();
}

QString CNote::GetPrinterName() const
{
    const QStringList names = m_catalogue->names();
    if (names.isEmpty())
        return QString();
    // The stored setup wins while its printer is still in the catalogue; next comes the system's
    // default, then the first name. Without printers the name is empty.
    if (const auto setup = PrintSetupData::Decode(m_printSetup); setup && names.contains(setup->printer))
        return setup->printer;
    const QString fallback = m_catalogue->defaultName();
    return names.contains(fallback) ? fallback : names.first();
}

short CNote::OpenFile(const QString& path)
{
    QString why;
    auto doc = NdfLoader::FromFile(path, &why);
    // On failure nothing has been touched yet, so the template that was open stays open with its
    // undo history.
    if (!doc) {
        NoteLog::Write(QStringLiteral("OpenFile %1: %2").arg(path, why));
        return 0;
    }
    m_doc = std::move(*doc);
    m_hasDocument = true;
    m_selection.clear();
    m_overrides.clear();
    // The steps hold states of the previous template, and an undo would bring it back under the
    // new one.
    m_undo.clear();
    documentChanged();
    return Ndf::kOpened;
}

bool CNote::SaveFile(const QString& path)
{
    QString why;
    if (!m_hasDocument || !NdfSaver::ToFile(m_doc, path, &why)) {
        NoteLog::Write(QStringLiteral("SaveFile %1: %2").arg(path, m_hasDocument ? why : QStringLiteral("no template")));
        return false;
    }
    // Marks the current index as the saved state; undoing back to it later makes the stack clean
    // again.
    m_undo.setClean();
    return true;
}

void CNote::CloseFile()
{
    m_doc = NdfDocument();
    m_hasDocument = false;
    m_selection.clear();
    m_overrides.clear();
    m_undo.clear();
    documentChanged();
}

void CNote::SelectObjects(const QString& property, const QVariant& value)
{
    // Replaces the old selection. A property other than Type or Layer, compared without regard to
    // case, matches nothing and leaves the selection empty.
    m_selection.clear();
    const long wanted = value.toLongLong();
    const bool byType = property.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0;
    const bool byLayer = property.compare(QLatin1String("Layer"), Qt::CaseInsensitive) == 0;
    for (qsizetype i = 0; i < m_doc.objects.size(); ++i) {
        const NdfObject& o = m_doc.objects[i];
        if ((byType && long(o.type) == wanted) || (byLayer && o.layer == wanted))
            m_selection.append(int(i));
    }
    emitSelection();
}

void CNote::emitSelection()
{
    // The slots follow the parameters of SelectChanged: the total, lines, tables, texts,
    // rectangles, pictures. Fixed and field texts share one slot, so one of each gives 2 texts.
    short counts[6] = {short(m_selection.size()), 0, 0, 0, 0, 0};
    for (int i : m_selection)
        switch (m_doc.objects[i].type) {
        case Ndf::ObjectType::Line: ++counts[1]; break;
        case Ndf::ObjectType::Table: ++counts[2]; break;
        case Ndf::ObjectType::FixedText:
        case Ndf::ObjectType::FieldText: ++counts[3]; break;
        case Ndf::ObjectType::Rectangle: ++counts[4]; break;
        case Ndf::ObjectType::Picture: ++counts[5]; break;
        }
    emit SelectChanged(counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
}

void CNote::ObjectProperty(const QString& property, const QVariant& value)
{
    // Acts on the current selection, so the host calls SelectObjects first. The values go into
    // m_overrides and not into the template: SaveFile does not write them, and the next edit, open
    // or close clears them. The loop stops at the first refusal.
    for (int i : m_selection)
        if (!m_overrides.set(i, property, value)) {
            NoteLog::Write(QStringLiteral("ObjectProperty: %1 is not a print property").arg(property));
            return;
        }
}

void CNote::getData(const QString& field, int note, int entry, QString& value)
{
    long type = 0;
    // The host answers through the pointers while emit runs, so its slot has to be connected
    // directly; a queued one would come too late and find them dangling.
    emit GetData(field, note, entry, &value, &type);
}

void CNote::prePrint()
{
    QVariant result;
    emit NoteEvent(QStringLiteral("PrePrint"), QVariant(), QVariant(), &result);
}

bool CNote::printInitError(int code)
{
    QVariant result;
    emit NoteEvent(QStringLiteral("PrintInitError"), QVariant::fromValue<long>(code), QVariant(), &result);
    // True only if the host sets the result to 1; an unanswered event leaves an invalid QVariant,
    // which reads as 0.
    return result.toInt() == 1;
}

void CNote::endPrint(int notesPrinted)
{
    QVariant result;
    emit NoteEvent(QStringLiteral("EndPrint"), QVariant::fromValue<long>(notesPrinted), QVariant(), &result);
}

std::unique_ptr<QPrinter> CNote::preparePrinter(const QString& name) const
{
    auto printer = m_catalogue->open(name);
    if (!printer)
        return nullptr;
    // The stored setup is applied first so that the settings below, which must hold for every job,
    // override its margins, orientation and copy count.
    if (const auto setup = PrintSetupData::Decode(m_printSetup))
        setup->applyTo(*printer);
    else
        printer->setPageLayout(NotePrintEngine::PageLayoutOf(m_doc.page));
    // Objects are placed on the paper: the origin is its corner, and the
    // template's own orientation (the host sets it) wins.
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer->setPageOrientation(m_doc.page.orientation == Ndf::Orientation::Landscape ? QPageLayout::Landscape
                                                                                     : QPageLayout::Portrait);
    printer->setCopyCount(1);  // one note per copy
    return printer;
}

void CNote::print()
{
    const QString name = GetPrinterName();
    auto printer = preparePrinter(name);
    // The host hears EndPrint on this path too, with 0 notes, so it can rely on the event after a
    // print that never started.
    if (!printer) {
        NoteLog::Write(QStringLiteral("Print: no printer"));
        endPrint(0);
        return;
    }
    endPrint(printOn(*printer));
}

int CNote::printOn(QPrinter& printer)
{
    // This object is passed twice, once as the source of the field values and once as the receiver
    // of the events.
    NotePrintEngine engine(m_doc, m_job, m_overrides, m_money, *this, *this);
    if (printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Picture)
        return engine.run(printer);  // the preview's pages: no file
    // The file's text layer is named from the texts drawn.
    PdfTextLayer::DrawnText drawn;
    const QString own = printer.outputFileName();
    if (!own.isEmpty()) {
        const int notes = engine.run(printer, &drawn);
        if (notes > 0)
            PdfTextLayer::RepairFile(own, drawn);
        return notes;
    }
    // The system's queue would take the file Qt writes as it is: the job
    // is written into a file of its own, repaired and then handed over.
    QTemporaryDir spool;
    // The folder is deleted when this method returns, so submit has to be done with the file by
    // then.
    if (!spool.isValid()) {
        NoteLog::Write(QStringLiteral("Print: no spool folder"));
        return 0;
    }
    // Not ".pdf": the printer stays the system's printer.
    const QString file = spool.filePath(QStringLiteral("job.prn"));
    printer.setOutputFileName(file);
    int notes = engine.run(printer, &drawn);
    // Cleared before the job is submitted, so that the printer stands for its queue again and not
    // for the spool file.
    printer.setOutputFileName(QString());
    // The short circuit keeps a file whose repair failed out of the queue. Either failure sets the
    // count to 0, so the host is not told of notes that did not reach the printer.
    if (notes > 0 && !(PdfTextLayer::RepairFile(file, drawn) && m_catalogue->submit(printer, file))) {
        NoteLog::Write(QStringLiteral("Print: the job did not reach %1").arg(printer.printerName()));
        notes = 0;
    }
    return notes;
}

void CNote::preview()
{
    auto printer = preparePrinter(GetPrinterName());
    if (!printer) {
        // The preview needs no printer: it draws the template's paper, in
        // its size and orientation, on a PDF writer (which the preview's
        // own print command then saves as a file).
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageLayout(NotePrintEngine::PageLayoutOf(m_doc.page));
        printer->setFullPage(true);
    }
    // The dialog borrows the printer, which is destroyed when this method returns, so the runner
    // must not keep it longer than the call.
    m_dialogs->preview(*printer, this, [this](QPrinter* target) {
        printOn(*target);
        endPrint(0);  // shown, not printed
    });
}

void CNote::runSetupDialog(bool pageSetup)
{
    const QString name = GetPrinterName();
    auto printer = preparePrinter(name);
    if (!printer) {
        NoteLog::Write(QStringLiteral("PrintSetup: no printer"));
        return;
    }
    const bool accepted = pageSetup ? m_dialogs->pageSetup(*printer, this) : m_dialogs->choosePrinter(*printer, this);
    if (!accepted)
        return;
    PrintSetupData chosen = PrintSetupData::FromPrinter(*printer);
    if (chosen.printer.isEmpty())
        chosen.printer = name;  // a file-backed printer has no system name
    m_printSetup = chosen.encode();
    // Written into the template because preparePrinter lets the template's orientation win;
    // otherwise the choice would be lost on the next print.
    SetOrientation(chosen.orientation);
}

bool CNote::ExportPdf(const QString& path)
{
    int notes = 0;
    QSaveFile file(path);
    // Opened before anything is drawn, so a path that cannot be written fails without asking the
    // host for any data.
    if (!file.open(QIODevice::WriteOnly)) {
        NoteLog::Write(QStringLiteral("ExportPdf %1: %2").arg(path, file.errorString()));
        endPrint(0);
        return false;
    }
    // The PDF is built in memory because the repair needs the finished bytes together with the
    // drawn texts.
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    PdfTextLayer::DrawnText drawn;
    {
        // The inner scope destroys the writer, and with it the engine that uses it, before the
        // bytes are read below.
        QPdfWriter writer(&written);
        writer.setCreator(QStringLiteral("钧衡簿"));
        writer.setResolution(600);
        writer.setPageLayout(NotePrintEngine::PageLayoutOf(m_doc.page));
        NotePrintEngine engine(m_doc, m_job, m_overrides, m_money, *this, *this);
        notes = engine.run(writer, &drawn);
    }
    const QByteArray pdf = notes > 0 ? PdfTextLayer::Repaired(written.data(), drawn) : QByteArray();
    if (notes == 0) {
        // QSaveFile replaces the target at commit, so a cancelled or failed export leaves an
        // existing file at that path as it was.
        file.cancelWriting();
    } else if (file.write(pdf) != pdf.size() || !file.commit()) {
        NoteLog::Write(QStringLiteral("ExportPdf %1: %2").arg(path, file.errorString()));
        notes = 0;
    }
    endPrint(notes);
    return notes > 0;
}

void CNote::RenderPage(QPainter& painter, int note, int page)
{
    const NoteRenderer renderer(m_doc, m_job, m_overrides, m_money, *this);
    renderer.drawPage(painter, note, page);
}

void CNote::paintDesign(QPainter& painter)
{
    if (!m_hasDocument)
        return;
    const NoteRenderer renderer(m_doc, m_job, m_overrides, m_money, *this, NoteRenderer::Mode::Design);
    // Set before both drawing calls so that the page and the editor's overlay share one scale; the
    // overlay comes last to lie on top.
    painter.scale(m_zoom / 100.0, m_zoom / 100.0);
    renderer.drawPage(painter, 1, 1);
    m_editor->paintOverlay(painter);
}

void CNote::documentChanged()
{
    // Uses the same factor as paintDesign, so the widget and its drawing stay the same size: at 50
    // % a width of 2100 becomes 1050.
    m_view->setPaper(m_doc.page.printedWidth() * m_zoom / 100, m_doc.page.printedHeight() * m_zoom / 100);
}

void CNote::SetZoom(int percent)
{
    // Out of range values are clamped, not refused: 10 becomes 25 and 500 becomes 400.
    m_zoom = qBound(kMinZoom, percent, kMaxZoom);
    documentChanged();
}
