/*
 * Keeps named windows and shows an existing one again before asking the maker for a new one.
 * Entries hold QPointers, so a window deleted elsewhere reads as null, and its entry stays until
 * Close or CleanHidden removes it.
 */
#include "CAuxWindowList.h"

#include <QStringList>

CAuxWindowList::~CAuxWindowList()
{
    // No event loop may run after the owner is gone: delete at once.
    for (Entry& e : m_entries)
        delete e.window.data();
}

// Schedules the deletion and clears the pointer; the caller removes the entry.
void CAuxWindowList::Destroy(Entry& e)
{
    // The window may be the one running the call that brought us here.
    if (e.window)
        e.window->deleteLater();
    e.window = nullptr;
}

bool CAuxWindowList::Open(const QString& name)
{
    // An entry whose window is gone is passed over, so a second entry of the same name may follow
    // it. The window is hidden first and readied by the presenter before it shows.
    for (Entry& e : m_entries) {
        if (e.name == name && e.window) {
            e.window->hide();
            if (m_present)
                m_present(e.window);
            e.window->show();
            e.window->raise();
            e.window->activateWindow();
            return true;
        }
    }
    if (!m_make)
        return false;
    QWidget* window = m_make(name);
    if (!window)
        return false;
    m_entries.push_back({name, window});
    window->hide();
    if (m_present)
        m_present(window);
    window->show();
    return true;
}

void CAuxWindowList::Close(const QString& name)
{
    if (name.isEmpty()) {
        for (Entry& e : m_entries)
            Destroy(e);
        m_entries.clear();
        return;
    }
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->name == name) {
            Destroy(*it);
            // The base of the next reverse iterator points at the very element that it stands on.
            m_entries.erase(std::next(it).base());
            return;
        }
    }
}

void CAuxWindowList::CleanHidden()
{
    // Counting down keeps the remaining indices right after an erase.
    for (auto i = m_entries.size(); i-- > 0;) {
        Entry& e = m_entries[i];
        if (!e.window || !e.window->isVisible()) {
            Destroy(e);
            m_entries.erase(m_entries.begin() + qsizetype(i));
        }
    }
}

QWidget* CAuxWindowList::Window(const QString& name) const
{
    for (const Entry& e : m_entries)
        if (e.name == name)
            return e.window;
    return nullptr;
}

QStringList CAuxWindowList::Names() const
{
    QStringList names;
    for (const Entry& e : m_entries)
        names << e.name;
    return names;
}
