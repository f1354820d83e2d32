/*
 * Gives the product lists one shared reading of zero stock, search text and export formats, and
 * starts their print. The zero test and the export formats both work from the shop's count
 * decimals, while Print first has the library write its rows and then opens the dialog on their
 * count.
 */
#include "ProductListOutput.h"

#include "ProdStockNames.h"

#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSysBLL.h>
#include <NumberText.h>
#include <PrintKinds.h>
#include <PrintTemplateRequest.h>

#include <QStringList>
#include <cmath>

namespace PS = ProdStockNames;

namespace ProductListOutput {

bool IsShownAsZero(double stock, int countDecimals)
{
    // A whole unit or more never shows as zero, zero always does: the lists
    // ask this of every row, and only the fractions need the texts.
    const double magnitude = std::fabs(stock);
    if (magnitude >= 1.0)
        return false;
    if (magnitude == 0.0)
        return true;
    // Comparing texts makes the formatter's own rounding decide, and using the magnitude keeps a
    // minus sign from making a tiny negative stock differ from zero.
    return FormatDecimal(magnitude, countDecimals) == FormatDecimal(0, countDecimals);
}

QString Keyword(const QString& text, bool safe)
{
    QString key = text;
    if (safe)
        CSysBLL::GetSafeString(key);
    // The safe step may change the text, so the raw text is compared as well; otherwise an altered
    // prompt would be searched for as a keyword.
    if (key == PS::kSearchPrompt || key == PS::kAllProducts || text == PS::kSearchPrompt || text == PS::kAllProducts)
        return {};
    return key;
}

QString ExportFormats(const CQVMainServices& main, int textColumns)
{
    // With two text columns, 0 count decimals and 2 price decimals the result is
    // "-1,-1,0,2,2,2,-1", so the list has textColumns + 5 items.
    QStringList items;
    for (int i = 0; i < textColumns; ++i)
        items << QStringLiteral("-1");
    items << QString::number(main.m_nCountDecimals);
    for (int i = 0; i < 3; ++i)
        items << QString::number(main.m_nPriceDecimals);
    items << QStringLiteral("-1");
    return items.join(QLatin1Char(','));
}

void Print(CQVMainServices& main, const QString& keyword, const QString& category, bool hideZero, int mode)
{
    long count = 0;
    // The insert fills count, which decides whether the dialog opens and goes into the request, so
    // it has to run first.
    CProductsBLL().InsertPrintProdData(main.m_db, keyword, category, hideZero, PrintKinds::kProductStock.Kind(), 1,
                                       count);
    if (count <= 0)
        return;
    PrintTemplateRequest request;
    request.type = PrintKinds::kProductStock.Kind();
    request.templateFile = PrintKinds::kProductStock.File();
    request.caption = PrintKinds::kProductStock.Caption();
    request.entries = count;
    request.mode = mode;
    (void)main.RunPrintTemplate(request);
}

}  // namespace ProductListOutput
