/*
 * Answers which windows are open, from Qt's own widget list and, on X11, from the window manager's
 * list. Title searches try the program's windows first and ask the X server only when none
 * matches. The pop-up search tries the modal widget, then the active window, then the other
 * top-level widgets, all through one ownership test, and the dialog check builds on its result.
 * Without an X11 connection the X11 parts report nothing instead of failing.
 */
#include "ShellWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Null when there is no application object or Qt runs on another platform, such as Wayland;
// callers test for that.
xcb_connection_t* X11Connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    // The 1 means "only if it exists": an unknown name gives XCB_ATOM_NONE and creates nothing on
    // the server.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

QByteArray Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // The length limit counts 32-bit units, so 4096 asks for at most 16384 bytes.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr);
    QByteArray value;
    if (reply && reply->type == type)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply) * (reply->format / 8));
    // The reply belongs to the caller; the bytes were copied into value before, and free accepts
    // the null of a failed request.
    std::free(reply);
    return value;
}

// The windows the window manager lists, by their UTF-8 names; nothing
// without a window manager that keeps the list.
bool ListedTitleExists(const QString& title)
{
    xcb_connection_t* c = X11Connection();
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t list = Atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t name = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    // A missing atom means that no client has used the name yet, so no such list or title can
    // exist.
    if (list == XCB_ATOM_NONE || name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return false;
    const QByteArray ids = Property(c, root, list, XCB_ATOM_WINDOW);
    const QByteArray wanted = title.toUtf8();
    const auto* windows = reinterpret_cast<const xcb_window_t*>(ids.constData());
    for (qsizetype i = 0; i < ids.size() / qsizetype(sizeof(xcb_window_t)); ++i)
        if (Property(c, windows[i], name, utf8) == wanted)
            return true;
    return false;
}

bool IsPopupOf(const QWidget* w, const QWidget* main)
{
    if (!w || w == main || !w->isWindow() || !w->isVisible())
        return false;
    // Open menus and tooltips are windows to Qt too, but must not count as dialogs.
    if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
        return false;
    // Climbs through parents across window borders, so nested dialogs count: for a box owned by a
    // dialog owned by a page of main, the dialog's window is itself, then the page's window is
    // main.
    for (const QWidget* owner = w->parentWidget(); owner; owner = owner->parentWidget())
        if (owner->window() == main)
            return true;
    return false;
}

}  // namespace

namespace ShellWindows {

bool TitleExists(const QString& title)
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return true;
    return ListedTitleExists(title);
}

QWidget* LastPopup(QWidget* mainWindow)
{
    if (!mainWindow)
        return nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    if (IsPopupOf(modal, mainWindow))
        return modal;
    QWidget* active = QApplication::activeWindow();
    if (IsPopupOf(active, mainWindow))
        return active;
    // None is active (the program is in the background): the last one made
    // stands for the one used last.
    QWidget* last = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsPopupOf(w, mainWindow))
            last = w;
    return last ? last : mainWindow;
}

// Relies on LastPopup returning the main window itself when it finds no pop-up.
bool DialogOpen(QWidget* mainWindow) { return mainWindow && LastPopup(mainWindow) != mainWindow; }

unsigned long X11WindowOf(QWidget* window)
{
    if (!window || !X11Connection())
        return 0;
    // window() makes a child widget give its top-level's id. winId() creates the native window if
    // there is none yet, so the connection is tested first.
    return static_cast<unsigned long>(window->window()->winId());
}

}  // namespace ShellWindows
