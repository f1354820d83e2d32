#pragma once
#include <QString>

// The words of the print template chooser page.
namespace PrintChooserTexts {

// The hint row above the chooser, in its five pieces (the second and the
// fourth heavy).
inline constexpr const char16_t* kHintPieces[] = {u"点击", u"图标", u"，可以设置每个功能的", u"打印模板",
                                                   u"，调整为最适合你的打印格式"};
inline constexpr int kHintCount = 5;
inline constexpr int kFirstHintId = 2211;

inline const QString kHeadlineNeverEdited =
    QStringLiteral("你对以下功能从未进行过打印模板设置，请点击图标进行打印模板设置！");
inline const QString kHeadlineEdited = QStringLiteral("你已经编辑过打印模板的功能，可以点击图标进行更改！");
inline const QString kCaptionSuffix = QStringLiteral("打印模板编辑");

// The name a kind is shown by: the customer and supplier lists are known
// by their pages' names.
[[nodiscard]] inline QString DisplayName(const QString& noteType)
{
    if (noteType == u"应收欠款")
        return QStringLiteral("客户与欠款");
    if (noteType == u"应付欠款")
        return QStringLiteral("供应商与欠款");
    return noteType;
}

}  // namespace PrintChooserTexts
