// ndfgen: writes the shipped print templates into a program folder.
//   ndfgen <NoteType.tsv> <NoteCitation.tsv> <program folder>
// The templates come from the layout descriptions of NoteLayouts.cpp (the
// files of the pages' prints, PrintKinds.h) and the couriers of the waybill
// program (WaybillCouriers.h), and bind the fields of the schema's seed
// tables; a description that does not fit its kind or its paper stops the
// build. A file whose bytes are already right is left alone. NoteFiles,
// where saves put the working copies, is made empty.
#include "CitationTable.h"
#include "NdfSaver.h"
#include "NoteLayoutBuilder.h"
#include "NoteLayouts.h"
#include "WaybillCouriers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {

bool WriteIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    old.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

int Fail(const QString& why)
{
    std::fprintf(stderr, "ndfgen: %s\n", qPrintable(why));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return Fail(QStringLiteral("usage: ndfgen <NoteType.tsv> <NoteCitation.tsv> <program folder>"));
    CitationTable citations;
    QString why;
    if (!citations.load(args[1], args[2], &why))
        return Fail(why);
    const QDir folder(args[3]);
    int written = 0;
    for (const NoteLayout& layout : NoteLayouts::All()) {
        const auto doc = NoteLayoutBuilder::Build(layout, citations, &why);
        if (!doc)
            return Fail(why);
        if (!WriteIfChanged(folder.filePath(layout.path), NdfSaver::ToBytes(*doc)))
            return Fail(QStringLiteral("cannot write ") + folder.filePath(layout.path));
        ++written;
    }
    for (const WaybillCouriers::Courier& courier : WaybillCouriers::kAll) {
        const QString path = folder.filePath(QStringLiteral("BackupNoteFiles/") + QString::fromUtf8(courier.file));
        if (!WriteIfChanged(path, NdfSaver::ToBytes(NoteLayoutBuilder::BuildWaybill(QString::fromUtf8(courier.name)))))
            return Fail(QStringLiteral("cannot write ") + path);
        ++written;
    }
    if (!QDir().mkpath(folder.filePath(QStringLiteral("NoteFiles"))))
        return Fail(QStringLiteral("cannot make NoteFiles"));
    std::printf("ndfgen: %d templates in %s\n", written, qPrintable(folder.absolutePath()));
    return 0;
}
