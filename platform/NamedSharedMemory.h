#pragma once
#include <QString>
#include <memory>

class QSharedMemory;

// A block of memory shared between the processes of the system by name (the
// log level lives in "SuperLogShareMem"). The first process creates it; the
// others attach to it.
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
    [[nodiscard]] bool isAttached() const;
    [[nodiscard]] bool createdHere() const noexcept { return m_created; }

    // Reads and writes a zero-ended UTF-16 text at the start of the block.
    [[nodiscard]] QString readText() const;
    void writeText(const QString& text);

private:
    std::unique_ptr<QSharedMemory> m_mem;
    bool m_created = false;
};
