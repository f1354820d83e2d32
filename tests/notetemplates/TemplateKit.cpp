/*
 * Finds the shipped templates, works out whose fields each one binds and supplies the sample
 * values to print them with. ShippedFiles() comes first: the kind and the courier flag it sets
 * decide which way FieldsOf(), SampleValues() and SampleHost go. A courier's names and values come
 * from the tables in WaybillNames, those of the other kinds from the database through CSysBLL.
 * SampleHost connects this to a live CNote by answering its GetData signal and collecting its
 * notices for the tests to compare.
 */
#include "TemplateKit.h"

#include "CSysBLL.h"
#include "PrintKinds.h"
#include "WaybillCouriers.h"
#include "WaybillNames.h"

#include <QDir>
#include <QDirIterator>

namespace TemplateKit {

const QList<std::pair<QString, QString>>& WaybillCitations()
{
    // Converted from UTF-8 once, on the first call. The list lives until the program ends, so
    // callers may keep the reference.
    static const QList<std::pair<QString, QString>> list = [] {
        QList<std::pair<QString, QString>> out;
        for (const WaybillNames::Citation& c : WaybillNames::kCitations)
            out.append({QString::fromUtf8(c.keyword), QString::fromUtf8(c.citation)});
        return out;
    }();
    return list;
}

const QHash<QString, QString>& WaybillSamples()
{
    // Keyed by the key-word code and not by the cited name; callers go through WaybillCitations()
    // to get from one to the other.
    static const QHash<QString, QString> values = [] {
        QHash<QString, QString> out;
        for (const auto& sample : WaybillNames::kSamples)
            out.insert(QString::fromUtf8(sample[0]), QString::fromUtf8(sample[1]));
        return out;
    }();
    return values;
}

// QV_PROGRAM_FOLDER has to be defined as a string literal when this is compiled.
QString ProgramFolder() { return QStringLiteral(QV_PROGRAM_FOLDER); }

namespace {

// Gives an empty string when no note type names the file, which the template tests report as a
// file of no print kind.
QString KindOfFile(CppSQLite3DB& db, const QString& fileName)
{
    CppSQLite3Query q =
        db.execQuery(QStringLiteral("select FNoteTypeName from NoteType where FNoteFileName = ?"), {fileName});
    return q.eof() ? QString() : q.fieldValue(0);
}

}  // namespace

QList<Shipped> ShippedFiles(CppSQLite3DB& db)
{
    QList<Shipped> files;
    const QDir root(ProgramFolder());
    for (const char* folder : {"BackupNoteFiles", "SamllNoteFiles", "ProdcodeNoteFiles"}) {
        // Looks only at files directly in the folder. The iterator promises no order, so the names
        // are sorted below to keep the list the same on every machine.
        QDirIterator it(root.filePath(QString::fromLatin1(folder)), {QStringLiteral("*.ndf")}, QDir::Files);
        QStringList names;
        while (it.hasNext())
            names << it.nextFileInfo().fileName();
        names.sort();
        for (const QString& name : names) {
            Shipped s{QString::fromLatin1(folder) + QLatin1Char('/') + name, {}, false};
            // A courier's file is known by its name alone and takes its kind from the courier
            // table, so it never reaches the NoteType lookup.
            for (const WaybillCouriers::Courier& courier : WaybillCouriers::kAll)
                if (QString::fromUtf8(courier.file) == name) {
                    s.kind = QString::fromUtf8(courier.name);
                    s.courier = true;
                }
            if (s.courier) {
                files << s;
                continue;
            }
            // Only the standard file name is looked up: \"SaleBillClo.ndf\" is searched as
            // \"SaleBill.ndf\", which gives the clothing layout the kind of the standard bill.
            QString standard = name;
            standard.replace(QStringLiteral("Clo.ndf"), QStringLiteral(".ndf"));
            // The journal's summary print runs under the item view's kind.
            const PrintKind& summary = PrintKinds::kJournalSummary;
            s.kind = name == summary.File() ? summary.Kind() : KindOfFile(db, standard);
            files << s;
        }
    }
    return files;
}

QList<Field> FieldsOf(CppSQLite3DB& db, const Shipped& file)
{
    QList<Field> fields;
    if (file.courier) {
        // Only the cited names matter here. No waybill field counts as a list field or as money.
        for (const auto& [code, name] : WaybillCitations())
            fields.append({name, false, false});
        return fields;
    }
    int count = 0;
    QString err;
    CSysBLL sys;
    for (CppSQLite3Query q = sys.AddKeyWords(db, file.kind, count, err); !q.eof(); q.nextRow())
        fields.append({q.fieldValue(QStringLiteral("FCitationName")), q.getIntField(QStringLiteral("FInEntry")) != 0,
                       q.getIntField(QStringLiteral("FIsMoney")) != 0});
    return fields;
}

int RowsOf(const QString& kind)
{
    // Everything but the two lists gets 18, including couriers and an empty kind.
    return kind == QStringLiteral("销售单列表") || kind == QStringLiteral("进货单列表") ? 30 : 18;
}

QStringList BoundFields(const NdfDocument& doc)
{
    QStringList fields;
    // Keeps repeats: a field bound by two objects appears twice. Columns are taken from any object
    // that has them, text fields only from field texts.
    for (const NdfObject& o : doc.objects) {
        if (o.type == Ndf::ObjectType::FieldText)
            fields << o.field;
        for (const NdfColumn& c : o.columns)
            fields << c.field;
    }
    return fields;
}

QString DesignerAnswer(CppSQLite3DB& db, const QString& kind, const QString& field, long entry, bool* found)
{
    // found tells a field without any row from one whose value is empty; the returned string alone
    // cannot show the difference.
    QString err;
    QString value;
    *found = false;
    CSysBLL sys;
    for (CppSQLite3Query q = sys.GetQueryData(db, kind, field, 1, entry, 1, err); !q.eof(); q.nextRow()) {
        *found = true;
        // The stored type decides the form: varchar passes unchanged, the three float types get
        // two decimals, so 12.5 becomes \"12.50\", and any other type empties the value while
        // found stays true.
        const QString type = q.fieldValue(QStringLiteral("KeyWordType"));
        const QString stored = q.fieldValue(QStringLiteral("KeyWordValue"));
        if (type == QLatin1String("varchar"))
            value = stored;
        else if (type == QLatin1String("varCountfloat") || type == QLatin1String("varPricefloat") ||
                 type == QLatin1String("varMoneyfloat"))
            value = QString::asprintf("%.02f", stored.toDouble());  // two decimals: the default settings
        else
            value.clear();
    }
    return value;
}

QHash<QString, QString> SampleValues(CppSQLite3DB& db, const Shipped& file)
{
    QHash<QString, QString> values;
    if (file.courier) {
        // Citations without a sample are left out, so a missing key means that there is nothing to
        // check for that field.
        for (const auto& [code, name] : WaybillCitations())
            if (WaybillSamples().contains(code))
                values.insert(name, WaybillSamples().value(code));
        return values;
    }
    for (const Field& f : FieldsOf(db, file)) {
        bool found = false;
        // -1 is the entry number with which fields outside the list ask.
        const QString value = DesignerAnswer(db, file.kind, f.name, -1, &found);
        if (found)
            values.insert(f.name, value);
    }
    return values;
}

SampleHost::SampleHost(CNote& note, CppSQLite3DB& db, const Shipped& file)
{
    // The file is copied into the handler, but the database is held by reference and has to
    // outlive this host. With this as the context, the connection ends when the host is destroyed.
    QObject::connect(&note, &CNote::GetData, this,
                     [this, &db, file](const QString& field, long, long entry, QString* value, long*) {
                         if (file.courier) {
                             // A cited name matches the field as it stands or with a leading \"@\"
                             // added to it, so the control may ask either way.
                             for (const auto& [code, name] : WaybillCitations())
                                 if ((name == field || name == QLatin1Char('@') + field) &&
                                     WaybillSamples().contains(code))
                                     *value = WaybillSamples().value(code);
                             return;
                         }
                         // Without an answer the value is left as the control passed it, not
                         // emptied.
                         bool found = false;
                         const QString answer = DesignerAnswer(db, file.kind, field, entry, &found);
                         if (found)
                             *value = answer;
                     });
    // Each notice is kept as its name, a space and the first argument: \"EndPrint 1\", or
    // \"PrePrint \" with the space at the end when the argument is empty.
    QObject::connect(&note, &CNote::NoteEvent, this,
                     [this](const QString& name, const QVariant& first, const QVariant&, QVariant*) {
                         if (name != QLatin1String("UndoRedoChange"))
                             notices << name + QLatin1Char(' ') + first.toString();
                     });
}

QRegularExpression Loosely(const QString& text)
{
    QString pattern;
    for (const QChar c : text) {
        // A character in this range may also match any one character from the radical blocks. All
        // others are escaped, so the point in \"12.50\" matches only a point. An empty text gives
        // a pattern that matches everywhere.
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            pattern += QStringLiteral("(?:%1|[\\x{2E80}-\\x{2FDF}])").arg(c);
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(pattern);
}

}  // namespace TemplateKit
