/*
 * Adds each chunk to a running total and refuses once that total or the announced length passes
 * the applicable bound.
 */
#include "HttpBodyLimit.h"

bool HttpBodyLimit::Take(CURL* curl, qint64 size)
{
    if (m_exceeded)
        return false;
    curl_off_t announced = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    const qint64 bound = announced < 0 && m_unannounced >= 0 ? m_unannounced : m_max;
    m_taken += size;
    m_exceeded = static_cast<qint64>(announced) > bound || m_taken > bound;
    return !m_exceeded;
}
