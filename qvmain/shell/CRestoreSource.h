#pragma once
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The file chosen for a restore, read once into a private copy in the
// program folder: the check and the restore both read that copy, so a file
// replaced meanwhile (in a shared or synced folder) changes nothing. Only a
// regular file (links followed) that is not the shop's own data file is
// read; a pipe or a device is never opened for reading, so nothing waits
// on one. The copy and its folder go with the object.
class CRestoreSource {
public:
    enum class State {
        Copied,
        Missing,     // no such file, or it cannot be opened for reading
        NotAFile,    // a folder, pipe, device or socket
        ShopData,    // the shop's own data.db (or a link to it)
        Unreadable,  // reading it failed part-way
        NoCopy,      // the private copy could not be written
    };

    // What the chosen file is, asked without opening it: Copied when it
    // may be read.
    [[nodiscard]] static State Inspect(const QString& chosen, const QString& dataFile);

    // Reads chosen into a new owner-only folder of programFolder (ending
    // in "/").
    CRestoreSource(const QString& chosen, const QString& dataFile, const QString& programFolder);

    [[nodiscard]] State Result() const { return m_state; }
    // The private copy; empty unless Copied.
    [[nodiscard]] const QString& Copy() const { return m_copy; }
    // Why the file is not taken, for the owner; empty when copied.
    [[nodiscard]] QString Reason() const;
    // The system's own words, for the log.
    [[nodiscard]] const QString& Detail() const { return m_detail; }

private:
    bool Read(int from, int to);

    State m_state = State::Missing;
    QString m_copy;
    QString m_detail;
    std::unique_ptr<QTemporaryDir> m_folder;
};
