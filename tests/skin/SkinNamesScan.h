#pragma once
#include <QString>
#include <QStringList>

#include <vector>

// The skin pictures a source tree asks for, read from its string literals.
// A literal "\Skin2\…\x.bmp" names a picture; "\Skin2\…\btn_h_" is a button
// stem that takes the state suffixes of its file ("normal.bmp", "_on.bmp"…,
// or the four states when the file has none); "\Skin2\…\name" without an
// extension takes the file's own suffix literals (".bmp", "_focus.bmp");
// a bare "name.bmp" lies in one of the skin folders its file names (or
// Skin2 itself). Literals with placeholders ("%1", "<stem>") and comments
// are passed over.
namespace SkinNamesScan {

struct Asked {
    QStringList keys;  // lookup keys ("skin2/…", lower case); any one will do
    QString where;     // "folder/file.cpp:line"
};

// The string literals of a C++ text with their lines, comments left out.
struct Literal {
    QString text;   // escapes resolved
    int line = 0;
    QString after;  // the source text that follows, on the same line
};
[[nodiscard]] std::vector<Literal> Literals(const QString& source);

// The pictures one file asks for.
[[nodiscard]] std::vector<Asked> FromFile(const QString& source, const QString& where);

// The pictures every .cpp and .h under the folders of the root ask for.
[[nodiscard]] std::vector<Asked> FromTree(const QString& root, const QStringList& folders,
                                          const QStringList& skipFolders);

}  // namespace SkinNamesScan
