/*
 * Ties a libcurl handle to an object's lifetime; failed initialisation leaves it null, so callers
 * test it first.
 */
#include "CurlEasy.h"

#include <mutex>

CurlEasy::CurlEasy()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_handle = curl_easy_init();
    if (m_handle)
        curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
}

CurlEasy::~CurlEasy()
{
    if (m_handle)
        curl_easy_cleanup(m_handle);
}
