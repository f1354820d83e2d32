#pragma once
#include "NdfDocument.h"

#include <QList>
#include <QUndoCommand>
#include <functional>

// One editing step of a template: the template and the selection before
// and after it. Undo and redo hand the one or the other to the control.
class NoteObjectsEdit : public QUndoCommand {
public:
    using Apply = std::function<void(const NdfDocument& doc, const QList<int>& selection)>;

    NoteObjectsEdit(const QString& what, NdfDocument before, QList<int> selectionBefore, NdfDocument after,
                    QList<int> selectionAfter, Apply apply);

    void undo() override;
    void redo() override;

private:
    NdfDocument m_before;
    QList<int> m_selectionBefore;
    NdfDocument m_after;
    QList<int> m_selectionAfter;
    Apply m_apply;
};
