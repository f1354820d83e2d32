/*
 * Finds the skin pictures that C++ sources ask for by reading string literals, without compiling
 * anything. Literals cuts the text into literals, FromFile turns those of one file into lookup
 * keys, and FromTree does so for whole folders. FromFile goes over the literals twice: first to
 * collect the folders, states and suffixes the file spells, then to combine them with its names
 * and stems. Each Asked is one picture that is needed, and its keys are alternatives for it.
 */
#include "SkinNamesScan.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace SkinNamesScan {

namespace {

// Used for a file that spells no state of its own.
const QStringList kStates = {QStringLiteral("normal"), QStringLiteral("on"), QStringLiteral("press"),
                             QStringLiteral("disable")};

QString Normalised(QString s)
{
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One pass is not enough for longer runs: "///" becomes "//" first and "/" only in the next
    // round.
    while (s.contains(QStringLiteral("//")))
        s.replace(QStringLiteral("//"), QStringLiteral("/"));
    return s;
}

bool IsPicture(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("\\.(bmp|png|jpe?g|gif)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(s).hasMatch();
}

// "normal.bmp", "_on.bmp", "nomal.bmp" (the print pair's spelling)…
bool IsStateSuffix(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^_?(normal|nomal|on|press|disable)\\.bmp$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(s).hasMatch();
}

// The part from "skin2/" on, or empty when the literal names no skin path.
QString SkinPart(const QString& s)
{
    // The folder has to start the text or follow a slash, so "myskin2/a.bmp" is no skin path,
    // while "/Skin2/A/X.bmp" gives "skin2/a/x.bmp".
    static const QRegularExpression re(QStringLiteral("(?:^|/)(skin2/.*)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(s);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// The keys of one state of the stems; the normal state is also spelt
// "nomal" (the print pair's pictures).
QStringList StateKeys(const QStringList& stems, const QString& state)
{
    QStringList keys;
    for (const QString& stem : stems) {
        // For "skin2/a/btn_" and "normal" this gives "skin2/a/btn_normal.bmp" and
        // "skin2/a/btn_nomal.bmp", of which one is enough.
        keys << stem + state + QStringLiteral(".bmp");
        if (state == QLatin1String("normal"))
            keys << stem + QStringLiteral("nomal.bmp");
    }
    return keys;
}

}  // namespace

std::vector<Literal> Literals(const QString& source)
{
    std::vector<Literal> out;
    int line = 1;
    const int n = int(source.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = source[i];
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (c == QLatin1Char('/') && i + 1 < n && source[i + 1] == QLatin1Char('/')) {
            while (i < n && source[i] != QLatin1Char('\n'))
                ++i;
            // Steps back so that the loop's own step lands on the line break again and the line is
            // counted.
            --i;
        } else if (c == QLatin1Char('/') && i + 1 < n && source[i + 1] == QLatin1Char('*')) {
            for (i += 2; i + 1 < n && !(source[i] == QLatin1Char('*') && source[i + 1] == QLatin1Char('/')); ++i)
                if (source[i] == QLatin1Char('\n'))
                    ++line;
            // Moves on to the closing slash; otherwise it would be read as the start of something
            // new.
            ++i;
        } else if (c == QLatin1Char('\'')) {
            // A character literal ('"' among them).
            for (++i; i < n && source[i] != QLatin1Char('\''); ++i)
                if (source[i] == QLatin1Char('\\'))
                    ++i;
        } else if (c == QLatin1Char('"')) {
            Literal lit;
            lit.line = line;
            for (++i; i < n && source[i] != QLatin1Char('"'); ++i) {
                if (source[i] == QLatin1Char('\\') && i + 1 < n) {
                    ++i;
                    // Only \n gets its meaning; any other escape leaves the character after the
                    // backslash, so btnl\\btnl_ in the source becomes btnl\btnl_ and an escaped
                    // quote does not end the literal.
                    lit.text += source[i] == QLatin1Char('n') ? QLatin1Char('\n') : source[i];
                } else {
                    lit.text += source[i];
                }
            }
            const qsizetype end = source.indexOf(QLatin1Char('\n'), i);
            // On the last line there is no line break, and a length of -1 takes the rest of the
            // text.
            lit.after = source.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out.push_back(lit);
        }
    }
    return out;
}

std::vector<Asked> FromFile(const QString& source, const QString& where)
{
    const std::vector<Literal> literals = Literals(source);
    // "verbar\\" and the like, joined to the skin folder at run time.
    static const QRegularExpression relativeFolder(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*/$"));
    // Collected from the whole file before any name is resolved, since a folder or suffix may be
    // spelt below the name that uses it.
    QStringList folders;
    QStringList subfolders;
    QStringList states;
    QStringList suffixes;
    for (const Literal& l : literals) {
        const QString s = Normalised(l.text);
        const QString skin = SkinPart(s);
        // Only a literal that ends with a slash counts as a folder; the folder of a full picture
        // path is not added.
        if (!skin.isEmpty() && skin.endsWith(QLatin1Char('/')) && !folders.contains(skin))
            folders << skin;
        if (skin.isEmpty() && relativeFolder.match(s).hasMatch())
            subfolders << s.toLower();
        if (IsStateSuffix(s)) {
            // "_on.bmp" and "on.bmp" both become "on": a stem brings its own underscore.
            QString state = s.toLower().section(QLatin1Char('.'), 0, 0);
            if (state.startsWith(QLatin1Char('_')))
                state.remove(0, 1);
            if (state == QLatin1String("nomal"))
                state = QStringLiteral("normal");
            if (!states.contains(state))
                states << state;
        }
        // "_on.bmp" lands here as well as in the states, so it also completes a name without
        // extension.
        if ((s.startsWith(QLatin1Char('.')) || s.startsWith(QLatin1Char('_'))) && IsPicture(s) &&
            !suffixes.contains(s.toLower()))
            suffixes << s.toLower();
    }
    // Loose stems are read only where the file spells the states it joins.
    const bool spellsStates = !states.isEmpty();
    // The defaults go in only after spellsStates was taken, or every file would seem to spell its
    // states. namesFolders below is taken before its fallback for the same reason.
    if (states.isEmpty())
        states = kStates;
    const bool namesFolders = !folders.isEmpty();
    if (folders.isEmpty())
        folders << QStringLiteral("skin2/");
    // The inner loop runs over a copy because folders grows inside it. The copy is taken anew for
    // each subfolder, so they also nest: "skin2/" with "a/" and "b/" gives "skin2/a/", "skin2/b/"
    // and "skin2/a/b/".
    for (const QString& sub : subfolders)
        for (const QString& folder : QStringList(folders))
            if (!folders.contains(folder + sub))
                folders << folder + sub;

    std::vector<Asked> out;
    static const QRegularExpression placeholder(QStringLiteral("[%<>…]"));
    // A name with a letter before its extension ("2.bmp" is a suffix).
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z0-9_/.-]*[A-Za-z][A-Za-z0-9_/.-]*\\.[a-z]+$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A stem below the skin folder ("btnl\\btnl_", "droparrow_").
    static const QRegularExpression relativeStem(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*(/[A-Za-z][A-Za-z0-9_]*)*_$"));
    for (const Literal& l : literals) {
        const QString s = Normalised(l.text);
        if (s.contains(placeholder))
            continue;
        const QString at = where + QLatin1Char(':') + QString::number(l.line);
        const QString skin = SkinPart(s);
        if (!skin.isEmpty()) {
            if (IsPicture(skin)) {
                out.push_back({{skin}, at});
            } else if (skin.endsWith(QLatin1Char('_'))) {
                // One entry for each state, so each of them has to be found on its own.
                for (const QString& state : states)
                    out.push_back({StateKeys({skin}, state), at});
            } else if (!skin.endsWith(QLatin1Char('/'))) {
                // Without a suffix literal in the file, such a name asks for nothing.
                for (const QString& suffix : suffixes)
                    out.push_back({{skin + suffix}, at});
            }
            continue;
        }
        // A loose stem joined to run-time text ("sys_" + a GUID) names a
        // file, not a button.
        static const QRegularExpression joinedToText(QStringLiteral("^\\)*\\s*\\+\\s*[A-Za-z_]"));
        // Only a plus sign followed by a letter or underscore rules a stem out, so "btn_" +
        // "on.bmp" remains one.
        if (namesFolders && spellsStates && relativeStem.match(s).hasMatch() &&
            !joinedToText.match(l.after).hasMatch()) {
            QStringList stems;
            for (const QString& folder : folders)
                stems << folder + s.toLower();
            // The folder is not known here, so each state gets one entry with a key for each
            // folder: two folders give two keys for "on" and four for "normal", with its second
            // spelling.
            for (const QString& state : states)
                out.push_back({StateKeys(stems, state), at});
            continue;
        }
        if (IsPicture(s) && !IsStateSuffix(s) && !s.startsWith(QLatin1Char('_')) && bare.match(s).hasMatch()) {
            Asked asked{{}, at};
            for (const QString& folder : folders)
                asked.keys << folder + s.toLower();
            out.push_back(asked);
        }
    }
    return out;
}

std::vector<Asked> FromTree(const QString& root, const QStringList& folders, const QStringList& skipFolders)
{
    std::vector<Asked> out;
    for (const QString& folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Counts on a root without a trailing slash: "/src/ui/a.cpp" under "/src" becomes
            // "ui/a.cpp", the form that skipFolders and where use.
            const QString rel = path.mid(root.size() + 1);
            bool skipped = false;
            for (const QString& skip : skipFolders)
                skipped = skipped || rel.startsWith(skip + QLatin1Char('/'));
            // The slash added to the skipped name keeps the match to whole folders: "ui" skips
            // "ui/a.cpp" but not "ui2/a.cpp".
            if (skipped)
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const std::vector<Asked> asked = FromFile(QString::fromUtf8(file.readAll()), rel);
            out.insert(out.end(), asked.begin(), asked.end());
        }
    }
    return out;
}

}  // namespace SkinNamesScan
