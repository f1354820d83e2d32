#pragma once
#include <array>

// The couriers the waybill program ships, one table for all who need them:
// the store seeds them into NoteType of printdata.db (CDBAdapter::SeedCouriers)
// and the build writes a template for each (tools/ndfgen). Plain data without
// Qt, so the build tool reads it without the waybill store.
namespace WaybillCouriers {

struct Courier {
    const char* code;  // FCode
    const char* name;  // FNoteTypeName, also the template's title
    const char* file;  // FNoteFileName, shipped under BackupNoteFiles
    const char* smallIcon;
    const char* bigIcon;
};

inline constexpr std::array<Courier, 11> kAll = {{
    {"001", "EMS", "EMSBill.ndf", "F1030_S.bmp", "F1030_B.bmp"},
    {"002", "联邦快递", "LBBill.ndf", "F1040_S.bmp", "F1040_B.bmp"},
    {"003", "申通E物流", "STBill.ndf", "F2010_S.bmp", "F2010_B.bmp"},
    {"004", "汇通快运", "HTBill.ndf", "F2010_S.bmp", "F2010_B.bmp"},
    {"005", "圆通速递", "YTBill.ndf", "F2020_S.bmp", "F2020_B.bmp"},
    {"006", "中通速递", "ZTBill.ndf", "F2020_S.bmp", "F2020_B.bmp"},
    {"007", "顺丰速运", "SFBill.ndf", "F2020_S.bmp", "F2020_B.bmp"},
    {"008", "韵达快运", "YDBill.ndf", "F2020_S.bmp", "F2020_B.bmp"},
    {"009", "天天快递", "TTBill.ndf", "F2020_S.bmp", "F2020_B.bmp"},
    {"010", "宅急送", "ZJSBill.ndf", "F2020_S.bmp", "F2020_B.bmp"},
    {"011", "华强物流", "HQWLBill.ndf", "F2020_S.bmp", "F2020_B.bmp"},
}};

}  // namespace WaybillCouriers
