/*
 * Builds a filled-in clothing bill on a C_Grid, whose cell calls take the row before the column.
 * Rows 0 and 1 are the header, rows 2 to 4 hold three bill lines, rows 5 to 22 carry just a line
 * number and row 23 is the frozen totals row. Column types, widths and alignments are set before
 * any bill line is written. The quantities and amounts are added up here while the lines are
 * filled, and the sums go into the last row as plain text.
 */
#include "C_Grid.h"
#include "Gallery.h"
#include "GridHelpers.h"
#include "GridNotify.h"

// A clothing bill: two header rows with the size names of the active row,
// a style drop-down, money in the display format, link cells and the locked
// grey totals row kept at the bottom.
QWidget* MakeCGridGallery(QWidget* parent)
{
    auto* g = new C_Grid(parent);
    g->SetCols(13);
    g->SetRows(24);
    g->SetFixedRows(2);
    g->SetFrozenBottomRows(1);
    InitGridStyle(g);
    g->SetRowHeight(1, 24);
    const QStringList heads = {"序号", "货品代码", "品名规格", "款型", "颜色"};
    const int widths[] = {34, 64, 100, 50, 44};
    for (int c = 0; c < 5; ++c) {
        // Columns 0 to 4 have no sub-heading, so each title spans both header rows and its text
        // goes into the upper cell of the merge.
        g->Range(0, c, 1, c).Merge();
        g->Cell(0, c).SetText(heads[c]);
        g->Column(c).SetWidth(widths[c]);
    }
    g->Column(2).SetCellType(CGridArg::kKindPickList);
    g->Column(3).SetCellType(CGridArg::kKindComboList);
    for (const char* s : {"长袖", "短袖", "无袖"})
        g->Column(3).AddComboItem(s);
    // The size title spans columns 5 to 9 in row 0 alone; row 1 stays free beneath it for the size
    // names.
    g->Range(0, 5, 0, 9).Merge();
    g->Cell(0, 5).SetText("尺码");
    const QStringList sizes = {"S", "M", "L", "XL", "XXL"};
    for (int i = 0; i < 5; ++i) {
        g->Cell(1, 5 + i).SetText(sizes[i]);
        g->Column(5 + i).SetWidth(34);
        g->Column(5 + i).SetCellType(CGridArg::kKindNumber);
        g->Column(5 + i).SetDecimalLength(0);
        g->Column(5 + i).SetAlignment(CGridArg::kAlignRight);
    }
    const QStringList tail = {"数量", "金额", "操作"};
    for (int i = 0; i < 3; ++i) {
        g->Range(0, 10 + i, 1, 10 + i).Merge();
        g->Cell(0, 10 + i).SetText(tail[i]);
    }
    g->Column(10).SetWidth(48);
    g->Column(10).SetCellType(CGridArg::kKindNumber);
    g->Column(10).SetDecimalLength(0);
    g->Column(10).SetAlignment(CGridArg::kAlignRight);
    g->Column(11).SetWidth(80);
    g->Column(11).SetCellType(CGridArg::kKindNumber);
    g->Column(11).SetFormatString("￥##,##0.00");
    g->Column(11).SetAlignment(CGridArg::kAlignRight);
    g->Column(12).SetWidth(40);
    g->Column(12).SetCellType(CGridArg::kKindLink);
    g->Column(12).SetAlignment(CGridArg::kAlignCenter);

    struct Line {
        const char* code;
        const char* name;
        const char* style;
        const char* colour;
        // Quantities in the order of the size names: q[k] belongs to column 5 + k.
        int q[5];
        double price;
    };
    const Line lines[] = {{"C001", "纯棉衬衫", "长袖", "白色", {2, 5, 6, 3, 0}, 89},
                          {"C001", "纯棉衬衫", "短袖", "浅蓝", {0, 4, 4, 2, 1}, 79},
                          {"K023", "休闲长裤", "长袖", "卡其", {1, 3, 3, 0, 0}, 149.5}};
    int total = 0;
    double amount = 0;
    for (int i = 0; i < 3; ++i) {
        const Line& l = lines[i];
        const int r = 2 + i;
        g->Cell(r, 0).SetText(QString::number(i + 1));
        g->Cell(r, 1).SetText(l.code);
        g->Cell(r, 2).SetText(l.name);
        g->Cell(r, 3).SetText(l.style);
        g->Cell(r, 4).SetText(l.colour);
        int q = 0;
        for (int k = 0; k < 5; ++k) {
            // A size with no pieces stays blank instead of showing 0.
            if (l.q[k])
                g->Cell(r, 5 + k).SetText(QString::number(l.q[k]));
            q += l.q[k];
        }
        g->Cell(r, 10).SetText(QString::number(q));
        // The bare number is stored; the sign and grouping come from the column's format string.
        // First line: 2+5+6+3+0 = 16 pieces at 89 gives "1424.00".
        g->Cell(r, 11).SetText(QString::number(q * l.price, 'f', 2));
        g->Cell(r, 12).SetText("删除");
        total += q;
        amount += q * l.price;
    }
    // Numbers the empty rows on from the three lines, so row 5 gets 4 and row 22 gets 21. The loop
    // stops short of the last row, which holds the totals label in column 0.
    for (int r = 5; r < g->GetRows() - 1; ++r)
        g->Cell(r, 0).SetText(QString::number(r - 1));
    const int last = g->GetRows() - 1;
    g->Cell(last, 0).SetText("合计");
    g->Range(last, 1, last, 4).Merge();
    g->Range(last, 1, last, 4).SetAlignment(CGridArg::kAlignCenter);
    g->Cell(last, 1).SetText("当前库存：白色 S 12 件");
    // 16 + 11 + 7 = 34 pieces, and 1424 + 869 + 1046.5 gives "3339.50".
    g->Cell(last, 10).SetText(QString::number(total));
    g->Cell(last, 11).SetText(QString::number(amount, 'f', 2));
    g->Range(last, 0, last, 12).SetLocked(true);
    g->Range(last, 0, last, 12).SetBackColor(0xF0F0F0);
    g->Range(3, 1, 3, 12).SetBackColor(0xFFEBE1);  // the marked active row
    // The S cell of the second bill line, blank because its quantity is 0.
    g->Cell(3, 5).SetFocus();
    g->setMinimumSize(610, 380);
    return g;
}
