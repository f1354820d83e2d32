#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What an install is about to move, kept in its staging folder from before
// the first file moves until after the last. A start that finds one knows
// the install was stopped and what each file's three places are: the new
// file in staging, the installed one, the old one kept in the previous
// folder. Paths are relative to the program folder, so a folder moved
// since still recovers.
struct InstallRecord {
    struct File {
        QString member;      // the path in the archive: below staging and previous
        QString target;      // where it goes in the program folder
        bool existed = false;  // a file stood at target; it is kept below previous
        QString sha256;      // hex, of the new file
    };
    QString staging;   // ending in "/"
    QString previous;  // ending in "/"
    QList<File> files;

    // The record's name in the staging folder; an archive member of that
    // name (or of its temporary file's) is never installed.
    static const QString kFileName;
    static const QString kTempName;

    // The records in the staging folders of the updater's folder, as paths;
    // folders that are links are passed over.
    [[nodiscard]] static QStringList Find(const QString& folder);
    // Written to a temporary file, flushed to the disk and renamed over path.
    [[nodiscard]] bool Write(const QString& path) const;
    // false for a record this program did not write whole, one naming a
    // path outside the program folder, or one that is no plain file.
    [[nodiscard]] static bool Read(const QString& path, InstallRecord& out);
    // The record gone, and that on the disk.
    static bool Remove(const QString& path);
    // A path below a folder: relative, no empty, "." or ".." part, no
    // backslash or control character.
    [[nodiscard]] static bool IsPlainRelative(const QString& path);
    // Everything written to the file system holding folder is on the disk.
    static void SyncDisk(const QString& folder);
};

// upgrade/install.lock, held by an install from before it unpacks until
// its end and by every start while it looks for records, so that a program
// starting while the updater installs waits for it to end instead of
// running on files being replaced or taking the record for a stopped one.
// The updater's folder is made first. The system lets go when the holder
// dies, however it ends.
class InstallLock {
public:
    explicit InstallLock(const QString& folder);
    ~InstallLock();
    InstallLock(const InstallLock&) = delete;
    InstallLock& operator=(const InstallLock&) = delete;

    // false when the folder cannot be written or the updater's folder is a
    // link: nothing is guarded, so no install may run.
    [[nodiscard]] bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
