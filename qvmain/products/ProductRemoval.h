#pragma once
#include <QString>

class CppSQLite3DB;

// What deleting a product from a products page does: a product that never
// appeared on a bill goes with all its rows; one with bills is only
// disabled (its history stays), and only while it holds no stock; one with
// bills and stock stays. One rule for the ordinary and the clothing page;
// the clothing page also counts and removes the style stock lines.
namespace ProductRemoval {

enum class Kind { Refuse, Disable, Delete };

// withStyleStock: the stock of every style, colour and size line counts
// too. Database errors pass as CppSQLite3Exception.
[[nodiscard]] Kind Of(CppSQLite3DB& db, int productId, bool withStyleStock);

// Deletes or disables the product (Kind::Refuse does nothing and gives 0).
// 1 when done; a database error is logged and gives -1 with the wrapper's
// message in *error. With withStyleStock a delete also takes the style
// stock lines, the two as one unit of work.
int Apply(CppSQLite3DB& db, int productId, Kind kind, bool withStyleStock, QString* error = nullptr);

// The question before a delete ("货品", OK/Cancel); true on OK.
[[nodiscard]] bool Ask(const QString& text);

}  // namespace ProductRemoval
