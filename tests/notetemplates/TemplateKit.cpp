#include "TemplateKit.h"

#include "CSysBLL.h"
#include "NoteLayouts.h"

#include <QDir>
#include <QDirIterator>

namespace TemplateKit {

const QList<std::pair<QString, QString>>& WaybillCitations()
{
    static const QList<std::pair<QString, QString>> list = {
        {"SellerName", "@寄件人姓名"},      {"SellerPhone", "@寄件人电话"},       {"SellerMobile", "@寄件人手机"},
        {"From", "@始发地"},                {"FromState", "@寄件人所在省份"},     {"FromCity", "@寄件人所在城市"},
        {"FromDistrict", "@寄件人所在地区"}, {"SellerAddr", "@寄件地址"},         {"SellerPostCode", "@寄件邮编"},
        {"SellerCompany", "@寄件人单位名称"}, {"SellerSign", "@寄件人签名"},      {"Note", "@备注"},
        {"Date", "@寄件日期"},              {"BuyerName", "@收件人姓名"},         {"BuyerPhone", "@收件人电话"},
        {"BuyerMobile", "@收件人手机"},     {"To", "@目的地"},                    {"ToState", "@收件人所在省份"},
        {"ToCity", "@收件人所在城市"},      {"ToDistrict", "@收件人所在地区"},    {"BuyerAddr", "@收件地址"},
        {"BuyerPostCode", "@收件邮编"},     {"BuyerCompany", "@收件人单位名称"},
    };
    return list;
}

const QHash<QString, QString>& WaybillSamples()
{
    static const QHash<QString, QString> values = {
        {"SellerName", "张三(打印测试数据)"},
        {"SellerPhone", "0000－00000000(打印测试数据)"},
        {"SellerMobile", "13000000001(打印测试数据)"},
        {"From", "广东省深圳市南山区(打印测试数据)"},
        {"SellerAddr", "科技路1号(打印测试数据)"},
        {"SellerPostCode", "518051(打印测试数据)"},
        {"SellerCompany", "XX科技股份有限公司(打印测试数据)"},
        {"SellerSign", "XX(打印测试数据)"},
        {"Note", "(打印测试数据)"},
        {"Date", "1970-01-01"},
        {"BuyerName", "李四(打印测试数据)"},
        {"BuyerPhone", "0000-00000000(打印测试数据)"},
        {"BuyerMobile", "13000000002(打印测试数据)"},
        {"To", "广东省深圳市南山区(打印测试数据)"},
        {"BuyerAddr", "科技路2号(打印测试数据)"},
        {"BuyerPostCode", "518057(打印测试数据)"},
        {"BuyerCompany", "XX集团有限公司(打印测试数据)"},
    };
    return values;
}

QString ProgramFolder() { return QStringLiteral(QV_PROGRAM_FOLDER); }

namespace {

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
        QDirIterator it(root.filePath(QString::fromLatin1(folder)), {QStringLiteral("*.ndf")}, QDir::Files);
        QStringList names;
        while (it.hasNext())
            names << it.nextFileInfo().fileName();
        names.sort();
        for (const QString& name : names) {
            Shipped s{QString::fromLatin1(folder) + QLatin1Char('/') + name, {}, false};
            for (const auto& [courier, file] : NoteLayouts::Couriers())
                if (file == name) {
                    s.kind = courier;
                    s.courier = true;
                }
            if (s.courier) {
                files << s;
                continue;
            }
            QString standard = name;
            standard.replace(QStringLiteral("Clo.ndf"), QStringLiteral(".ndf"));
            // The journal's summary print runs under the item view's kind.
            s.kind = name == QLatin1String("AccBill.ndf") ? QStringLiteral("资金流水") : KindOfFile(db, standard);
            files << s;
        }
    }
    return files;
}

QList<Field> FieldsOf(CppSQLite3DB& db, const Shipped& file)
{
    QList<Field> fields;
    if (file.courier) {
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
    return kind == QStringLiteral("销售单列表") || kind == QStringLiteral("进货单列表") ? 30 : 18;
}

QStringList BoundFields(const NdfDocument& doc)
{
    QStringList fields;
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
    QString err;
    QString value;
    *found = false;
    CSysBLL sys;
    for (CppSQLite3Query q = sys.GetQueryData(db, kind, field, 1, entry, 1, err); !q.eof(); q.nextRow()) {
        *found = true;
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
        for (const auto& [code, name] : WaybillCitations())
            if (WaybillSamples().contains(code))
                values.insert(name, WaybillSamples().value(code));
        return values;
    }
    for (const Field& f : FieldsOf(db, file)) {
        bool found = false;
        const QString value = DesignerAnswer(db, file.kind, f.name, -1, &found);
        if (found)
            values.insert(f.name, value);
    }
    return values;
}

SampleHost::SampleHost(CNote& note, CppSQLite3DB& db, const Shipped& file)
{
    QObject::connect(&note, &CNote::GetData, this,
                     [this, &db, file](const QString& field, long, long entry, QString* value, long*) {
                         if (file.courier) {
                             for (const auto& [code, name] : WaybillCitations())
                                 if ((name == field || name == QLatin1Char('@') + field) &&
                                     WaybillSamples().contains(code))
                                     *value = WaybillSamples().value(code);
                             return;
                         }
                         bool found = false;
                         const QString answer = DesignerAnswer(db, file.kind, field, entry, &found);
                         if (found)
                             *value = answer;
                     });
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
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            pattern += QStringLiteral("(?:%1|[\\x{2E80}-\\x{2FDF}])").arg(c);
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(pattern);
}

}  // namespace TemplateKit
