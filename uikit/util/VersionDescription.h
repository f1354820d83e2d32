#pragma once
#include <QMap>
#include <QString>

// The version description the download server publishes (root element
// ver): the newest version, the installer, and the SHA-256 of every file
// the program installs from the maker's servers:
//
//   <ver>
//     <new>2.1.0.5</new>
//     <filename>Setup.exe</filename>          (optional)
//     <link>https://.../Setup.exe</link>
//     <sha256>hex of the installer</sha256>
//     <files>
//       <file name="QVAdv.ini" sha256="hex"/>  (one per published file)
//     </files>
//     <old>2.1.0.4</old>                       (the updater's, optional)
//     <description>release notes</description> (the updater's, optional)
//   </ver>
//
// The main program and the updater read it with this one parser.
struct VersionDescription {
    QString newVersion;
    QString oldVersion;
    QString description;
    QString fileName;
    QString link;
    QString installerSha256;
    QMap<QString, QString> fileSha256;  // by file name

    // A reply that is no such document gives an empty description.
    [[nodiscard]] static VersionDescription Parse(const QString& xml);

    // The installer's plain file name: filename, else the part of link
    // after its last "/"; empty when that is no plain name.
    [[nodiscard]] QString InstallerName() const;
    // The name under which the updater leaves an installer for later: the
    // version put before the last four characters (Setup.exe, 2.1.0.5:
    // Setup2.1.0.5.exe). Empty when there is no installer name.
    [[nodiscard]] QString PendingInstallerName() const;
    // The checksum of a published file; empty when the description has none.
    [[nodiscard]] QString HashOf(const QString& name) const { return fileSha256.value(name); }
};

// A name from outside that may only ever name a file in a folder of ours.
[[nodiscard]] bool IsPlainFileName(const QString& name);
