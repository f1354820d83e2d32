#pragma once
#include <QString>

// Words of the price search page and its row editor.
namespace PriceSearchNames {
// The tab of the main window that holds the page.
inline const QString kTabTitle = QStringLiteral("报价");
// The header's search box shows this while it is empty.
inline const QString kCueText = QStringLiteral("搜价格(请输入货品关键字或拼音首字母)");
// Rights: edit a product; see purchase prices and costs.
inline const QString kRightEdit = QStringLiteral("1002");
inline const QString kRightInPrice = QStringLiteral("0100");
inline const QString kHiddenPrice = QStringLiteral("***");

inline const QString kSummary = QStringLiteral("共搜到 %1 条结果， 页数 %2 / %3");
inline const QString kNoResult1 = QStringLiteral("没有找到您要查询的 “%1” 的相关结果！");
inline const QString kNoResult2 = QStringLiteral("建议：1、请检查您录入的货品名称是否正确；");
inline const QString kNoResult3 = QStringLiteral("　　　2、请先把 “%1” 添加到货品资料。");

inline const QString kModify = QStringLiteral("修改");
inline const QString kModifyTip = QStringLiteral("修改我的货品资料");
inline const QString kNoEditRight = QStringLiteral("您没有货品资料的修改权限！");
inline const QString kChooseProduct = QStringLiteral("请选择要修改的货品");
inline const QString kRowGone = QStringLiteral("记录不存在，或已被删除！\n请重新搜索。");
inline const QString kPromptCaption = QStringLiteral("提示");

// The first-use hint over the table, and its key in QVMain.ini.
inline const QString kHintSection = QStringLiteral("SHOWTOOLTIP");
inline const QString kHintKey = QStringLiteral("首页双击修改");
inline const QString kHintLink = QStringLiteral("双击修改");
inline const QString kHintText = QStringLiteral("钧衡簿提示：\r\n\r\n      双击可修改！"
                                                "\r\n<b><a msg=\"双击修改\"> \r\n我知道了 </a></b>");

// The row editor.
inline const QString kSave = QStringLiteral("保存");
inline const QString kNameEmpty = QStringLiteral("品名规格不能为空，请确认！");
inline const QString kDuplicate = QStringLiteral("您保存的货品与以下货品重复，请确认！\r\n品名规格[%1]！");
inline const QString kExists = QStringLiteral("您保存的货品已经存在，请确认！\r\n");
inline const QString kExistsStopped = QStringLiteral("您保存的货品已经存在，但已经停用，是否立即启用？");
inline const QString kSaveFailed = QStringLiteral("保存货品失败，请确认！\r\n");
inline const QString kAppCaption = QStringLiteral("钧衡簿");
}  // namespace PriceSearchNames
