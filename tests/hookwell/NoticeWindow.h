#pragma once

// Xlib's macros (Bool, Status, None) stay out of the tests' headers.
struct _XDisplay;

// A window of a test client of its own on the X display: it counts the
// hook's notices it receives and makes button presses through XTEST.
class NoticeWindow {
public:
    NoticeWindow();
    ~NoticeWindow();
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    [[nodiscard]] bool isOpen() const { return m_display != nullptr; }
    [[nodiscard]] unsigned long id() const { return m_window; }

    // A press and release of the button (4 and 5 are the wheel).
    void Click(unsigned button);
    void Press(unsigned button);
    void Release(unsigned button);
    void MoveTo(int x, int y);
    // Waits up to timeoutMs for the count of notices received so far to
    // reach at least n; the count.
    int WaitForNotices(int n, int timeoutMs = 3000);
    [[nodiscard]] int notices() const { return m_notices; }
    // Notices whose message or parameters were not 1234, 0, 0.
    [[nodiscard]] int strayMessages() const { return m_stray; }

private:
    void Drain();

    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_atom = 0;
    int m_notices = 0;
    int m_stray = 0;
};
