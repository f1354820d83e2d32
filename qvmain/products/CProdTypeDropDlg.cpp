/*
 * Shows a drop-down tree of product categories under a field and hands the chosen name back to
 * that field. The tree is read from the database in the constructor; ShowBelow then remembers the
 * anchor, places the window under it and selects the row matching its text. Enter, a double-click,
 * or Tab when m_returnsFocus is set writes the selection through AnchorText::Write and hides the
 * window, while Escape or losing the focus hides it without writing. After a key the focus goes
 * back to the anchor, again only when m_returnsFocus is set.
 */
#include "CProdTypeDropDlg.h"

#include "AnchorText.h"
#include "ProductNames.h"

#include <CBaseBLL.h>
#include <CQVMainServices.h>
#include <CppSQLite3Exception.h>
#include <SkinMsgBox.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>

// Without a main window from either source the tree holds just its root row, as FillChildren then
// reads nothing.
CProdTypeDropDlg::CProdTypeDropDlg(QWidget* owner, CQVMainServices* main)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_main(main ? main : g_pMainDlg)
{
    setObjectName(QStringLiteral("ctl_230"));
    // White under the window colour, no logo, no separator: the tree covers
    // the middle.
    m_look.backMargins = QMargins(0, 0, 0, 0);
    m_look.back = SkinColor::FromQColor(palette().color(QPalette::Base));
    m_look.logo = false;
    m_look.separatorFromBottom = 0;
    m_frame.Load();

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("ctl_1830"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click is a pick here, so it must not also fold or unfold the row.
    m_tree->setExpandsOnDoubleClick(false);
    if (m_main)
        m_tree->setFont(m_main->PageFont());
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { PickSelected(); });
    // Comes after the tree is made, because resizeEvent places m_tree.
    resize(kWidth, kHeight);
    BuildTree();
}

CProdTypeDropDlg::~CProdTypeDropDlg() = default;

void CProdTypeDropDlg::BuildTree()
{
    // Clearing deletes the old items, m_root among them, so m_root is set anew right after.
    m_tree->clear();
    m_root = new QTreeWidgetItem(m_tree, QStringList(ProductNames::kAllTypes));
    FillChildren(ProductNames::kAllTypes, m_root);
    m_root->setExpanded(true);
}

// Adds the children of one name depth first, calling itself for each child until a name has none.
// A failure is reported once, at the level where it occurs; the outer levels just return false,
// and rows already added stay.
bool CProdTypeDropDlg::FillChildren(const QString& name, QTreeWidgetItem* parent)
{
    if (!m_main)
        return false;
    CBaseBLL base;
    QString error;
    try {
        CppSQLite3Query q = base.GetADBaseChildDataByName(m_main->m_db, name, CBaseBLL::kProductTree, error);
        std::vector<QString> children;
        for (; !q.eof(); q.nextRow())
            children.push_back(q.fieldValue(QStringLiteral("BaseName")));
        // The names are copied out and the query closed before descending, so no statement stays
        // open per tree level.
        q.finalize();
        for (const QString& child : children) {
            auto* item = new QTreeWidgetItem(parent, QStringList(child));
            item->setExpanded(true);
            if (!FillChildren(child, item))
                return false;
        }
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
    }
    if (error.isEmpty())
        return true;
    SkinMsgBox(ProductNames::kMsgCaption, error, MsgBox::IconWarning, MsgBox::ButtonsOk);
    return false;
}

void CProdTypeDropDlg::ShowBelow(QWidget* anchor)
{
    if (!anchor)
        return;
    m_anchor = anchor;
    // Global coordinates, since this is a window of its own: its top left corner meets the
    // anchor's bottom left.
    setGeometry(QRect(anchor->mapToGlobal(QPoint(0, anchor->height())), QSize(kWidth, kHeight)));
    HighlightAnchorText();
    show();
    raise();
    activateWindow();
    m_tree->setFocus(Qt::PopupFocusReason);
}

void CProdTypeDropDlg::HighlightAnchorText()
{
    const auto* edit = qobject_cast<const QLineEdit*>(m_anchor.data());
    const QString text = edit ? edit->text().trimmed() : QString();
    // Empty text, or an anchor that is no line edit, selects the root. Text found nowhere in the
    // tree leaves the current row as it was.
    QTreeWidgetItem* item = m_root;
    if (!text.isEmpty()) {
        const QList<QTreeWidgetItem*> found = m_tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        item = found.isEmpty() ? nullptr : found.first();
    }
    if (!item)
        return;
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
}

void CProdTypeDropDlg::GiveFocusBack(int tabKey)
{
    QWidget* anchor = m_anchor;
    if (!m_returnsFocus || !anchor)
        return;
    // The anchor lives in another window, which has to be active before the focus can settle
    // there.
    anchor->activateWindow();
    anchor->setFocus(Qt::PopupFocusReason);
    if (tabKey) {
        // The anchor's own Tab handling moves on through its window.
        QKeyEvent tab(QEvent::KeyPress, tabKey, tabKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(anchor, &tab);
    }
}

void CProdTypeDropDlg::PickSelected()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    QString text = item && item->isSelected() ? item->text(0) : QString();
    // The root stands for no particular category, so it is written as empty text, just as when
    // nothing is selected.
    if (text == ProductNames::kAllTypes)
        text.clear();
    AnchorText::Write(m_anchor, text);
    hide();
}

void CProdTypeDropDlg::HideUnlessFocusInside()
{
    const QWidget* focus = QApplication::focusWidget();
    // The window may already be hidden by a key when this delayed check runs. No focus widget at
    // all also counts as outside.
    if (isVisible() && !(focus && isAncestorOf(focus)))
        hide();
}

bool CProdTypeDropDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree) {
        if (event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(event);
            int key = press->key();
            // Shift+Tab may arrive as Tab with the Shift modifier; as Backtab it takes the same
            // path below and moves backwards from the anchor.
            if (key == Qt::Key_Tab && (press->modifiers() & Qt::ShiftModifier))
                key = Qt::Key_Backtab;
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Picks before the focus moves, so the anchor already holds the new text when it
                // gets the focus.
                PickSelected();
                GiveFocusBack();
                return true;
            }
            if (key == Qt::Key_Escape) {
                hide();
                GiveFocusBack();
                return true;
            }
            if (m_returnsFocus && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
                PickSelected();
                GiveFocusBack(key);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Looked at once the focus has settled: a click elsewhere hides
            // the pop-up, a click inside it does not.
            QTimer::singleShot(0, this, &CProdTypeDropDlg::HideUnlessFocusInside);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CProdTypeDropDlg::paintEvent(QPaintEvent*)
{
    const QImage picture = m_frame.Picture(size(), m_look, QString());
    SkinDialogFrame::ApplyCornerMask(this, picture);
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

void CProdTypeDropDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Leaves a border of kInset on each side, where the painted frame stays visible.
    m_tree->setGeometry(rect().adjusted(kInset, kInset, -kInset, -kInset));
}
