#pragma once
#include <QLibrary>
#include <QString>

// The mouse-hook library for as long as the object lives: loaded by name,
// its hook started for a window; the destructor releases the hook and
// unloads the library. A library that is missing, broken or without its
// exports, or a window that is no X window (Wayland, offscreen), leaves the
// session without a hook: Running() is false and nothing else changes.
class CMouseHookSession {
public:
    // libraryPath: the library's file name without its platform suffix,
    // e.g. programFolder + "hookwell". window: its X window id, 0 for none.
    CMouseHookSession(const QString& libraryPath, unsigned long window);
    ~CMouseHookSession();
    CMouseHookSession(const CMouseHookSession&) = delete;
    CMouseHookSession& operator=(const CMouseHookSession&) = delete;

    [[nodiscard]] bool Loaded() const { return m_library.isLoaded(); }
    [[nodiscard]] bool Running() const { return m_running; }
    // Why there is no hook, for the log; empty while it runs.
    [[nodiscard]] const QString& Failure() const { return m_failure; }

private:
    QLibrary m_library;
    bool m_running = false;
    QString m_failure;
};
