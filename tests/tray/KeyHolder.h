#pragma once

struct _XDisplay;

// Another X client that holds a key grab on the root window (Xlib's macros
// stay out of the tests' headers).
class KeyHolder {
public:
    // keysym with the X modifier mask.
    KeyHolder(unsigned long keysym, unsigned int modifiers);
    ~KeyHolder();
    KeyHolder(const KeyHolder&) = delete;
    KeyHolder& operator=(const KeyHolder&) = delete;

    [[nodiscard]] bool isHolding() const { return m_display != nullptr; }

private:
    _XDisplay* m_display = nullptr;
};
