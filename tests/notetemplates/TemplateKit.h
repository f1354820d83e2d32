#pragma once
#include "CNote.h"
#include "CppSQLite3DB.h"
#include "NdfDocument.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What the shipped-template tests share: the files in the build's program
// folder, the print kind each one binds, the kinds' fields as the designer
// reads them, the designer's answer from the sample rows and the waybill
// program's sample values.
namespace TemplateKit {

// One shipped file: its path below the program folder and whose fields it
// binds (a NoteType name, or a courier of the waybill program).
struct Shipped {
    QString path;  // "BackupNoteFiles/SaleBill.ndf"
    QString kind;
    bool courier = false;
};

struct Field {
    QString name;  // "@金额"
    bool inEntry = false;
    bool money = false;
};

// The 23 waybill fields: key-word code and cited name, in seed order.
const QList<std::pair<QString, QString>>& WaybillCitations();
// The waybill store's 17 sample values by key-word code.
const QHash<QString, QString>& WaybillSamples();

QString ProgramFolder();
// Every .ndf file under the program's template folders, with its kind.
QList<Shipped> ShippedFiles(CppSQLite3DB& db);
// A kind's fields in FID order (NoteCitation through CSysBLL::AddKeyWords).
QList<Field> FieldsOf(CppSQLite3DB& db, const Shipped& file);
// Rows per page the host sets for a kind.
int RowsOf(const QString& kind);

// Every field a template asks for, in drawing order.
QStringList BoundFields(const NdfDocument& doc);

// The value the designer hands back for a field of the sample rows:
// CSysBLL::GetQueryData, the last row wins, numbers with two decimals.
QString DesignerAnswer(CppSQLite3DB& db, const QString& kind, const QString& field, long entry, bool* found);
// The sample values of a kind's fields: cited name -> value as printed.
QHash<QString, QString> SampleValues(CppSQLite3DB& db, const Shipped& file);

// Answers a control's GetData the way the designer (or, for a courier, the
// waybill program) does, and records the notices it raises.
class SampleHost : public QObject {
public:
    SampleHost(CNote& note, CppSQLite3DB& db, const Shipped& file);
    QStringList notices;
};

// A pattern finding a text in pdftotext's output: characters that the PDF's
// text layer may give as a radical of the same glyph match loosely.
QRegularExpression Loosely(const QString& text);

}  // namespace TemplateKit
