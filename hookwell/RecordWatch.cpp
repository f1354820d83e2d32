#include "RecordWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/record.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

namespace {

// How long Start waits for the server to begin recording.
constexpr auto kStartWait = std::chrono::seconds(3);

}  // namespace

struct RecordWatch::Impl {
    const std::atomic<Hookwell::Window>* target = nullptr;
    Display* control = nullptr;    // creates, disables and frees the context
    Display* data = nullptr;       // the recorded events; the thread's own
    xcb_connection_t* send = nullptr;  // the notices; the thread's own
    xcb_atom_t atom = XCB_ATOM_NONE;
    XRecordRange* range = nullptr;
    XRecordContext context = 0;
    std::thread thread;
    std::promise<bool> started;
    bool startTold = false;  // the thread only

    ~Impl()
    {
        if (thread.joinable()) {
            // Ends XRecordEnableContext on the data connection.
            XRecordDisableContext(control, context);
            XSync(control, False);
            thread.join();
        }
        if (context)
            XRecordFreeContext(control, context);
        if (range)
            XFree(range);
        if (data)
            XCloseDisplay(data);
        if (control)
            XCloseDisplay(control);
        if (send)
            xcb_disconnect(send);
    }

    void TellStarted(bool ok)
    {
        if (startTold)
            return;
        startTold = true;
        started.set_value(ok);
    }

    bool InternAtom()
    {
        const auto cookie = xcb_intern_atom(send, 0, std::uint16_t(std::strlen(Hookwell::kMessageAtom)),
                                            Hookwell::kMessageAtom);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(send, cookie, nullptr);
        if (!reply)
            return false;
        atom = reply->atom;
        std::free(reply);
        return atom != XCB_ATOM_NONE;
    }

    void Notify()
    {
        const Hookwell::Window window = target->load();
        if (window != 0) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = xcb_window_t(window);
            event.type = atom;
            event.data.data32[0] = std::uint32_t(Hookwell::kMessageId);
            // An empty mask sends to the client that made the window. The
            // check waits for the server, so a window that is gone costs
            // an error reply here and nothing else.
            const xcb_void_cookie_t cookie = xcb_send_event_checked(
                send, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
            std::free(xcb_request_check(send, cookie));
        }
#ifndef NDEBUG
        std::fputs("\r\nMouse HOOK!\r\n", stderr);
#endif
    }

    static void OnRecord(XPointer closure, XRecordInterceptData* record)
    {
        auto* self = reinterpret_cast<Impl*>(closure);
        if (record->category == XRecordStartOfData) {
            self->TellStarted(true);
        } else if (record->category == XRecordFromServer && record->data && record->data_len > 0) {
            // A device event in wire form: type, then the button number.
            const auto* bytes = reinterpret_cast<const unsigned char*>(record->data);
            const int type = bytes[0] & 0x7F;
            const int button = bytes[1];
            if (type == ButtonPress && (button == Button1 || button == Button3))
                self->Notify();
        }
        XRecordFreeData(record);
    }

    void Run()
    {
        const Status ok = XRecordEnableContext(data, context, &Impl::OnRecord, reinterpret_cast<XPointer>(this));
        // Told already when recording began; a refusal ends here at once.
        TellStarted(ok != 0);
    }
};

RecordWatch::RecordWatch(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

RecordWatch::~RecordWatch() = default;

std::unique_ptr<RecordWatch> RecordWatch::Start(const std::atomic<Hookwell::Window>& target)
{
    auto impl = std::make_unique<Impl>();
    impl->target = &target;
    impl->control = XOpenDisplay(nullptr);
    if (!impl->control)
        return nullptr;
    int major = 0;
    int minor = 0;
    if (!XRecordQueryVersion(impl->control, &major, &minor))
        return nullptr;
    const char* name = DisplayString(impl->control);
    impl->data = XOpenDisplay(name);
    if (!impl->data)
        return nullptr;
    impl->send = xcb_connect(name, nullptr);
    if (xcb_connection_has_error(impl->send) || !impl->InternAtom())
        return nullptr;

    impl->range = XRecordAllocRange();
    if (!impl->range)
        return nullptr;
    impl->range->device_events.first = ButtonPress;
    impl->range->device_events.last = ButtonPress;
    XRecordClientSpec clients = XRecordAllClients;
    impl->context = XRecordCreateContext(impl->control, 0, &clients, 1, &impl->range, 1);
    if (!impl->context)
        return nullptr;
    // The data connection must see the context before it enables it.
    XSync(impl->control, False);

    std::future<bool> started = impl->started.get_future();
    Impl* raw = impl.get();
    impl->thread = std::thread([raw] { raw->Run(); });
    if (started.wait_for(kStartWait) != std::future_status::ready || !started.get())
        return nullptr;  // ~Impl disables the context and joins
    return std::unique_ptr<RecordWatch>(new RecordWatch(std::move(impl)));
}
