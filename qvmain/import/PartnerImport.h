#pragma once
#include <QString>

struct ImportContext;

// The partner importers: the address book (groups "客户" and "供应商" name
// customers and suppliers), and the customer and supplier lists. All rows
// of one import are one unit of work on the main connection; the summary
// comes after the commit, and a failed unit shows only its failure. Each
// returns 1 when a row was added or updated and stays so, else 0.
namespace PartnerImport {
int ImportContacts(ImportContext& ctx, const QString& path);
// companyType: CCustomerBLL::kCustomer or kSupplier.
int ImportCompanies(ImportContext& ctx, const QString& path, int companyType);
}  // namespace PartnerImport
