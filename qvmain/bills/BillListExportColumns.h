#pragma once
#include <QString>
#include <QStringList>

// The columns of a bill list's export of its item lines, each defined once:
// the field of the item query, its caption and its number format. The
// export's fields, captions and formats are all read from the one table,
// so a column added or moved keeps its caption and format beside it.
namespace BillListExportColumns {

// How the workbook writes a column: text, or a number in the decimals the
// shop sets for it. Rate: the discount rate, always two decimals.
enum class Format { Text, Count, Price, Money, Rate };

// When a column is exported.
enum class When { Always, ProductCodes, Clothing };

struct Column {
    const char* field;
    const char* caption;  // UTF-8; nullptr: the list's partner caption
    Format format = Format::Text;
    When when = When::Always;
};

// In the export's order; the clothing lines add colour, style and size
// before the numbers.
inline constexpr Column kColumns[] = {
    {"BillDate", "单据日期"},
    {"BillCode", "单据编号"},
    {"CompanyName", nullptr},
    {"ProductCode", "货品代码", Format::Text, When::ProductCodes},
    {"ProductName", "品名规格"},
    {"ColorName", "颜色", Format::Text, When::Clothing},
    {"StyleName", "款式", Format::Text, When::Clothing},
    {"SizeName", "尺码", Format::Text, When::Clothing},
    {"UnitName", "单位"},
    {"ItemCount", "数量", Format::Count},
    {"Price", "单价", Format::Price},
    {"Amount", "金额", Format::Money},
    {"DiscountRate", "折扣率(%)", Format::Rate},
    {"DiscountAmount", "折后金额", Format::Money},
    {"Remark", "备注"},
    {"BillRemark", "说明"},
};

// What an export writes: the settings that pick its columns and formats.
struct Options {
    bool withCode = false;
    bool clothing = false;
    QString partnerCaption;
    int countDecimals = 0;
    int priceDecimals = 2;
    int moneyDecimals = 2;
};

// The export's fields, captions and number formats (-1 a text column),
// each a comma-separated list in column order.
struct Lists {
    QString fields;
    QString captions;
    QString formats;
};

[[nodiscard]] inline bool Exported(const Column& column, const Options& o)
{
    switch (column.when) {
    case When::Always: return true;
    case When::ProductCodes: return o.withCode;
    case When::Clothing: return o.clothing;
    }
    return false;
}

[[nodiscard]] inline int DecimalsOf(Format format, const Options& o)
{
    switch (format) {
    case Format::Text: return -1;
    case Format::Count: return o.countDecimals;
    case Format::Price: return o.priceDecimals;
    // The clothing lines' amounts keep four decimals whatever the money setting.
    case Format::Money: return o.clothing ? 4 : o.moneyDecimals;
    case Format::Rate: return 2;
    }
    return -1;
}

[[nodiscard]] inline Lists ListsOf(const Options& o)
{
    QStringList fields;
    QStringList captions;
    QStringList formats;
    for (const Column& column : kColumns) {
        if (!Exported(column, o))
            continue;
        fields << QString::fromLatin1(column.field);
        captions << (column.caption ? QString::fromUtf8(column.caption) : o.partnerCaption);
        formats << QString::number(DecimalsOf(column.format, o));
    }
    return {fields.join(u','), captions.join(u','), formats.join(u',')};
}

}  // namespace BillListExportColumns
