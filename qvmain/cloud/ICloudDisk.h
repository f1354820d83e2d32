#pragma once
#include "CloudProgress.h"

#include <QString>
#include <QList>

#include <cstdint>

// Result codes of the cloud disk. 0, WrongPassword and NoSpace are the
// codes the backup dialog knows; the rest are ours, one per kind of failure,
// so the log and the tests can tell them apart.
namespace CloudCode {
constexpr std::uint32_t Ok = 0;
constexpr std::uint32_t WrongPassword = 0x80041017;  // 401 or 403
constexpr std::uint32_t NoSpace = 0x8004101C;        // 507 Insufficient Storage
constexpr std::uint32_t Network = 0x80042001;        // connection lost, short body
constexpr std::uint32_t Tls = 0x80042002;            // certificate or handshake refused
constexpr std::uint32_t ServerError = 0x80042003;    // an answer status the request cannot use
constexpr std::uint32_t BadReply = 0x80042004;       // unreadable, oversized or inconsistent answer
constexpr std::uint32_t Cancelled = 0x80042005;      // CloudProgress::Cancel
constexpr std::uint32_t RefusedAddress = 0x80042006; // address, redirect or name not allowed
constexpr std::uint32_t Timeout = 0x80042007;        // connect time-out or a stalled transfer
constexpr std::uint32_t NoTicket = 0x80042008;       // unknown or dropped ticket
constexpr std::uint32_t LocalFile = 0x80042009;      // the local file cannot be read or written
constexpr std::uint32_t TooLarge = 0x8004200A;       // 413: the server's upload limit
constexpr std::uint32_t NoConnection = 0x8004200B;   // connection refused, or the name not found
constexpr std::uint32_t NoFolder = 0x8004200C;       // 404 for a folder: it is not on the server
// A 5xx answer other than 503 (which says busy, try later): a fault of the
// server itself that no retry mends. Its status rides in the low bits, so
// the message can name it.
constexpr std::uint32_t ServerFault = 0x80043000;
constexpr std::uint32_t OfServerFault(long status) { return ServerFault | (std::uint32_t(status) & 0xFFFu); }
// The status of a ServerFault code, 0 for any other code.
constexpr long ServerFaultStatus(std::uint32_t code)
{
    return (code & ~0xFFFu) == ServerFault ? long(code & 0xFFFu) : 0;
}
}  // namespace CloudCode

// One entry of a folder listing.
struct CloudFileEntry {
    static constexpr int kFile = 1;
    static constexpr int kFolder = 2;
    int type = kFile;
    QString name;
    QString id;
    QString modifyTime;  // local time, "%Y-%m-%d %H:%M:%S"; empty when the server gave none
    qint64 size = -1;
};

// The cloud disk as the backup dialog and its workers use it. Every call
// may run on a worker thread and blocks until its requests have ended; a
// transfer's progress object is read by the window thread meanwhile.
//
// A ticket is an opaque random text that stands for the server, the account
// and the password inside this object only: it never goes into a request,
// a URL or the log, and it is dropped at Logout and with the object.
// Folder and file ids are paths below the server address ("" is the top).
class ICloudDisk {
public:
    virtual ~ICloudDisk() = default;

    // A server address that redirects within its own host is followed, and
    // the address it led to serves the session. refusedHost, when given,
    // gets the other host a refused redirect pointed to.
    virtual std::uint32_t Login(const QString& server, const QString& account, const QString& password,
                                QString& ticket, QString* refusedHost = nullptr) = 0;
    virtual void Logout(const QString& ticket) = 0;
    // The id of the named folder inside parentId, also when it exists already.
    virtual std::uint32_t NewFolder(const QString& ticket, const QString& parentId, const QString& name,
                                    QString& folderId) = 0;
    // The entries inside the folder, without the folder itself.
    virtual std::uint32_t EnumFiles(const QString& ticket, const QString& folderId,
                                    QList<CloudFileEntry>& entries) = 0;
    // Uploads localFile as remoteName into folderId; fileId is the new file's id.
    virtual std::uint32_t Upload(const QString& ticket, const QString& folderId, const QString& remoteName,
                                 const QString& localFile, QString& fileId, CloudProgress& progress) = 0;
    // Downloads the file over localFile; on failure localFile is as it was.
    virtual std::uint32_t Download(const QString& ticket, const QString& fileId, const QString& localFile,
                                   CloudProgress& progress) = 0;
    // Ends the transfer running with this progress object; it returns Cancelled.
    virtual void Cancel(CloudProgress& progress) { progress.Cancel(); }
};
