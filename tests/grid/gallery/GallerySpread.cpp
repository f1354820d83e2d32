/*
 * Builds a filled-in stock report through the SS calls, which take the column before the row.
 * Column 0 and the two header rows hold titles, row 1 is the totals row, rows 2 to 11 hold ten
 * goods and rows 12 to 14 stay empty but numbered. Cell types go from general to specific: static
 * text everywhere, then number and currency columns, then check boxes and buttons cell by cell.
 * The totals are summed while the goods are written and put into row 1 afterwards.
 */
#include "Gallery.h"
#include "GridHelpers.h"
#include "SpreadApi.h"

// A stock report: two header rows with merged titles, a bold totals row,
// currency cells, check boxes, flat buttons and a marked active row.
QWidget* MakeSpreadGallery(QWidget* parent)
{
    auto* g = new CSpreadGrid(parent);
    SSSetMaxCols(g, 9);
    SSSetColHeaderRows(g, 2);
    SSSetMaxRows(g, 14);
    InitGrid(g, true, true);
    // The common height comes first; the header rows and the totals row then get their own.
    SSSetRowHeightInPixels(g, SpreadArg::kAll, 23);
    SSSetRowHeightInPixels(g, SpreadArg::kHeader, 24);
    SSSetRowHeightInPixels(g, SpreadArg::kHeader + 1, 24);
    SSSetRowHeightInPixels(g, 1, 26);
    // Titles are repeated on purpose: equal neighbours are what the merges below join. Columns 3
    // and 4 share a title in the upper row, while columns 0, 1, 2 and 7 have the same title in
    // both rows.
    const QStringList top = {"行号", "品名规格", "单位", "期初结存", "期初结存", "本期进货", "本期进货", "停用", "操作", "操作"};
    const QStringList second = {"行号", "品名规格", "单位", "数量", "金额", "数量", "金额", "停用", "操作", "操作"};
    for (int c = 0; c <= 9; ++c) {
        SSSetText(g, c, SpreadArg::kHeader, top[c]);
        SSSetText(g, c, SpreadArg::kHeader + 1, second[c]);
    }
    SSSetRowMerge(g, SpreadArg::kHeader, SpreadArg::kMergeRestricted);
    for (int c : {0, 1, 2, 7})
        SSSetColMerge(g, c, SpreadArg::kMergeRestricted);
    // The two button columns share one title over a block two columns wide and two rows high, set
    // as a fixed span instead of a merge by equal text.
    SSAddCellSpan(g, 8, SpreadArg::kHeader, 2, 2);

    SpreadCellType text;
    SSSetTypeStaticText(g, &text, 0x49);
    SSSetCellType(g, SpreadArg::kAll, SpreadArg::kAll, &text);
    SpreadCellType count;
    SSSetTypeNumberEx(g, &count, 0, 2, -1e15, 1e15);
    SpreadCellType money;
    SSSetTypeCurrencyEx(g, &money, 0x10C20000, 2, -999999999999, 999999999999);
    for (int c : {3, 5})
        SSSetCellType(g, c, SpreadArg::kAll, &count);
    for (int c : {4, 6})
        SSSetCellType(g, c, SpreadArg::kAll, &money);
    SpreadCellType check;
    SSSetTypeCheckBox(g, &check, 2097152);
    SpreadCellType del;
    SpreadCellType edit;
    const SpreadButtonColors flat{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x6F5033};
    SSSetTypeButton(g, &del, 0x4000, "删除", flat);
    SSSetTypeButton(g, &edit, 0x4000, "修改", flat);

    struct Line {
        const char* name;
        const char* unit;
        // Opening quantity and amount, then purchased quantity and amount, matching columns 3 to 6
        // and t[0] to t[3].
        double q0, a0, q1, a1;
        bool off;
    };
    const Line lines[] = {
        {"纯棉衬衫 L", "件", 12, 1080, 30, 2700, false},      {"牛仔长裤 32", "条", 8, 1192, 20, 2980, false},
        {"羊毛围巾（灰）", "条", 25, 1500, 0, 0, false},     {"运动袜 五双装", "包", 40, 600, 60, 900, true},
        {"羽绒背心 XL", "件", 3, 897, 10, 2990, false},        {"真丝领带", "条", 15, 2250, 5, 750, false},
        {"帆布腰带", "条", 50, 1250, 20, 500, false},          {"棒球帽（黑）", "顶", 18, 540, 12, 360, false},
        {"加绒卫衣 M", "件", 6, 1074, 24, 4296, false},        {"儿童雨靴 28码", "双", 9, 441, 0, 0, true},
    };
    double t[4] = {};
    // Row 1 is kept for the totals, so the goods start at 2.
    int row = 2;
    for (const Line& l : lines) {
        SSSetText(g, 1, row, l.name);
        SSSetText(g, 2, row, l.unit);
        SSSetFloat(g, 3, row, l.q0);
        SSSetFloat(g, 4, row, l.a0);
        SSSetFloat(g, 5, row, l.q1);
        SSSetFloat(g, 6, row, l.a1);
        // Check boxes and buttons are set for the goods' rows alone; the totals row and the empty
        // rows keep static text in columns 7 to 9.
        SSSetCellType(g, 7, row, &check);
        SSSetText(g, 7, row, l.off ? "1" : "0");
        SSSetCellType(g, 8, row, &del);
        SSSetCellType(g, 9, row, &edit);
        t[0] += l.q0;
        t[1] += l.a0;
        t[2] += l.q1;
        t[3] += l.a1;
        ++row;
    }
    SSSetText(g, 0, 1, "合计");
    SSAddCellSpan(g, 1, 1, 2, 1);
    SSSetText(g, 1, 1, QStringLiteral("共 %1 种货品").arg(std::size(lines)));
    // Columns 3 to 6 receive 186, 10824, 181 and 15476.
    for (int i = 0; i < 4; ++i)
        SSSetFloat(g, 3 + i, 1, t[i]);
    // Starts at 2 because column 0 of row 1 holds the totals label; row 2 gets number 1 and row 14
    // gets 13.
    for (int r = 2; r <= SSGetMaxRows(g); ++r)
        SSSetText(g, 0, r, QString::number(r - 1));
    // Row 4 is the third item, numbered 3; the active cell below is set in the same row, so mark
    // and cursor agree.
    SSSetColor(g, SpreadArg::kAll, 4, 0xFFEBE1, 0x643728);  // the marked active row
    SSSetActiveCell(g, 1, 4);
    // One entry for each of columns 0 to 9. The nine positive shares add up to 0.75; the -1 stands
    // at the name column.
    const double shares[] = {0.06, -1, 0.05, 0.09, 0.13, 0.09, 0.13, 0.06, 0.07, 0.07};
    SetGridColWidths(g, 640, 10, shares);
    g->setMinimumSize(610, 380);
    return g;
}
