#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <json/value.h>

#include <functional>

// Small services every part of the program makes on the stack: the program
// folder, text encodings, URL encoding, HTTP, AES and the system and time
// helpers. Byte strings of the system's code page are GBK (code page 936).
// The object keeps nothing between calls; the helpers that need no object
// are static, so both CUtil().X() and CUtil::X() work.
class CUtil {
public:
    CUtil();
    virtual ~CUtil();
    CUtil(const CUtil&) = delete;
    CUtil& operator=(const CUtil&) = delete;

    // ---- program folder and encodings (CUtil.cpp) ----
    // The program folder without its trailing "/"; with the flag every
    // backslash is written twice (for callers that embed it in escaped text).
    [[nodiscard]] static QString GetAppPath(bool doubleBackslashes = false);
    // Bytes of the text in the system code page.
    [[nodiscard]] static int GetAnsiLength(const QString& text);
    // Bytes up to the first zero byte, read in the system code page.
    [[nodiscard]] static QString AnsiToUnicode(const QByteArray& bytes);
    // The system-code-page bytes of the text, up to a first U+0000.
    [[nodiscard]] static QByteArray UnicodeToAnsi(const QString& text);
    [[nodiscard]] static QByteArray UnicodeToUtf8(const QString& text);
    // Letters and digits stay, blank becomes "+", every other byte %XX.
    [[nodiscard]] static QByteArray UrlEncode(const QByteArray& bytes);
    [[nodiscard]] static QString UrlEncodeString(const QByteArray& bytes);
    [[nodiscard]] static QString UrlEncodeAnsi(const QString& text);
    // Decodes at most len bytes of the Base64 text and reads the result, up
    // to its first zero byte, in the system code page.
    [[nodiscard]] static QString Base64DecodeString(const QString& text, int len);
    // The characters after the first key that follows the anchor, up to the
    // next double quote; empty when anchor, key or quote is missing.
    [[nodiscard]] static QString GetMidString(const QString& source, const QString& anchor, const QString& key);
    // Every character an ASCII letter or digit; true for the empty text.
    [[nodiscard]] static bool IsAlphaNumeric(const QString& text);
    // The SQL-literal form of a user text, in place (the programs that do
    // not link the business library use this copy of the rule).
    static void GetSafeString(QString& text);

    // ---- HTTP (CUtilHttp.cpp); every call blocks its thread ----
    // "Offline": no network interface is up and the probe address (key
    // ProbeUrl, section NETWORK of QVMain.ini) cannot be reached either.
    // Only http and https are spoken; TLS certificates are verified. Every
    // answer has a size bound (HttpBodyLimit); a longer one is a failure,
    // never a shortened answer.
    // GET with a time-out for the connection, for the answer's head and for
    // each stall of the body. The body text, "Offline" or "Error". The body
    // may be HttpBodyLimit::kReplyBytes long, or 32768 bytes when no length
    // is announced; an announced length of 0 gives "Error".
    [[nodiscard]] QString HttpPostAndResponeAsync(const QString& url, bool ansi, int timeoutMs);
    // GET; the body text, "Offline", or "Error" (also for any status outside
    // 200-299, for a body that did not arrive whole and for one over
    // HttpBodyLimit::kReplyBytes).
    [[nodiscard]] QString HttpGet(const QString& url, bool ansi = false);
    // Replaces the file only after the whole body of a 200 answer arrived;
    // anything else (also a body over HttpBodyLimit::kFileBytes) leaves an
    // existing file as it was and creates none.
    bool DownloadFile(const QString& url, const QString& path);
    // Form POST over TLS (certificate verified). true only for status 200,
    // and only then is reply set (UTF-8); an answer over 262144 bytes fails.
    bool HttpsPost(const QString& server, int port, const QString& object, const QByteArray& body, int length,
                   QString& reply);
    // As HttpsPost; secure means TLS on port 443 (port then unused), else
    // plain HTTP on port. Failures are logged.
    bool HttpPost(const QString& server, const QString& object, const QByteArray& body, int length, QString& reply,
                  bool secure, int port);
    // Where HttpPost connects: "https://server:443object" or
    // "http://server:portobject".
    [[nodiscard]] static QString PostUrl(const QString& server, const QString& object, bool secure, int port);

    // ---- AES-128-CBC (CUtilAes.cpp) ----
    // Base64 of the cipher text of the text's system-code-page bytes, URL
    // encoded with the flag. Empty when key or vector is longer than 16
    // characters (or 16 bytes).
    [[nodiscard]] static QString AesEncrypt(const QString& text, const QString& key, const QString& iv,
                                            bool urlEncode = false);
    // The plain text; empty for a wrong key size, a cipher text shorter than
    // one block or a padding that does not check out.
    [[nodiscard]] static QString AesDecrypt(const QString& text, const QString& key, const QString& iv);

    // ---- system and time helpers (CUtilSystem.cpp) ----
    // "%d.%d.%d.%d" of the file's version record; of the running program when
    // no path is given; empty when the file has none.
    [[nodiscard]] static QString GetFileVersion(const QString& path = {});
    // Seconds since 1970-01-01 00:00:00 of the time's own local fields, with
    // no time-zone shift.
    [[nodiscard]] static qint64 TimeToSeconds(const QDateTime& time);
    // "%d-%d-%d %d:%d:%d" of those seconds.
    [[nodiscard]] static QString SecondsToTimeString(quint32 seconds);
    // A local time read with "%d-%d-%d %d:%d:%d"; fields that are missing
    // count as 0, so a text that is no time gives an invalid QDateTime.
    [[nodiscard]] static QDateTime StringToTime(const QString& text);
    // A new GUID "%x-%x-%x-%02x%02x-%02x%02x%02x%02x%02x%02x", then "-" and
    // the suffix (at most 10 characters) when one is given.
    [[nodiscard]] static QString CreateGuidString(const QString& suffix = {});
    // The name of the running system (for usage statistics) and a detail
    // line ending in "\n". false when nothing can be read.
    static bool GetOSName(QString& name, QString& detail);
    // Opens a web address (http or https only) in the user's browser without
    // waiting: 1 when a browser was started, 0 otherwise. With no browser
    // set on the desktop the no-browser notice (below) gets the address.
    static int OpenUrl(const QString& url);
    // A browser is set: $BROWSER, the system's x-www-browser or www-browser,
    // or the desktop's default web browser (xdg-settings).
    [[nodiscard]] static bool HasDesktopBrowser();
    // What tells the user of an address that no browser can open; the
    // program installs its message box at start. Empty: nothing is shown.
    static void SetNoBrowserNotice(std::function<void(const QString&)> notice);

    // ---- JSON (CUtilJson.cpp) ----
    // Parses the text in the system code page (string values of the tree
    // hold its bytes; JsonText reads them back). Null for an empty text or
    // one that does not parse; errors go to the log.
    [[nodiscard]] static Json::Value ParseJsonData(const QString& text);
    // A string member of a tree made by ParseJsonData, as text.
    [[nodiscard]] static QString JsonText(const Json::Value& value);
};

// The text in the system code page.
[[nodiscard]] QByteArray CStringToStdString(const QString& text);
// Today's date as "yyyy-MM-dd".
[[nodiscard]] QString GetTodayString();
