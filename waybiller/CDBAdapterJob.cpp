// A print job of the main program: its waybills stored as new, unprinted
// bills with their senders and receivers.
#include "CDBAdapter.h"

#include "WaybillMsgBox.h"
#include "WaybillFields.h"

#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <ScopedTransaction.h>

#include <json/json.h>

#include <vector>

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// An item as a record; false when it is no object or a known key holds
// anything but a string.
bool recordOf(const Json::Value& item, WaybillRecord& out)
{
    if (!item.isObject())
        return false;
    for (const WaybillFields::Field& k : WaybillFields::kFields) {
        const Json::Value& v = item[k.column];
        if (v.isNull())
            continue;
        if (!v.isString())
            return false;
        out.*(k.member) = QString::fromUtf8(v.asCString());
    }
    return true;
}

}  // namespace

int CDBAdapter::ParseJsonData2DB(const QString& text)
{
    // Parsed as UTF-8: the job keeps every character its sender wrote.
    const std::string doc = text.toStdString();
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (text.isEmpty() || !reader->parse(doc.data(), doc.data() + doc.size(), &root, &errors)) {
        log(QStringLiteral("CUtil::ParseJsonData: 数据格式不正确\r\n") + text.left(2048));
        return -1;
    }
    if (!root.isObject())
        return -1;
    const Json::Value& data = root["Jsondata"];
    if (!data.isObject())
        return -1;
    const Json::Value& items = data["Items"];
    if (items.isNull()) {
        ShowMsgBox(QStringLiteral("当前没有需要打印的快递单!"), 64, 0);
        log(text.left(2048));
        return -1;
    }
    if (!items.isArray())
        return -1;
    // The whole job is checked before anything is stored.
    std::vector<WaybillRecord> records;
    for (const Json::Value& item : items) {
        WaybillRecord r;
        if (!recordOf(item, r)) {
            log(QStringLiteral("ParseJsonData2DB异常：%1").arg(QStringLiteral("打印任务格式不正确")));
            return -1;
        }
        records.push_back(r);
    }
    QString defaultName;
    QString defaultCode;
    GetDefaultNoteType(defaultName, defaultCode);
    try {
        ScopedTransaction unit(m_db);
        for (WaybillRecord& r : records) {
            if (r.GdsCompany.isEmpty())
                r.GdsCompany = defaultName;
            if (InsertExpressBill(r) != 0)
                throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("InsertExpressBill"));
        }
        unit.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("ParseJsonData2DB异常：%1").arg(e.errorMessage()));
        return -1;
    }
}
