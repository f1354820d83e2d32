#pragma once
#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// The program folder and the folders below it an install moves files in,
// each opened once without following a link and held until the install
// ends. Every step is taken relative to the held folders, never by path, so
// a folder swapped for a link after it was opened cannot lead a move, a
// removal or a look out of the program folder: the step acts in the folder
// that was opened, or it fails because a link stood there when it was.
class HeldFolders {
public:
    // folder ends in "/".
    explicit HeldFolders(const QString& folder);
    ~HeldFolders();
    HeldFolders(const HeldFolders&) = delete;
    HeldFolders& operator=(const HeldFolders&) = delete;

    [[nodiscard]] const QString& Path() const { return m_path; }

    // Every folder on the way to relative that exists is a real one, now
    // opened; the last part of relative is not looked at.
    [[nodiscard]] bool FoldersReal(const QString& relative);
    // Something stands at relative, a link counting as something.
    [[nodiscard]] bool Present(const QString& relative);
    // A real folder stands at relative.
    [[nodiscard]] bool IsFolder(const QString& relative);
    // The SHA-256 (lower-case hex) of the plain file at relative; empty for
    // a link, a folder or nothing.
    [[nodiscard]] QString Sha256(const QString& relative);
    // from renamed over to in one step (a link at to is replaced, not
    // followed); the folders on to's way made where missing.
    bool Move(const QString& from, const QString& to);
    // The file or link at relative gone.
    bool Remove(const QString& relative);
    // relative and all below it gone; a link is unlinked, never descended.
    bool RemoveTree(const QString& relative);
    // The bytes of the plain file at relative, at most limit + 1 of them;
    // none for a link, a folder or nothing.
    [[nodiscard]] std::optional<QByteArray> Read(const QString& relative, qint64 limit);
    // bytes written to a new file beside relative, on the disk, then renamed
    // over it: a link or a second name of another file standing there is
    // replaced, never written through. Readable by the owner only.
    bool Replace(const QString& relative, const QByteArray& bytes);

private:
    // The held folder for a relative folder path ("" is the program folder),
    // opened or made on the way; -1 when one on the way is missing (and
    // make is false), a link or no folder.
    int folder(const QString& relativeFolder, bool make);
    // The folder holding relative's last part, and that part's name.
    int parentOf(const QString& relative, bool make, QByteArray& name);

    QString m_path;
    std::map<QString, int> m_fds;
};
