#pragma once
#include "WaybillRecord.h"

#include <QString>

#include <array>

// The waybill program's files, INI keys and the fixed rows of its store
// (the couriers stand in WaybillCouriers.h).
namespace WaybillNames {

// The executable's name in the program folder, and the key (section of
// Registry.ini, default value "@") where its full path is registered for the
// main program to find it.
inline const QString kProgramFile = QStringLiteral("Waybiller");
inline const QString kAppPathsKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QVWaybiller.exe");
inline const QString kStoreFile = QStringLiteral("printdata.db");
inline const QString kAreaFile = QStringLiteral("area.db");
inline const QString kIni = QStringLiteral("WBLMain.ini");
inline const QString kSetting = QStringLiteral("Setting");
inline const QString kRecreateKey = QStringLiteral("RECREATE");
inline constexpr int kIniValueMaxChars = 260;
// Set from outside (the updater, an installation) to have the list act once.
inline const QString kAreaUpdateKey = QStringLiteral("AreaUpdate");
inline const QString kNoteTypeKey = QStringLiteral("NoteType");
inline constexpr int kIniFlagMaxChars = 256;
inline const QString kProvincesParent = QStringLiteral("1");
inline const QString kKeyWordType = QStringLiteral("varchar");
inline constexpr int kCitationCodes = 20;

// The 23 columns of an ExpressBill row (and keys of a print job's item),
// in the order of WaybillRecord.
struct BillField {
    const char* name;
    QString WaybillRecord::*field;
};
inline const std::array<BillField, 23> kBillFields = {{
    {"SellerName", &WaybillRecord::SellerName},       {"SellerPhone", &WaybillRecord::SellerPhone},
    {"SellerMobile", &WaybillRecord::SellerMobile},   {"FromState", &WaybillRecord::FromState},
    {"FromCity", &WaybillRecord::FromCity},           {"FromDistrict", &WaybillRecord::FromDistrict},
    {"SellerAddr", &WaybillRecord::SellerAddr},       {"SellerPostCode", &WaybillRecord::SellerPostCode},
    {"SellerCompany", &WaybillRecord::SellerCompany}, {"SellerSign", &WaybillRecord::SellerSign},
    {"BuyerName", &WaybillRecord::BuyerName},         {"BuyerPhone", &WaybillRecord::BuyerPhone},
    {"BuyerMobile", &WaybillRecord::BuyerMobile},     {"ToState", &WaybillRecord::ToState},
    {"ToCity", &WaybillRecord::ToCity},               {"ToDistrict", &WaybillRecord::ToDistrict},
    {"BuyerAddr", &WaybillRecord::BuyerAddr},         {"BuyerPostCode", &WaybillRecord::BuyerPostCode},
    {"BuyerCompany", &WaybillRecord::BuyerCompany},   {"GdsCompany", &WaybillRecord::GdsCompany},
    {"Note", &WaybillRecord::Note},                   {"DeliverDate", &WaybillRecord::DeliverDate},
    {"ExpressID", &WaybillRecord::ExpressID},
}};

// The fields a template cites, in the order the print data is written.
struct Citation {
    const char* keyword;
    const char* citation;
    QString WaybillRecord::*field;
};
inline const std::array<Citation, 23> kCitations = {{
    {"SellerName", "@寄件人姓名", &WaybillRecord::SellerName},
    {"SellerPhone", "@寄件人电话", &WaybillRecord::SellerPhone},
    {"SellerMobile", "@寄件人手机", &WaybillRecord::SellerMobile},
    {"From", "@始发地", &WaybillRecord::FromCity},
    {"FromState", "@寄件人所在省份", &WaybillRecord::FromState},
    {"FromCity", "@寄件人所在城市", &WaybillRecord::FromCity},
    {"FromDistrict", "@寄件人所在地区", &WaybillRecord::FromDistrict},
    {"SellerAddr", "@寄件地址", &WaybillRecord::SellerAddr},
    {"SellerPostCode", "@寄件邮编", &WaybillRecord::SellerPostCode},
    {"SellerCompany", "@寄件人单位名称", &WaybillRecord::SellerCompany},
    {"SellerSign", "@寄件人签名", &WaybillRecord::SellerSign},
    {"Note", "@备注", &WaybillRecord::Note},
    {"Date", "@寄件日期", &WaybillRecord::DeliverDate},
    {"BuyerName", "@收件人姓名", &WaybillRecord::BuyerName},
    {"BuyerPhone", "@收件人电话", &WaybillRecord::BuyerPhone},
    {"BuyerMobile", "@收件人手机", &WaybillRecord::BuyerMobile},
    {"To", "@目的地", &WaybillRecord::ToCity},
    {"ToState", "@收件人所在省份", &WaybillRecord::ToState},
    {"ToCity", "@收件人所在城市", &WaybillRecord::ToCity},
    {"ToDistrict", "@收件人所在地区", &WaybillRecord::ToDistrict},
    {"BuyerAddr", "@收件地址", &WaybillRecord::BuyerAddr},
    {"BuyerPostCode", "@收件邮编", &WaybillRecord::BuyerPostCode},
    {"BuyerCompany", "@收件人单位名称", &WaybillRecord::BuyerCompany},
}};

// The sample values of a template preview.
inline constexpr std::array<std::array<const char*, 2>, 17> kSamples = {{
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
}};

}  // namespace WaybillNames
