#include "NamedSharedMemory.h"

#include <QSharedMemory>

#include <cstring>

NamedSharedMemory::NamedSharedMemory(const QString& name) : m_mem(std::make_unique<QSharedMemory>(name)) {}

NamedSharedMemory::~NamedSharedMemory()
{
    if (m_mem->isAttached())
        m_mem->detach();
}

bool NamedSharedMemory::openExisting()
{
    if (m_mem->isAttached())
        return true;
    return m_mem->attach(QSharedMemory::ReadWrite);
}

bool NamedSharedMemory::create(int size)
{
    if (m_mem->isAttached())
        return true;
    // A new block comes zero-filled from the system; clearing it here
    // could wipe what a process that attached in between has written.
    if (m_mem->create(size, QSharedMemory::ReadWrite)) {
        m_created = true;
        return true;
    }
    return m_mem->error() == QSharedMemory::AlreadyExists && m_mem->attach(QSharedMemory::ReadWrite);
}

bool NamedSharedMemory::isAttached() const { return m_mem->isAttached(); }

QString NamedSharedMemory::readText() const
{
    if (!m_mem->isAttached())
        return {};
    m_mem->lock();
    const auto* units = static_cast<const char16_t*>(m_mem->constData());
    const qsizetype max = m_mem->size() / 2;
    qsizetype len = 0;
    while (len < max && units[len] != 0)
        ++len;
    QString text(reinterpret_cast<const QChar*>(units), len);
    m_mem->unlock();
    return text;
}

void NamedSharedMemory::writeText(const QString& text)
{
    if (!m_mem->isAttached())
        return;
    m_mem->lock();
    const qsizetype max = m_mem->size() / 2 - 1;
    const qsizetype len = std::min<qsizetype>(text.size(), max);
    auto* units = static_cast<char16_t*>(m_mem->data());
    std::memcpy(units, text.utf16(), size_t(len) * 2);
    units[len] = 0;
    m_mem->unlock();
}
