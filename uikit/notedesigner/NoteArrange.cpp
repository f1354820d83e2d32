/*
 * Moves or resizes, in place, the objects a list of indices points to, with the first index as the
 * reference; the indices must be valid for the object list.
 */
#include "NoteArrange.h"

namespace NoteArrange {

void Align(QList<NdfObject>& objects, const QList<int>& selection, long mode)
{
    if (selection.size() < 2)
        return;
    const QRect ref = objects[selection.first()].geometry;
    for (qsizetype i = 1; i < selection.size(); ++i) {
        QRect& g = objects[selection[i]].geometry;
        switch (mode) {
        case 1: g.moveLeft(ref.left()); break;
        // Uses x + width because QRect::right() is one less: a reference at 100, 50 wide, ends at
        // 150, so an object 20 wide goes to 130.
        case 2: g.moveLeft(ref.x() + ref.width() - g.width()); break;
        case 3: g.moveTop(ref.top()); break;
        case 4: g.moveTop(ref.y() + ref.height() - g.height()); break;
        default: return;
        }
    }
}

void SameSize(QList<NdfObject>& objects, const QList<int>& selection, long mode)
{
    if (selection.size() < 2 || mode < 1 || mode > 3)
        return;
    const QRect ref = objects[selection.first()].geometry;
    for (qsizetype i = 1; i < selection.size(); ++i) {
        QRect& g = objects[selection[i]].geometry;
        // Each test excludes the other single mode, so mode 3 passes both.
        if (mode != 2)
            g.setHeight(ref.height());
        if (mode != 1)
            g.setWidth(ref.width());
    }
}

}  // namespace NoteArrange
