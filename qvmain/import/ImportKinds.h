#pragma once
#include <QString>
#include <QStringList>

// The kinds of import the pages ask for, with the word of the dialog's
// caption and the name of the blank template.
namespace ImportKind {
inline constexpr int kCustomers = 1;
inline constexpr int kSuppliers = 2;
inline constexpr int kWholesalePrices = 3;
inline constexpr int kProducts = 4;
inline constexpr int kContacts = 5;
inline constexpr int kSaleBillRows = 6;
inline constexpr int kPurchaseBillRows = 7;

// Empty for a kind not listed.
[[nodiscard]] QString CaptionWord(int kind);
// The products template of clothing mode differs.
[[nodiscard]] QString TemplateName(int kind, bool clothingMode);
// The titles of that template's header row; empty for a kind not listed.
[[nodiscard]] QStringList HeaderTitles(int kind, bool clothingMode);
}  // namespace ImportKind
