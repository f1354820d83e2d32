#pragma once

class CQVMainServices;

// Holds the main window's busy flag around long work on the main
// connection. Other holders are waited for, polling every 100 ms, at most
// maxPauses times (a negative count waits as long as it takes); then the
// flag is held in any case, and released by the destructor. Holders count,
// so work that overlaps after a timed-out wait never releases the flag of
// the other.
class CBusyGuard {
public:
    static constexpr int kPauses = 11;
    static constexpr int kPauseMs = 100;

    explicit CBusyGuard(CQVMainServices& main, int maxPauses = kPauses);
    ~CBusyGuard();
    CBusyGuard(const CBusyGuard&) = delete;
    CBusyGuard& operator=(const CBusyGuard&) = delete;

    // Holds the flag only when nobody does: for jobs that are skipped while
    // the connection is busy. held() tells which.
    struct TryTag {};
    CBusyGuard(CQVMainServices& main, TryTag);
    [[nodiscard]] bool held() const { return m_held; }

private:
    CQVMainServices& m_main;
    bool m_held = false;
};
