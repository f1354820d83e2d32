/*
 * Reads the build files and the architecture map into sets of target names that can be compared.
 * CMakeLinks::Read strips comments from each CMakeLists.txt it keeps, gathers the targets, and
 * then records which of them each target links. ReadMapRows takes those target names as its
 * filter, so Read has to run first. Both are plain text scans: CMake is not run, and variables and
 * conditions are not evaluated.
 */
#include "CMakeLinks.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Comments must go before callsOf runs, because a parenthesis inside one would upset its count.
// Line breaks stay, so words on neighbouring lines do not join.
QString withoutComments(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
    }
    return lines.join(QLatin1Char('\n'));
}

// Prefixes are matched from the root of the source tree: "build" has no slash and so covers
// "build-debug/" too, and "." covers hidden folders. The root's own CMakeLists.txt is kept.
bool leftOut(const QString& relative)
{
    static const QStringList kOut = {QStringLiteral("tests/"), QStringLiteral("bench/"), QStringLiteral("fuzz/"),
                                     QStringLiteral("build"), QStringLiteral(".")};
    for (const QString& prefix : kOut)
        if (relative.startsWith(prefix))
            return true;
    return false;
}

// The arguments of every call of a command: name(arg arg ...), parentheses
// balanced, spread over lines.
QList<QStringList> callsOf(const QString& text, const QString& command)
{
    QList<QStringList> calls;
    // The command goes into the pattern unescaped, so it must be a plain word. The \b stops
    // add_library from matching inside my_add_library.
    const QRegularExpression start(QStringLiteral("\\b%1\\s*\\(").arg(command));
    for (auto it = start.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        qsizetype i = m.capturedEnd();
        int depth = 1;
        const qsizetype from = i;
        while (i < text.size() && depth > 0) {
            if (text[i] == QLatin1Char('('))
                ++depth;
            else if (text[i] == QLatin1Char(')'))
                --depth;
            ++i;
        }
        // The scan stops one past the closing parenthesis, hence the minus one. "add_library(QVBLL
        // STATIC a.cpp)" gives QVBLL, STATIC, a.cpp.
        calls.append(text.mid(from, i - from - 1).split(QRegularExpression(QStringLiteral("\\s+")),
                                                       Qt::SkipEmptyParts));
    }
    return calls;
}

}  // namespace

CMakeLinks CMakeLinks::Read(const QString& sourceDir)
{
    CMakeLinks result;
    QStringList texts;
    QDirIterator it(sourceDir, {QStringLiteral("CMakeLists.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The extra one skips the slash, so sourceDir must come without a trailing slash.
        const QString relative = path.mid(sourceDir.size() + 1);
        if (leftOut(relative))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            texts.append(withoutComments(QString::fromUtf8(file.readAll())));
    }
    // All targets are gathered before any link is read, since a file may link a library that is
    // declared in a file read later.
    for (const QString& text : texts)
        for (const QString& command : {QStringLiteral("add_library"), QStringLiteral("add_executable")})
            for (const QStringList& args : callsOf(text, command))
                if (!args.isEmpty())
                    result.targets.insert(args.first());
    for (const QString& text : texts)
        for (const QStringList& args : callsOf(text, QStringLiteral("target_link_libraries"))) {
            if (args.isEmpty())
                continue;
            QSet<QString>& linked = result.links[args.first()];
            // Keywords such as PUBLIC and outside libraries such as Qt6::Core drop out here, as
            // they are not among the targets. Repeated calls for one target add to the same set.
            for (qsizetype i = 1; i < args.size(); ++i)
                if (result.targets.contains(args[i]))
                    linked.insert(args[i]);
        }
    return result;
}

QList<MapRow> ReadMapRows(const QString& markdown, const QSet<QString>& knownTargets)
{
    QList<MapRow> rows;
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    auto targetsIn = [&](const QString& cell) {
        QSet<QString> names;
        for (auto it = quoted.globalMatch(cell); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (knownTargets.contains(name))
                names.insert(name);
        }
        return names;
    };
    bool inTable = false;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.startsWith(QStringLiteral("| folder | target |"))) {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        // The first line without a leading bar ends the table, and later tables are not read.
        if (!line.startsWith(QLatin1Char('|')))
            break;
        // The outer bars are not split off: the first cell keeps its leading "| ", which mid(2)
        // removes below.
        const QStringList cells = line.split(QStringLiteral(" | "));
        if (cells.size() < 4 || line.startsWith(QStringLiteral("|---")))
            continue;
        MapRow row;
        row.line = n + 1;
        row.folder = cells[0].mid(2);
        row.targets = targetsIn(cells[1]);
        const QString& last = cells.last();
        row.open = last.contains(QStringLiteral("everything above")) || last.contains(QStringLiteral("anything"));
        row.mayUse = targetsIn(last);
        rows.append(row);
    }
    return rows;
}
