/*
 * Each step keeps both whole states, so undo and redo replace the template rather than reverse an
 * operation; QUndoStack::push() itself calls redo(), which applies the after state at once.
 */
#include "NoteObjectsEdit.h"

NoteObjectsEdit::NoteObjectsEdit(const QString& what, NdfDocument before, QList<int> selectionBefore,
                                 NdfDocument after, QList<int> selectionAfter, Apply apply)
    : QUndoCommand(what), m_before(std::move(before)), m_selectionBefore(std::move(selectionBefore)),
      m_after(std::move(after)), m_selectionAfter(std::move(selectionAfter)), m_apply(std::move(apply))
{
}

void NoteObjectsEdit::undo() { m_apply(m_before, m_selectionBefore); }

void NoteObjectsEdit::redo() { m_apply(m_after, m_selectionAfter); }
