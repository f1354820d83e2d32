#include "CHookMessageFilter.h"

#include <Hookwell.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

CHookMessageFilter::CHookMessageFilter(QObject* parent) : QObject(parent)
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const auto cookie =
        xcb_intern_atom(c, 0, std::uint16_t(std::strlen(Hookwell::kMessageAtom)), Hookwell::kMessageAtom);
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr)) {
        m_atom = reply->atom;
        std::free(reply);
    }
    if (m_atom != XCB_ATOM_NONE)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

CHookMessageFilter::~CHookMessageFilter()
{
    if (m_atom != XCB_ATOM_NONE && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CHookMessageFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (m->type != m_atom || m->format != 32)
        return false;
    emit windowMessage(int(m->data.data32[0]), m->window);
    return true;
}
