#pragma once

// The twelve impressions of the exit survey: the keyword the survey sends
// (each but the last with its own ";"), the width of its tag button in
// pixels and its row. The tag pictures "Skin2/dialog/survey/N_M.jpg" show
// the keyword without the ";".
namespace SurveyImpressions {

struct Impression {
    const char* keyword;
    int width;
    int row;
};

inline constexpr int kCount = 12;
inline constexpr int kTagHeight = 22;

inline constexpr Impression kImpressions[kCount] = {
    {"简单容易上手;", 106, 1},     {"工具丰富;", 83, 1},         {"适合个体工商户;", 120, 2},
    {"永久免费好实惠;", 116, 2},   {"界面美观;", 81, 3},         {"功能全面;", 77, 3},
    {"不符合我的行业特性;", 141, 3}, {"担心会不会收费;", 116, 4}, {"担心数据会不安全;", 132, 4},
    {"功能不够用;", 91, 5},        {"不会用;", 76, 5},           {"使用起来太复杂", 122, 5},
};

}  // namespace SurveyImpressions
