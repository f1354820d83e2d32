#pragma once

class CAppInfo;
class CppSQLite3Query;

// Fills the record from the query's current row of Func (every column the
// record carries; a NULL Rating reads as 5, other NULLs as 0 or empty) and
// loads its pictures from the program folder: the icon
// "Skin2/FunIcon/<SmallIcon>" as a picture with alpha when the name ends in
// "png" (any case), else as a bitmap; "Skin2/FunIcon/Big.bmp" when SmallIcon
// is empty; the "new" mark for IsHot 1 and the "hot" mark for 2. The
// record's earlier pictures are dropped first. A missing file leaves that
// picture null. A null record does nothing.
void FuncRecordFromQuery(CAppInfo* record, const CppSQLite3Query& query);
// The icon part of the above: drops the record's pictures and loads its
// icon by SmallIcon (the print template chooser's records come from
// NoteType, not Func). A null record does nothing.
void LoadRecordIcon(CAppInfo* record);
