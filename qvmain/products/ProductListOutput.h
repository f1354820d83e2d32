#pragma once
#include <QString>

class CQVMainServices;

// What the two products pages do alike with their product list: the
// zero-stock rule of the hide-zero view, the search text read as a
// keyword, the number formats of the Excel export and the print through
// the template dialog.
namespace ProductListOutput {

// A stock that rounds to zero at the shown decimals counts as zero,
// whatever its sign (0.004 at two decimals is hidden, -1 is shown).
[[nodiscard]] bool IsShownAsZero(double stock, int countDecimals);

// The search edit's text as a keyword: the prompt and "全部货品" mean none.
// safe: through the SQL-safe text step first.
[[nodiscard]] QString Keyword(const QString& text, bool safe);

// The export's format list: textColumns "-1" items, then the stock with
// the count decimals and three prices with the price decimals, then "-1".
[[nodiscard]] QString ExportFormats(const CQVMainServices& main, int textColumns);

// Writes the print rows of the list and opens the template dialog in that
// mode; nothing opens without rows. Database errors pass as
// CppSQLite3Exception.
void Print(CQVMainServices& main, const QString& keyword, const QString& category, bool hideZero, int mode);

}  // namespace ProductListOutput
