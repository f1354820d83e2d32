// JSON replies of any content, read the way callers read them.
#include "CUtil.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>

namespace {
void walk(const Json::Value& v, int depth)
{
    if (depth > 64)
        return;
    (void)CUtil::JsonText(v);
    if (v.isObject()) {
        for (const auto& name : v.getMemberNames())
            walk(v[name], depth + 1);
    } else if (v.isArray()) {
        for (Json::ArrayIndex i = 0; i < v.size(); ++i)
            walk(v[i], depth + 1);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    walk(CUtil::ParseJsonData(QString::fromUtf8(bytes)), 0);
    walk(CUtil::ParseJsonData(CUtil::AnsiToUnicode(bytes)), 0);
    return 0;
}
