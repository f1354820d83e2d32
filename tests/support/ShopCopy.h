#pragma once
#include <QString>
#include <QStringList>

// Small stand-ins for a shop's database file or one of its backup copies:
// the named tables as the schema makes them, and that many sale bills.
namespace ShopCopy {

// The tables every copy of data.db holds.
[[nodiscard]] QStringList DataTables();

// Creates (or adds to) the file: the tables missing from it, then the bills.
void Write(const QString& path, int saleBills, const QStringList& tables = DataTables());
// The sale bills of a file; -1 when it holds no readable SaleBills.
[[nodiscard]] int SaleBills(const QString& path);

}  // namespace ShopCopy
