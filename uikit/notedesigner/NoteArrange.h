#pragma once
#include "NdfObject.h"

#include <QList>

// Lines the selected objects up with the first of them, or gives them its
// size; the first one stays where it is.
namespace NoteArrange {

// 1 left edges, 2 right edges, 3 top edges, 4 bottom edges.
void Align(QList<NdfObject>& objects, const QList<int>& selection, long mode);
// 1 height, 2 width, 3 both.
void SameSize(QList<NdfObject>& objects, const QList<int>& selection, long mode);

}  // namespace NoteArrange
