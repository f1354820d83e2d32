#pragma once
#include <QString>
#include <QStringList>

// Small stand-ins for a shop's database file or one of its backup copies:
// the named tables as the schema makes them (SystemInfo with its one row,
// of the schema's default Version), and that many sale bills.
namespace ShopCopy {

// The tables every copy of data.db holds.
[[nodiscard]] QStringList DataTables();

// Creates (or adds to) the file: the tables missing from it, then the bills.
void Write(const QString& path, int saleBills, const QStringList& tables = DataTables());
// A whole shop, as a restore takes it: every table and column the creators
// make (their seed rows but SystemInfo's, which is as Write makes it), then
// the bills. The file must not exist yet.
void WriteWhole(const QString& path, int saleBills);
// Overwrites the header of the table's root page: the engine's quick check
// of the file fails.
void DamageTable(const QString& path, const QString& table);
// The sale bills of a file; -1 when it holds no readable SaleBills.
[[nodiscard]] int SaleBills(const QString& path);

}  // namespace ShopCopy
