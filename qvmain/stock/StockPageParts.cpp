#include "StockPageParts.h"

#include "StockReportNames.h"

#include <CQVMainServices.h>
#include <NumberText.h>
#include <SkinMsgBox.h>

namespace N = StockReportNames;

QString StockPageParts::Amount(const CQVMainServices& main, double value)
{
    return main.HasRight(N::kRightAmounts) ? main.FormatMoney(value) : N::kHidden;
}

double StockPageParts::Rounded(const CQVMainServices& main, double value)
{
    return StringToDouble(main.FormatMoney(value));
}

int StockPageParts::VisibleRows(int pageHeight, bool smallScreen, int gridRows)
{
    int rows = (pageHeight - 10 - 80 - 75) / 23 + 1;
    rows = smallScreen ? qMax(rows - 2, 14) : qMax(rows, 15);
    if (gridRows > rows && rows > 15)
        ++rows;
    return rows;
}

bool StockPageParts::MayPrint(const CQVMainServices& main)
{
    return main.HasRight(N::kRightPrint) && main.HasRight(N::kRightAmounts);
}

void StockPageParts::RunPrint(CQVMainServices& main, long count, long entries, const QString& type, const QString& templateFile,
                              const QString& caption, int mode)
{
    // A preview of nothing says so too: the print dialog is never handed
    // a negative entry count.
    if (count <= 0 || entries < 0) {
        SkinMsgBox(N::kNoPrintTitle, N::kNoPrint, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    PrintTemplateRequest request;
    request.type = type;
    request.templateFile = templateFile;
    request.caption = caption;
    request.entries = entries;
    request.mode = mode;
    (void)main.RunPrintTemplate(request);
}
