#pragma once
#include <memory>
#include <vector>

class CAppInfo;
class CppSQLite3DB;

// The print kinds of NoteType in use, never edited (edited 0) or edited
// (otherwise), in their order, as application records for the chooser's
// icon grids: ID the code as a number, FuncType the template file, FuncName
// the kind, FuncCode the code, the icons with their pictures. A kind whose
// icon file is missing gets the drawn icon of the function it names
// ("F1030_S.bmp": F1030). A failed read gives the kinds read so far.
[[nodiscard]] std::vector<std::unique_ptr<CAppInfo>> LoadNoteTypeRecords(CppSQLite3DB& db, int edited);
