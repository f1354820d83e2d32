/*
 * Runs two pop-ups through pointers taken by reference, so that each function can replace or clear
 * the form's own pointer. The category pop-up is built anew for each opening, while the unit list
 * lives from the first OpenUnit until DestroyUnit. Typing goes through UnitTyped to OpenUnit, and
 * losing the focus goes through UnitFocusLeft to DestroyUnit.
 */
#include "ProductDrops.h"

#include "CProdTypeDropDlg.h"
#include "CUnitDropDlg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace ProductDrops {

void OpenCategory(CProdTypeDropDlg*& drop, QWidget* owner, CQVMainServices* main, QWidget* edit)
{
    delete drop;
    drop = new CProdTypeDropDlg(owner, main);
    drop->SetReturnsFocus(true);
    drop->ShowBelow(edit);
}

bool CategoryOpensOnFocus(const QEvent* focusIn)
{
    if (focusIn->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(focusIn)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void OpenUnit(CUnitDropDlg*& drop, QWidget* owner, CQVMainServices* main, QLineEdit* edit, const QString& filter)
{
    if (!drop)
        drop = new CUnitDropDlg(owner, main, false);
    edit->setFocus();
    drop->ShowBelow(edit, filter);
    // Set again because showing the list may have moved the focus, and typing has to go on in the
    // edit.
    edit->setFocus();
}

void UnitTyped(CUnitDropDlg*& drop, QWidget* owner, CQVMainServices* main, QLineEdit* edit, const QString& prompt)
{
    QString text = edit->text();
    if (text == prompt)
        text.clear();
    OpenUnit(drop, owner, main, edit, text);
}

void UnitFocusLeft(CUnitDropDlg*& drop, const QWidget* edit)
{
    if (!drop)
        return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == edit || focus == drop || drop->isAncestorOf(focus)))
        return;
    DestroyUnit(drop);
}

void DestroyUnit(CUnitDropDlg*& drop)
{
    CUnitDropDlg* old = drop;
    // Cleared before the hide, so a focus change raised by it finds no list in UnitFocusLeft;
    // deleteLater lets a running handler of the pop-up finish first.
    drop = nullptr;
    if (old) {
        old->HidePopup();
        old->deleteLater();
    }
}

}  // namespace ProductDrops
