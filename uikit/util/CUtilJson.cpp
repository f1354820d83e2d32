// CUtil: JSON replies of the web services, with their errors in the log.
#include "CUtil.h"

#include <CSuperLog.h>
#include <GbkCodec.h>

#include <json/reader.h>

#include <QStringList>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {
// A reply can be long and may carry tickets; the log keeps its head.
constexpr int kLoggedReplyChars = 200;

void log(const QString& text)
{
    CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true);
}

// Offset of a "Line l, Column c" position, counted as the reader counts
// lines ("\r\n", "\r" and "\n" each end one).
qsizetype offsetOf(const std::string& doc, int line, int column)
{
    qsizetype lineStart = 0;
    int current = 1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(doc.size()) && current < line; ++i) {
        if (doc[i] == '\r') {
            if (i + 1 < static_cast<qsizetype>(doc.size()) && doc[i + 1] == '\n')
                ++i;
            lineStart = i + 1;
            ++current;
        } else if (doc[i] == '\n') {
            lineStart = i + 1;
            ++current;
        }
    }
    return qBound<qsizetype>(0, lineStart + column - 1, static_cast<qsizetype>(doc.size()));
}

// The extra position of each error, from the reader's formatted report
// (the structured errors leave it out); -1 where an error has none.
std::vector<qsizetype> extraOffsets(const Json::Reader& reader, const std::string& doc)
{
    std::vector<qsizetype> extras;
    const QStringList lines = QString::fromStdString(reader.getFormattedErrorMessages()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("* ")))
            extras.push_back(-1);
        int l = 0, c = 0;
        if (!extras.empty() && line.startsWith(QLatin1String("See ")) &&
            std::sscanf(line.toLatin1().constData(), "See Line %d, Column %d", &l, &c) == 2)
            extras.back() = offsetOf(doc, l, c);
    }
    return extras;
}

void logErrors(const Json::Reader& reader, const std::string& doc)
{
    const auto errors = reader.getStructuredErrors();
    const auto extras = extraOffsets(reader, doc);
    for (std::size_t i = 0; i < errors.size(); ++i) {
        QString extra;
        if (i < extras.size() && extras[i] >= 0)
            extra = GbkCodec::toUnicode(QByteArray::fromStdString(doc.substr(static_cast<std::size_t>(extras[i]))))
                        .left(kLoggedReplyChars);
        log(QStringLiteral("JSON ERROR BEGIN-----------------------"));
        log(QStringLiteral("message:") + QString::fromStdString(errors[i].message));
        log(QStringLiteral("extra:") + extra);
        log(QStringLiteral("JSON ERROR END-----------------------"));
    }
}
}  // namespace

Json::Value CUtil::ParseJsonData(const QString& text)
{
    if (text.isEmpty())
        return Json::Value();
    try {
        const QByteArray bytes = UnicodeToAnsi(text);
        const std::string doc(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        Json::Reader reader{Json::Features()};
        Json::Value root;
        if (!reader.parse(doc.data(), doc.data() + doc.size(), root, false)) {
            logErrors(reader, doc);
            log(QStringLiteral("CUtil::ParseJsonData: 数据格式不正确\r\n") + text.left(kLoggedReplyChars));
        }
        return root;
    } catch (const std::exception&) {
        log(QStringLiteral("CUtil::ParseJsonData: 解析JSon数据异常"));
        return Json::Value();
    }
}

QString CUtil::JsonText(const Json::Value& value)
{
    if (value.isString()) {
        const char* begin = nullptr;
        const char* end = nullptr;
        value.getString(&begin, &end);
        return GbkCodec::toUnicode(QByteArray(begin, static_cast<qsizetype>(end - begin)));
    }
    if (value.isNumeric() || value.isBool())
        return QString::fromStdString(value.asString());
    return {};
}
