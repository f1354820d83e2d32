/*
 * Finds files by listing one folder and testing each name against a wildcard pattern, where only
 * the last path part may hold wildcards; the existence test stops at the first match, the listing
 * collects all.
 */
#include "FileSearch.h"

#include <QDir>
#include <QFileInfo>

namespace {
// "*" any run, "?" one character; nothing else is special.
bool wildcardMatch(QStringView name, QStringView pattern)
{
    // starP is the last "*" seen and starN the end of the run it covers. On a mismatch that run
    // grows by one: "aab" against "*ab" fails at "b", restarts at the second "a" and matches.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty run.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool hasWildcard(const QString& s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

QStringList matches(const QString& pattern, bool firstOnly)
{
    const QFileInfo info(pattern);
    QString name = info.fileName();
    // Without wildcards no folder is read and the pattern itself is the result.
    if (!hasWildcard(name))
        return info.exists() ? QStringList{pattern} : QStringList{};
    if (name == QLatin1String("*.*"))
        name = QStringLiteral("*");
    const QDir dir = info.dir();
    QStringList found;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (wildcardMatch(entry, name)) {
            found << dir.filePath(entry);
            if (firstOnly)
                break;
        }
    }
    return found;
}
}  // namespace

bool IsFileExist(const QString& pattern)
{
    return !pattern.isEmpty() && !matches(pattern, true).isEmpty();
}

void GetFileList(const QString& pattern, QStringList& out)
{
    if (!pattern.isEmpty())
        out += matches(pattern, false);
}

int FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir() ? 1 : 0;
}
