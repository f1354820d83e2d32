/*
 * Gathers the titles, column words, export names, chart captions and the one ini setting of the
 * fund statistics report, as constants with no logic of their own.
 */
#pragma once
#include <QString>

// Words, files and settings of the fund statistics report page.
namespace AccReportNames {
inline const QString kTitle = QStringLiteral("资金统计报告");
inline const QString kDetailTitle = QStringLiteral("资金统计报告明细");
inline const QString kAllKinds = QStringLiteral("全部");
inline const QString kAllItems = QStringLiteral("全部项目");
inline const QString kIncome = QStringLiteral("收入");
inline const QString kExpense = QStringLiteral("支出");
inline const QString kTotal = QStringLiteral("合计");
inline const QString kSubtotal = QStringLiteral("小计");
inline const QString kNoRow = QStringLiteral("请选择一条有效数据！");
inline constexpr int kNoRowTipMs = 2000;

// QVMain.ini: "1" groups the detail under header rows (never written here).
inline const QString kIniName = QStringLiteral("QVMain.ini");
inline const QString kGroupSection = QStringLiteral("QUERYALLACC");
// Section and key are looked up together in kIniName; renaming either one here drops the setting
// users already have in their file.
inline const QString kGroupKey = QStringLiteral("SHOWACCGROUPDATA");

inline const QString kExportSummary = QStringLiteral("收支统计表");
// %1 is a QString::arg placeholder and has to be filled before the text is used as a name.
inline const QString kExportDetail = QStringLiteral("收支统计_%1_明细表");

inline const QString kIncomeChart = QStringLiteral("收入项目统计图");
inline const QString kExpenseChart = QStringLiteral("支出项目统计图");
inline const QString kChartAxis = QStringLiteral("项目");
}  // namespace AccReportNames
