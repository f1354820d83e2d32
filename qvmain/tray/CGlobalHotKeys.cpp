/*
 * Takes key combinations from the whole X11 desktop and reports them as a signal with the key's
 * id. Register translates each key symbol to a key code, grabs it on the root window and remembers
 * it in m_grabs. From then on nativeEventFilter compares incoming key presses with that list and
 * emits hotKey. Unregister undoes both the filter and the grabs; it runs before every new
 * registration and on destruction, so at most one set of keys is held.
 */
#include "CGlobalHotKeys.h"

#include "TrayNames.h"

#include <CSuperLog.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr unsigned int kControl = XCB_MOD_MASK_CONTROL;
constexpr unsigned int kAlt = XCB_MOD_MASK_1;
// Caps Lock and Num Lock must not stop a hot key: each key is grabbed with
// every combination of the two.
constexpr unsigned int kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The modifiers that count when a press is compared. With Num Lock on, Ctrl+Down arrives with
// state 4 | 16 = 20, and masking leaves 4, which is kControl. Shift stays in, so Ctrl+Shift+Down
// does not match.
constexpr unsigned int kRelevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

xcb_connection_t* Connection()
{
    // Null when there is no application object or Qt does not run on X11, as under Wayland; the
    // callers then skip all X requests.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The first key code that carries the key symbol in any column; 0 for none.
unsigned char KeycodeOf(xcb_connection_t* c, unsigned int keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    // Both ends are included: codes 8 to 255 make 248, which still fits the 8-bit count of the
    // request.
    const int count = setup->max_keycode - first + 1;
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(count)), nullptr);
    if (!reply)
        return 0;
    // Points into the reply, so the reply may be freed only after the search.
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    unsigned char found = 0;
    // The table holds perCode symbols for each key code in turn: with 7 per code, entry 15 belongs
    // to i = 2, which is code 10 when the first is 8.
    for (int i = 0; i < count && !found; ++i)
        for (int j = 0; j < perCode; ++j)
            if (syms[i * perCode + j] == keysym) {
                found = static_cast<unsigned char>(first + i);
                break;
            }
    std::free(reply);
    return found;
}

bool GrabKey(xcb_connection_t* c, unsigned char keycode, unsigned int modifiers)
{
    // Not owner events: the key goes to the grab also while one of the
    // program's own windows has the focus, as a system hot key does.
    const xcb_void_cookie_t cookie = xcb_grab_key_checked(c, 0, Root(c), std::uint16_t(modifiers), keycode,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // Waits for the server's answer, so a combination held by another program is noticed here. The
    // error belongs to the caller and must be freed.
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    std::free(error);
    return error == nullptr;
}

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace

QList<CGlobalHotKeys::Key> CGlobalHotKeys::ProgramKeys()
{
    return {
        {TrayNames::kHotKeyCtrlDown, 0xFF54, kControl, QStringLiteral("Ctrl+Down")},
        {TrayNames::kHotKeyCtrlUp, 0xFF52, kControl, QStringLiteral("Ctrl+Up")},
        {TrayNames::kHotKeyCtrlRight, 0xFF53, kControl, QStringLiteral("Ctrl+Right")},
        {TrayNames::kHotKeyAltDelete, 0xFFFF, kAlt, QStringLiteral("Alt+Delete")},
        {TrayNames::kHotKeyAltDecimal, 0xFFAE, kAlt, QStringLiteral("Alt+KP_Decimal")},
    };
}

CGlobalHotKeys::CGlobalHotKeys(QObject* parent) : QObject(parent) {}

CGlobalHotKeys::~CGlobalHotKeys() { Unregister(); }

int CGlobalHotKeys::Register(const QList<Key>& keys)
{
    Unregister();
    xcb_connection_t* c = Connection();
    if (!c) {
        Log(QStringLiteral("此桌面不提供全局热键，热键未注册"));
        return 0;
    }
    for (const Key& key : keys) {
        const unsigned char keycode = KeycodeOf(c, key.keysym);
        if (keycode == 0) {
            Log(QStringLiteral("键盘上没有热键%1的键，未注册").arg(key.name));
            continue;
        }
        if (!GrabKey(c, keycode, key.modifiers)) {
            Log(QStringLiteral("热键%1已被其他程序占用，未注册").arg(key.name));
            continue;
        }
        // The grab without locks alone decides success. The lock variants follow with their
        // results ignored, and one entry stands for all four: for Ctrl these are the masks 4, 6,
        // 20 and 22.
        m_grabs.append({key.id, keycode, key.modifiers});
        for (unsigned int mask : kLockMasks)
            if (mask != 0)
                GrabKey(c, keycode, key.modifiers | mask);
    }
    // Without a single grabbed key no filter is installed, so other events are not slowed down.
    if (!m_grabs.isEmpty() && !m_filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
    return int(m_grabs.size());
}

void CGlobalHotKeys::Unregister()
{
    // The application object may already be gone when the destructor gets here.
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    m_filtering = false;
    xcb_connection_t* c = Connection();
    if (c) {
        // Walks the same masks as Register, so the lock variants are released too. Ungrabbing one
        // that was refused has no effect.
        for (const Grab& g : m_grabs)
            for (unsigned int mask : kLockMasks)
                xcb_ungrab_key(c, g.keycode, Root(c), std::uint16_t(g.modifiers | mask));
        // xcb buffers requests; without the flush the keys could stay taken for a while.
        xcb_flush(c);
    }
    m_grabs.clear();
}

bool CGlobalHotKeys::IsRegistered(int id) const
{
    for (const Grab& g : m_grabs)
        if (g.id == id)
            return true;
    return false;
}

bool CGlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before the type is
    // compared.
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    for (const Grab& g : m_grabs)
        if (key->detail == g.keycode && (key->state & kRelevant) == g.modifiers) {
            // Returning true ends the handling, so Qt does not also deliver the press to a window.
            emit hotKey(g.id);
            return true;
        }
    return false;
}
