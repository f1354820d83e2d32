/*
 * Extends the print fixture with a template dialog whose surroundings are recorded instead of
 * shown. SetUp copies the shipped templates into the test's folder, fixes the clock and catches
 * requests to open files. Make then builds a dialog and puts its own printer catalogue and dialog
 * runner into the note, so prints and previews go to PDF paths in a test folder. Print events and
 * dialog actions share one list, which lets tests check their order.
 */
#include "TemplateDlgKit.h"

#include <QDir>
#include <QFile>
#include <QUndoCommand>

void TemplateDlgFixture::SetUp()
{
    PrintFixture::SetUp();
    // The fixed time makes export names predictable: 2 January 2013, 03:04:05 becomes the
    // 20130102030405 that PdfName expects.
    main->SetClock([] { return QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5)); });
    CopyTemplates(QStringLiteral("BackupNoteFiles"));
    tplHost = std::make_unique<MainPrintTemplateHost>(*main);
    // Notes the path and opens nothing. openerResult is read at each call, so a test can change it
    // after SetUp.
    tplHost->opener = [this](const QString& path) {
        opened << path;
        return openerResult;
    };
}

void TemplateDlgFixture::TearDown()
{
    // The dialog was given the template host and the binding, so it goes before both; the base
    // then removes the binding and the services.
    dlg.reset();
    tplHost.reset();
    PrintFixture::TearDown();
}

CPrintTemplateDlg& TemplateDlgFixture::Make(const QString& kind, const QString& file, int mode, bool printer)
{
    // The earlier dialog is destroyed before its successor is built on the same binding and host.
    dlg.reset();
    dlg = std::make_unique<CPrintTemplateDlg>(*binding, *tplHost);
    dlg->m_strNoteTypeName = kind;
    dlg->m_strNoteFileName = file;
    dlg->m_strCaption = kind + QStringLiteral("打印");
    dlg->m_nOpenMode = mode;
    dlg->SetExportUi(saveUi);
    CNote& n = dlg->Note();
    if (printer)
        n.SetPrinterCatalogue(std::make_unique<NoteTestKit::PdfPrinterCatalogue>(out.filePath(QStringLiteral("printer.pdf"))));
    else
        n.SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
    auto d = std::make_unique<NoteTestKit::RecordingDialogs>(actions, out.filePath(QStringLiteral("preview.pdf")));
    // Borrowed: the note takes the runner over on the next line, so this pointer is good only
    // until the dialog is made again or torn down.
    dialogs = d.get();
    n.SetDialogRunner(std::move(d));
    // The dialog is the context object, so the connection ends with it. Only two events are kept,
    // EndPrint with its number, as in "EndPrint 1".
    QObject::connect(&n, &CNote::NoteEvent, dlg.get(),
                     [this](const QString& name, const QVariant& first, const QVariant&, QVariant*) {
                         if (name == QLatin1String("PrePrint"))
                             actions << name;
                         else if (name == QLatin1String("EndPrint"))
                             actions << name + QLatin1Char(' ') + QString::number(first.toInt());
                     });
    return *dlg;
}

void TemplateDlgFixture::CopyTemplates(const QString& folder)
{
    const QDir from(QStringLiteral(QV_PROGRAM_FOLDER) + QLatin1Char('/') + folder);
    // The parameter hides the member of the same name, hence this->folder. The directory has to
    // exist first, because QFile::copy does not create it.
    QDir().mkpath(this->folder.file(folder));
    for (const QString& name : from.entryList({QStringLiteral("*.ndf")}, QDir::Files))
        QFile::copy(from.filePath(name), this->folder.file(folder + QLatin1Char('/') + name));
}

QString TemplateDlgFixture::Working(const QString& file) const { return folder.file(QStringLiteral("NoteFiles/") + file); }

QString TemplateDlgFixture::Shipped(const QString& file) const
{
    return folder.file(QStringLiteral("BackupNoteFiles/") + file);
}

QString TemplateDlgFixture::PdfName(const QString& kind) const
{
    return folder.file(kind + QStringLiteral("20130102030405.pdf"));
}

// Counts the rows of all kinds, so zero means the print table is empty.
int TemplateDlgFixture::PrintRows() const { return main->m_db.execScalar(QStringLiteral("select count(*) from SysPrintData")); }

QStringList TemplateDlgFixture::Texts() const
{
    QStringList texts;
    for (const MsgBoxRequest& r : boxes.shown)
        texts << r.text;
    return texts;
}

// The bare command alters nothing in the document but leaves the undo stack no longer clean, which
// is enough to count as an edit. The stack owns the command.
void TemplateDlgFixture::Edit() { dlg->Note().undoStack().push(new QUndoCommand(QStringLiteral("edit"))); }

QByteArray TemplateDlgFixture::Bytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, just as an empty file does.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
