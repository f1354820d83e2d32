#pragma once
#include <QString>
#include <vector>

class CppSQLite3DB;

// What the product forms read from the name-or-code lookup before a save.
namespace ProductMatch {

// One product the lookup found.
struct Match {
    int id = 0;
    QString name;
    QString code;
    int isLocal = 0;
    bool local = false;
    int isDisable = 0;
    bool disabled = false;
};

// The products whose name or code equals the given ones, ordered by code
// (by name alone when the code is empty).
[[nodiscard]] std::vector<Match> Lookup(CppSQLite3DB& db, const QString& name, const QString& code);

}  // namespace ProductMatch
