#pragma once
#include "NdfObject.h"

#include <QList>
#include <QUndoCommand>
#include <functional>

// One editing step of a template: the objects and the selection before and
// after it. Undo and redo hand the one or the other to the control.
class NoteObjectsEdit : public QUndoCommand {
public:
    using Apply = std::function<void(const QList<NdfObject>& objects, const QList<int>& selection)>;

    NoteObjectsEdit(const QString& what, QList<NdfObject> before, QList<int> selectionBefore, QList<NdfObject> after,
                    QList<int> selectionAfter, Apply apply);

    void undo() override;
    void redo() override;

private:
    QList<NdfObject> m_before;
    QList<int> m_selectionBefore;
    QList<NdfObject> m_after;
    QList<int> m_selectionAfter;
    Apply m_apply;
};
