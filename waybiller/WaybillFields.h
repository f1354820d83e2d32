#pragma once
#include "WaybillRecord.h"

#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

// The fields of a waybill, one row each, in the order ExpressBill declares
// its columns (ID and IsPrint are the bill's own state, no field). The store's
// insert, update and row reader, the print job's keys, the templates'
// citations with their samples and the form all read this table.
//
// A new field: a member of WaybillRecord, a row here, and its column in the
// CREATE of CDBAdapter.cpp with the same declaration (tests/waybiller holds
// the two alike). An existing printdata.db gets the column when the store is
// prepared (CDBAdapter::CreatTable).
namespace WaybillFields {

// What the waybill form does with a field when it saves.
enum class OnForm {
    Shown,     // read from its control and made safe
    KeptSafe,  // no control: the stored value, made safe
    Kept,      // no control: the stored value as it is
};

struct Field {
    const char* column;       // column of ExpressBill, key of a print job's item
    const char* declaration;  // type and default, as the CREATE declares them
    QString WaybillRecord::*member;
    const char* keyword;  // what a template cites it by; nullptr: not cited
    const char* caption;  // the citation as the template designer lists it
    const char* sample;   // the value of a template preview; nullptr: none
    int citeAt;           // place among the citations (the designer's order)
    OnForm form;
};

// A place a template cites beside its parts (province, city, district):
// its print value is the city.
struct Place {
    const char* keyword;
    const char* caption;
    const char* sample;
    QString WaybillRecord::*member;
    int citeAt;
};

using R = WaybillRecord;
inline constexpr const char* kShort = "VARCHAR(30) DEFAULT ''";
inline constexpr const char* kLong = "VARCHAR(100) DEFAULT ''";
inline constexpr const char* kNamed = "VARCHAR(30) NOT NULL DEFAULT ''";

inline constexpr std::array<Field, 23> kFields = {{
    {"SellerName", kNamed, &R::SellerName, "SellerName", "@寄件人姓名", "张三(打印测试数据)", 0, OnForm::Shown},
    {"SellerPhone", kShort, &R::SellerPhone, "SellerPhone", "@寄件人电话", "0000－00000000(打印测试数据)", 1,
     OnForm::Shown},
    {"SellerMobile", kShort, &R::SellerMobile, "SellerMobile", "@寄件人手机", "13000000001(打印测试数据)", 2,
     OnForm::Shown},
    {"FromState", kShort, &R::FromState, "FromState", "@寄件人所在省份", nullptr, 4, OnForm::Shown},
    {"FromCity", kShort, &R::FromCity, "FromCity", "@寄件人所在城市", nullptr, 5, OnForm::Shown},
    {"FromDistrict", kShort, &R::FromDistrict, "FromDistrict", "@寄件人所在地区", nullptr, 6, OnForm::Shown},
    {"SellerAddr", kLong, &R::SellerAddr, "SellerAddr", "@寄件地址", "科技路1号(打印测试数据)", 7, OnForm::Shown},
    {"SellerPostCode", kShort, &R::SellerPostCode, "SellerPostCode", "@寄件邮编", "518051(打印测试数据)", 8,
     OnForm::Shown},
    {"SellerCompany", kLong, &R::SellerCompany, "SellerCompany", "@寄件人单位名称",
     "XX科技股份有限公司(打印测试数据)", 9, OnForm::Shown},
    {"SellerSign", kShort, &R::SellerSign, "SellerSign", "@寄件人签名", "XX(打印测试数据)", 10, OnForm::Kept},
    {"BuyerName", kNamed, &R::BuyerName, "BuyerName", "@收件人姓名", "李四(打印测试数据)", 13, OnForm::Shown},
    {"BuyerPhone", kShort, &R::BuyerPhone, "BuyerPhone", "@收件人电话", "0000-00000000(打印测试数据)", 14,
     OnForm::Shown},
    {"BuyerMobile", kShort, &R::BuyerMobile, "BuyerMobile", "@收件人手机", "13000000002(打印测试数据)", 15,
     OnForm::Shown},
    {"ToState", kShort, &R::ToState, "ToState", "@收件人所在省份", nullptr, 17, OnForm::Shown},
    {"ToCity", kShort, &R::ToCity, "ToCity", "@收件人所在城市", nullptr, 18, OnForm::Shown},
    {"ToDistrict", kShort, &R::ToDistrict, "ToDistrict", "@收件人所在地区", nullptr, 19, OnForm::Shown},
    {"BuyerAddr", kLong, &R::BuyerAddr, "BuyerAddr", "@收件地址", "科技路2号(打印测试数据)", 20, OnForm::Shown},
    {"BuyerPostCode", kShort, &R::BuyerPostCode, "BuyerPostCode", "@收件邮编", "518057(打印测试数据)", 21,
     OnForm::Shown},
    {"BuyerCompany", kLong, &R::BuyerCompany, "BuyerCompany", "@收件人单位名称", "XX集团有限公司(打印测试数据)",
     22, OnForm::Shown},
    {"GdsCompany", kShort, &R::GdsCompany, nullptr, nullptr, nullptr, -1, OnForm::Shown},
    {"DeliverDate", kShort, &R::DeliverDate, "Date", "@寄件日期", "1970-01-01", 12, OnForm::Kept},
    {"ExpressID", kShort, &R::ExpressID, nullptr, nullptr, nullptr, -1, OnForm::Shown},
    {"Note", "VARCHAR(300) DEFAULT ''", &R::Note, "Note", "@备注", "(打印测试数据)", 11, OnForm::KeptSafe},
}};

inline constexpr std::array<Place, 2> kPlaces = {{
    {"From", "@始发地", "广东省深圳市南山区(打印测试数据)", &R::FromCity, 3},
    {"To", "@目的地", "广东省深圳市南山区(打印测试数据)", &R::ToCity, 16},
}};

// The row of a column, nullptr when ExpressBill has no such field.
[[nodiscard]] constexpr const Field* Find(std::string_view column)
{
    for (const Field& f : kFields) {
        if (column == f.column)
            return &f;
    }
    return nullptr;
}

// ---- Read from the rows above ----

// A field as a template cites it.
struct Citation {
    const char* keyword;
    const char* citation;
    QString WaybillRecord::*field;
    const char* sample;
};

namespace detail {

constexpr std::size_t citedCount()
{
    std::size_t n = kPlaces.size();
    for (const Field& f : kFields)
        n += f.keyword ? 1 : 0;
    return n;
}

}  // namespace detail

// The citations in the designer's order: the key words of NoteCitation, the
// rows of a print run's data.
inline constexpr std::array<Citation, detail::citedCount()> kCitations = [] {
    std::array<Citation, detail::citedCount()> out{};
    std::array<bool, out.size()> taken{};
    const auto put = [&](int at, const Citation& c) {
        if (at < 0 || std::size_t(at) >= out.size() || taken[std::size_t(at)])
            throw "each citation needs a place of its own";
        taken[std::size_t(at)] = true;
        out[std::size_t(at)] = c;
    };
    for (const Field& f : kFields) {
        if (f.keyword)
            put(f.citeAt, {f.keyword, f.caption, f.member, f.sample});
    }
    for (const Place& p : kPlaces)
        put(p.citeAt, {p.keyword, p.caption, p.member, p.sample});
    return out;
}();

namespace detail {

constexpr std::size_t sampleCount()
{
    std::size_t n = 0;
    for (const Citation& c : kCitations)
        n += c.sample ? 1 : 0;
    return n;
}

constexpr bool membersDistinct()
{
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        for (std::size_t j = i + 1; j < kFields.size(); ++j) {
            if (kFields[i].member == kFields[j].member)
                return false;
        }
    }
    return true;
}

}  // namespace detail

// The sample rows of a template preview (key word, value), in citation order.
inline constexpr std::array<std::array<const char*, 2>, detail::sampleCount()> kSamples = [] {
    std::array<std::array<const char*, 2>, detail::sampleCount()> out{};
    std::size_t n = 0;
    for (const Citation& c : kCitations) {
        if (c.sample)
            out[n++] = {c.keyword, c.sample};
    }
    return out;
}();

// Every member of the record has its row, and only one.
static_assert(detail::membersDistinct());
static_assert(sizeof(WaybillRecord) == sizeof(void*) + kFields.size() * sizeof(QString),
              "a member of WaybillRecord has no row in kFields");

}  // namespace WaybillFields
