#pragma once
#include <QString>

#include <cstddef>

// A block of memory shared between the processes of the system by name (the
// log level lives in "SuperLogShareMem"). The first process creates it; the
// others attach to it. It lives in POSIX shared memory, one per user (as a
// Windows mapping is one per session), and takes no lock: a system-wide lock
// left behind by a process that died would stop every later start, and the
// block only ever holds a short text that each process writes whole.
class NamedSharedMemory {
public:
    explicit NamedSharedMemory(const QString& name);
    ~NamedSharedMemory();
    NamedSharedMemory(const NamedSharedMemory&) = delete;
    NamedSharedMemory& operator=(const NamedSharedMemory&) = delete;

    // Attaches to an existing block; false when none exists.
    bool openExisting();
    // Creates the block (zero-filled); when another process created it in
    // the meantime, attaches instead. False when neither works.
    bool create(int size);
    [[nodiscard]] bool isAttached() const noexcept { return m_data != nullptr; }
    [[nodiscard]] bool createdHere() const noexcept { return m_created; }

    // Reads and writes a zero-ended UTF-16 text at the start of the block.
    [[nodiscard]] QString readText() const;
    void writeText(const QString& text);

    // Removes the name (processes attached keep their block); for tests,
    // which use names of their own.
    static bool remove(const QString& name);

private:
    bool map(int fd, std::size_t size);

    QString m_name;
    char16_t* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_created = false;
};
