/*
 * Drops suggestions while the user types and writes the taken one back into the text. A text
 * change reaches OnTextChanged, which picks by mode what to search for: the whole text, the token
 * at the cursor, or a path whose folder is read first. HandleKey works the other way, from list to
 * text, and holds m_busy so that its own change starts no search. The list exists only after Init,
 * which SetMode and SetSeparator call; strings added earlier are dropped.
 */
#include "CAutoCompleteEdit.h"

#include "CAutoCompleteList.h"
#include "SkinFont.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>

namespace {
constexpr COLORREF kFrameColor = 0xA08578;
constexpr COLORREF kCueColor = 0xB4B4B4;
}  // namespace

CAutoCompleteEdit::CAutoCompleteEdit(QWidget* parent) : CSkinEdit(parent)
{
    setFont(SkinFont::Default());
    setTextMargins(3, 1, 3, 1);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    connect(this, &QLineEdit::textChanged, this, &CAutoCompleteEdit::OnTextChanged);
}

// The list is a child of the window and would outlive the edit. If the window deleted it first,
// the QPointer is null and the delete does nothing.
CAutoCompleteEdit::~CAutoCompleteEdit() { delete m_list.data(); }

void CAutoCompleteEdit::Init()
{
    if (m_list)
        return;
    m_list = new CAutoCompleteList(window());
    m_list->AttachOwner(this);
}

void CAutoCompleteEdit::SetMode(int flags)
{
    Init();
    // ModeShowAllOnKey alone matches no search branch in OnTextChanged, so whole-text search is
    // added to it. Other combinations are taken as given.
    m_mode = flags == ModeShowAllOnKey ? ModeShowAllOnKey | ModeWholeText : flags;
    if (flags & ModeFolder)
        m_separators = QStringLiteral("/");
    if (flags & ModeBarSeparated)
        m_list->AddFlags(CAutoCompleteList::kBarSeparated);
}

void CAutoCompleteEdit::SetSeparator(const QString& separators, QChar separatorChar)
{
    m_separators = separators;
    m_sepChar = separatorChar;
    Init();
    m_list->SetPrefixChar(separatorChar);
    // Replaces all mode flags, so flags to combine with token mode have to be set by a later
    // SetMode.
    SetMode(ModeToken);
}

void CAutoCompleteEdit::AddString(const QString& text)
{
    if (m_list)
        m_list->AddString(text);
}

void CAutoCompleteEdit::RemoveAll()
{
    if (m_list)
        m_list->RemoveAll();
}

void CAutoCompleteEdit::SetCueText(const QString& text)
{
    m_cue = text;
    update();
}

bool CAutoCompleteEdit::IsListVisible() const { return m_list && m_list->isVisible(); }

void CAutoCompleteEdit::HideList()
{
    if (m_list)
        m_list->hide();
}

// Walks left from n to the nearest separator and returns the position after it, or 0 if there is
// none. With ";" as separator, "ab;cd" and n = 4 give 3. At m_sepChar, after decides whether that
// character is left out of the token or starts it.
int CAutoCompleteEdit::TokenStart(int n, bool after) const
{
    const QString& t = m_current;
    if (n >= t.size() && t.size() != 1)
        n = int(t.size()) - 1;
    for (int i = n; i >= 0 && i < t.size(); --i) {
        const QChar c = t[i];
        if (!m_sepChar.isNull() && c == m_sepChar)
            return after ? i + 1 : i;
        if (m_separators.contains(c))
            return i + 1;
    }
    return 0;
}

// Only m_separators end a token; m_sepChar does not. The result is the separator's own position,
// or the text length if none follows.
int CAutoCompleteEdit::TokenEnd(int n) const
{
    const QString& t = m_current;
    int i = qMax(0, n);
    while (i < t.size() && !m_separators.contains(t[i]))
        ++i;
    return qMin(i, int(t.size()));
}

// Tells by 1 or 0 whether m_sepChar occurs at or before n. A text of one character gives 0 even if
// it is that character.
int CAutoCompleteEdit::SeparatorCharTest(int n) const
{
    const QString& t = m_current;
    if (t.size() == 1)
        return 0;
    if (n >= t.size())
        n = int(t.size()) - 1;
    if (m_sepChar.isNull() || n < 0)
        return 0;
    return t.left(n + 1).contains(m_sepChar) ? 1 : 0;
}

void CAutoCompleteEdit::Search(const QString& text)
{
    if (m_list) {
        // The edit may have been moved to another window since Init, and the list has to follow it
        // there.
        if (m_list->parentWidget() != window())
            m_list->setParent(window());
        m_list->FilterItems(-1, text, false);
    }
}

void CAutoCompleteEdit::OnTextChanged()
{
    if (!m_list)
        return;
    // Copied even while m_busy is set, because the token methods read m_current and not the edit.
    m_current = text();
    if (!m_busy) {
        const int p = cursorPosition();
        // The order of the tests ranks combined flags: path modes come before token mode, and
        // token mode before whole text.
        if (m_mode & (ModeFolder | ModeWholePath)) {
            if (m_mode & ModeWholePath) {
                if (m_current.isEmpty())
                    HideList();
                else
                    Search(m_current);
            } else if (m_current.size() > 2 && p == m_current.size()) {
                // The folder is read first so that the search runs over its entries. "C:/" is long
                // enough to get here, "C:" is not.
                ListFolder(m_current);
                Search(m_current);
            } else {
                HideList();
            }
        } else if (m_mode & ModeToken) {
            const int start = TokenStart(p - 1, true);
            const int end = TokenEnd(p);
            Search(m_current.mid(start, end - start));
        } else if (m_mode & ModeWholeText) {
            Search(m_current);
        }
    }
    emit AutoCompleteChanged();
}

void CAutoCompleteEdit::ListFolder(const QString& path)
{
    QString folder = path;
    // Cuts an unfinished name off: "C:/Work/ab" lists "C:/Work/". A path without a slash leaves no
    // folder, and the list keeps its items.
    if (!folder.endsWith(QLatin1Char('/'))) {
        const int slash = int(folder.lastIndexOf(QLatin1Char('/')));
        folder = slash >= 0 ? folder.left(slash + 1) : QString();
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Typing on within one folder filters the items already read, without going to the disk for
    // each key.
    if (folder == m_lastFolder && !m_list->AllItems().isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lastFolder = folder;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    if (!entries.isEmpty()) {
        QStringList items;
        for (const QFileInfo& e : entries) {
            if (e.isDir()) {
                if (m_mode & ModeNoFolders)
                    continue;
                items << folder + e.fileName() + QLatin1Char('/');
            } else {
                if (m_mode & ModeNoFiles)
                    continue;
                items << folder + e.fileName();
            }
        }
        m_list->RemoveAll();
        m_list->SetAllItems(items);
    }
    QApplication::restoreOverrideCursor();
}

// Enter and Esc return true even with no list open, so keyPressEvent checks IsListVisible before
// passing them on. A call from the list needs a navigation key too, since any other key returns
// before the current row is read.
bool CAutoCompleteEdit::HandleKey(int key, bool fromList)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        HideList();
        return true;
    }
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown && key != Qt::Key_End && key != Qt::Key_Home &&
        key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    if (!m_list)
        return false;
    // Only an empty edit opens the full list by key. With text in it and the list closed, the key
    // is left to the line edit.
    if (!m_list->isVisible() && (m_mode & ModeShowAllOnKey)) {
        if (text().isEmpty()) {
            m_list->ShowAllItems();
            return true;
        }
    }
    if (!m_list->isVisible())
        return false;
    if (m_mode & (ModeWholeText | ModeFolder | ModeWholePath)) {
        // Without this, SetText would start a search for the chosen text and refilter the list the
        // user is stepping through.
        m_busy = true;
        QString chosen = fromList ? m_list->CurrentText() : m_list->StepAndGetText(key);
        // The edit shows a folder without its closing slash, so typing "/" next changes the text
        // and lists that folder. A lone "/" is kept.
        if ((m_mode & ModeFolder) && chosen.endsWith(QLatin1Char('/')) && chosen.size() > 1)
            chosen.chop(1);
        m_list->SetCurrentRow(-1);
        SetText(chosen);
        setCursorPosition(int(text().size()));
        // Comes after SetText, because QLineEdit clears the modified flag when its text is set by
        // code.
        setModified(true);
        emit SuggestionTaken();
        m_busy = false;
        return true;
    }
    if (m_mode & ModeToken) {
        m_busy = true;
        // m_current may be stale if the text was set before the list existed, and the token bounds
        // must fit the text being cut.
        m_current = text();
        const int p = cursorPosition();
        const int start = TokenStart(p - 1, true);
        const int end = TokenEnd(p);
        const QString chosen = fromList ? m_list->CurrentText() : m_list->StepAndGetText(key);
        // Replaces just the token at the cursor: in "ab;cd;ef" with the cursor at 5, start is 3
        // and end is 5, so choosing "cdx" gives "ab;cdx;ef". The cursor then goes to the end of
        // the whole text.
        const QString updated = m_current.left(start) + chosen + m_current.mid(end);
        m_list->SetCurrentRow(-1);
        SetText(updated);
        emit SuggestionTaken();
        setModified(true);
        setCursorPosition(int(updated.size()));
        m_busy = false;
        return true;
    }
    return false;
}

void CAutoCompleteEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool closing = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    // Enter and Esc close an open list and stop there, so the dialog stays;
    // with the list closed they reach the dialog.
    if (closing ? IsListVisible() && HandleKey(key, false) : HandleKey(key, false)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// This and the other handlers call QLineEdit directly, passing over CSkinEdit.
void CAutoCompleteEdit::focusInEvent(QFocusEvent* event) { QLineEdit::focusInEvent(event); }

void CAutoCompleteEdit::focusOutEvent(QFocusEvent* event)
{
    HideList();
    QLineEdit::focusOutEvent(event);
}

void CAutoCompleteEdit::enterEvent(QEnterEvent* event) { QLineEdit::enterEvent(event); }
void CAutoCompleteEdit::leaveEvent(QEvent* event) { QLineEdit::leaveEvent(event); }

void CAutoCompleteEdit::paintEvent(QPaintEvent* event)
{
    // The base paints the background, so the cue and frame must be drawn after it.
    QLineEdit::paintEvent(event);
    QPainter p(this);
    if (IsCueShown()) {
        p.setFont(font());
        p.setPen(SkinColor::ToQColor(kCueColor));
        const QRect r = rect().adjusted(4, 0, -4, 0);
        p.drawText(r, int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(m_cue, Qt::ElideRight, r.width()));
    }
    p.setPen(SkinColor::ToQColor(kFrameColor));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both shrink
    // by 1 to keep the right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
