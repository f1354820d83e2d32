#include "NamedSharedMemory.h"

#include <QFile>

#include <algorithm>
#include <atomic>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// "/<name>.<uid>": one object per user, no further slashes.
QByteArray objectName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('/'), QLatin1Char('_'));
    return "/" + QFile::encodeName(n) + "." + QByteArray::number(::getuid());
}

// Units are read and written one at a time and whole, so a reader in
// another process sees each unit either old or new.
char16_t loadUnit(char16_t* p) { return std::atomic_ref<char16_t>(*p).load(std::memory_order_relaxed); }
void storeUnit(char16_t* p, char16_t v) { std::atomic_ref<char16_t>(*p).store(v, std::memory_order_relaxed); }

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};
}  // namespace

NamedSharedMemory::NamedSharedMemory(const QString& name) : m_name(name) {}

NamedSharedMemory::~NamedSharedMemory()
{
    if (m_data)
        ::munmap(m_data, m_size);
}

bool NamedSharedMemory::map(int fd, std::size_t size)
{
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED)
        return false;
    m_data = static_cast<char16_t*>(p);
    m_size = size;
    return true;
}

bool NamedSharedMemory::openExisting()
{
    if (m_data)
        return true;
    const Fd fd(::shm_open(objectName(m_name).constData(), O_RDWR, 0600));
    struct stat st {};
    // A block whose creator has not sized it yet counts as missing; create()
    // then joins it.
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_size < 2)
        return false;
    return map(fd.get(), std::size_t(st.st_size));
}

bool NamedSharedMemory::create(int size)
{
    if (m_data)
        return true;
    if (size < 2)
        return false;
    const QByteArray name = objectName(m_name);
    int raw = ::shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    const bool created = raw >= 0;
    if (!created && errno == EEXIST)
        raw = ::shm_open(name.constData(), O_RDWR, 0600);
    const Fd fd(raw);
    if (fd.get() < 0)
        return false;
    // New memory comes zero-filled. Whoever finds the block smaller than
    // asked (its creator may not have sized it yet) sizes it; growing keeps
    // what is there.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return false;
    if (st.st_size < size && ::ftruncate(fd.get(), size) != 0)
        return false;
    if (!map(fd.get(), std::size_t(std::max<off_t>(st.st_size, size))))
        return false;
    m_created = created;
    return true;
}

QString NamedSharedMemory::readText() const
{
    if (!m_data)
        return {};
    QString text;
    const std::size_t max = m_size / 2;
    for (std::size_t i = 0; i < max; ++i) {
        const char16_t u = loadUnit(m_data + i);
        if (u == 0)
            break;
        text.append(QChar(u));
    }
    return text;
}

void NamedSharedMemory::writeText(const QString& text)
{
    if (!m_data)
        return;
    const std::size_t len = std::min<std::size_t>(std::size_t(text.size()), m_size / 2 - 1);
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    // The end mark first, so a reader never runs into a stale tail.
    storeUnit(m_data + len, 0);
    for (std::size_t i = 0; i < len; ++i)
        storeUnit(m_data + i, units[i]);
}

bool NamedSharedMemory::remove(const QString& name) { return ::shm_unlink(objectName(name).constData()) == 0; }
