// The menu entries of scripts/install.sh: valid for the desktop, the icons
// the build drew, written only where they go and taken away by --remove
// unless edited since; the updater's refresh of the icons; the autostart
// entry names the same icon.
#include <DesktopEntryRefresh.h>
#include <XdgAutostart.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Both paths are macros set by the build, so the tests work on this source tree and on the
// programs built from it.
const QString kSource = QStringLiteral(QV_SOURCE_DIR);
const QString kProgramDir = QStringLiteral(QV_PROGRAM_DIR);
// Each name serves both as the name of the entry file and as the icon name inside it.
const QStringList kNames = {QStringLiteral("junhengbu"), QStringLiteral("junhengbu-waybiller")};
// Used as folder names of the icon theme and also as the expected width and height of the picture
// in them.
const QStringList kSizes = {QStringLiteral("48x48"), QStringLiteral("128x128"), QStringLiteral("256x256")};

// A code of -1 with no output stands for a program that did not start or did not finish in time.
struct ProcessRun {
    int code = -1;
    QString output;
};

// Runs a program to its end with the data folder and the home folder both pointed at dataHome, so
// a script that follows either variable writes into the test's folder and not into the user's.
// Error output is merged into the normal output, so messages can be searched whichever way they
// were written.
ProcessRun RunProgram(const QString& program, const QStringList& args, const QString& dataHome)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("HOME"), dataHome);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // Also false when the program could not be started. The result then has code -1, which a check
    // for failure alone would accept, so the refusal tests look at the message as well.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// Runs the install script through bash, so the file needs no execute permission. The arguments are
// a program folder or --remove.
ProcessRun Install(const QStringList& args, const QString& dataHome)
{
    return RunProgram(QStringLiteral("bash"), QStringList{kSource + QStringLiteral("/scripts/install.sh")} + args,
                      dataHome);
}

// Without the tool the result is -1 and a text naming the package, so the test fails with the
// cause shown and does not pass unchecked.
ProcessRun Validate(const QString& file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty())
        return {-1, QStringLiteral("desktop-file-validate is not installed (desktop-file-utils)")};
    return RunProgram(tool, {file}, QDir::tempPath());
}

// A file that cannot be opened reads as empty text, which then fails the caller's content checks.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A program folder whose name needs the Exec key's quoting, made of links
// to the build's programs and icons.
QString LinkedProgramFolder(const QTemporaryDir& dir, const QString& name)
{
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder);
    for (const QString& entry : {QStringLiteral("QVMain"), QStringLiteral("Waybiller"), QStringLiteral("icons")})
        QFile::link(kProgramDir + QLatin1Char('/') + entry, folder + QLatin1Char('/') + entry);
    return folder;
}

TEST(DesktopEntry, InstallWritesValidEntriesWithTheBuildsIconsAndRemoveTakesThemAway)
{
    struct Case {
        const char* folderName;  // nullptr: the build's own program folder
        const char* exec;        // the Exec value of the main entry, after the folder
    };
    // The third folder is named a$b`c"d\e. Quoting puts a backslash before each of $, `, " and \,
    // and the escaping of string values in desktop files then doubles every backslash. So $
    // becomes \\$ and the single backslash becomes four. C++ escaping doubles them once more in
    // this literal.
    const Case cases[] = {
        {nullptr, nullptr},
        {"钧衡簿 店1", nullptr},
        {"a$b`c\"d\\e", "a\\\\$b\\\\`c\\\\\"d\\\\\\\\e/QVMain\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderName ? c.folderName : "build/bin");
        // Each case gets fresh folders, so files left by one case cannot satisfy the checks of the
        // next.
        QTemporaryDir home;
        QTemporaryDir programs;
        ASSERT_TRUE(home.isValid() && programs.isValid());
        const QString folder =
            c.folderName ? LinkedProgramFolder(programs, QString::fromUtf8(c.folderName)) : kProgramDir;
        const ProcessRun install = Install({folder}, home.path());
        ASSERT_EQ(install.code, 0) << install.output.toStdString();

        for (const QString& name : kNames) {
            const QString entry = home.filePath(QStringLiteral("applications/%1.desktop").arg(name));
            const ProcessRun valid = Validate(entry);
            EXPECT_EQ(valid.code, 0) << valid.output.toStdString();
            // The validator can print warnings or hints and still exit with 0, so its output must
            // be empty too.
            EXPECT_TRUE(valid.output.trimmed().isEmpty()) << valid.output.toStdString();
            const QString text = ReadText(entry);
            // The line breaks on both sides make this match a whole line, so a longer icon name
            // that begins the same does not pass.
            EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=%1\n").arg(name)));
            EXPECT_TRUE(text.contains(QStringLiteral("\nCategories=Office;Finance;\n")));
            for (const QString& size : kSizes) {
                // A missing or unreadable picture loads as a null image and gives "0x0", so this
                // one comparison checks existence and size.
                const QImage icon(home.filePath(QStringLiteral("icons/hicolor/%1/apps/%2.png").arg(size, name)));
                EXPECT_EQ(QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height()), size) << name.toStdString();
            }
        }
        const QString main = ReadText(home.filePath(QStringLiteral("applications/junhengbu.desktop")));
        EXPECT_TRUE(main.contains(QStringLiteral("\nName=钧衡簿\n")));
        EXPECT_TRUE(main.contains(QStringLiteral("\nStartupWMClass=钧衡簿\n")));
        // The temporary folder in front of the name changes with each run, so only the escaped
        // tail is compared. Names that need no escaping are checked as a whole line.
        if (c.exec)
            EXPECT_TRUE(main.contains(QString::fromUtf8(c.exec))) << main.toStdString();
        else
            EXPECT_TRUE(main.contains(QStringLiteral("\nExec=\"%1/QVMain\"\n").arg(QDir(folder).absolutePath())))
                << main.toStdString();

        const ProcessRun remove = Install({QStringLiteral("--remove")}, home.path());
        ASSERT_EQ(remove.code, 0) << remove.output.toStdString();
        // Looks for exactly the files that were checked after installing: two entries and three
        // icon sizes for each.
        for (const QString& name : kNames) {
            EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("applications/%1.desktop").arg(name))));
            for (const QString& size : kSizes)
                EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("icons/hicolor/%1/apps/%2.png").arg(size, name))));
        }
    }
}

TEST(DesktopEntry, InstallRefusesAFolderWithoutThePrograms)
{
    QTemporaryDir home;
    QTemporaryDir empty;
    const ProcessRun install = Install({empty.path()}, home.path());
    EXPECT_NE(install.code, 0);
    // The message has to name the program that was not found, so a failure for some other reason
    // does not pass.
    EXPECT_TRUE(install.output.contains(QStringLiteral("QVMain"))) << install.output.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("applications/junhengbu.desktop"))));
}

TEST(DesktopEntry, InstallRefusesAFolderNameTheDesktopCannotStart)
{
    // The folders are made by the shell: a name that is not UTF-8 has no
    // QString.
    const QString make = QStringLiteral(
        "f=\"$2/$(printf '%b' \"$3\")\" && mkdir \"$f\" && "
        "for e in QVMain Waybiller icons; do ln -s \"$1/$e\" \"$f/$e\"; done && exec bash \"$4\" \"$f\"");
    // The names go through printf %b in the shell. It leaves a%e as it is and turns a\xffb into
    // the bytes 61 FF 62, which are not valid UTF-8. A percent sign begins a field code in an Exec
    // value.
    const QPair<const char*, const char*> cases[] = {{"a%e", "%"}, {"a\\xffb", "UTF-8"}};
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir home;
        QTemporaryDir programs;
        // After -c and the script text, "_" fills $0, so the program folder is $1, the parent
        // folder $2, the name $3 and the install script $4. The exec at the end makes the install
        // script's exit code the result.
        const ProcessRun install =
            RunProgram(QStringLiteral("bash"),
                       {QStringLiteral("-c"), make, QStringLiteral("_"), kProgramDir, programs.path(),
                        QString::fromLatin1(name), kSource + QStringLiteral("/scripts/install.sh")},
                       home.path());
        EXPECT_NE(install.code, 0);
        // Failing to make the folder would also give a non-zero code. The common message together
        // with the reason shows that it was the install script that refused, and why.
        EXPECT_TRUE(install.output.contains(QStringLiteral("桌面无法从菜单启动")) &&
                    install.output.contains(QLatin1String(reason)))
            << install.output.toStdString();
        EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("applications/junhengbu.desktop"))));
    }
}

TEST(DesktopEntry, InstallReplacesALinkWhereItsFileGoesAndWritesNothingThroughIt)
{
    QTemporaryDir home;
    QTemporaryDir outside;
    const QString mine = outside.filePath(QStringLiteral("mine.txt"));
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the user's own");
    file.close();
    const QString icon = home.filePath(QStringLiteral("icons/hicolor/48x48/apps/junhengbu.png"));
    const QString entry = home.filePath(QStringLiteral("applications/junhengbu.desktop"));
    const QString waybillEntry = home.filePath(QStringLiteral("applications/junhengbu-waybiller.desktop"));
    // The parent folders must exist, since making a link does not create them.
    QDir().mkpath(QFileInfo(icon).path());
    QDir().mkpath(QFileInfo(entry).path());
    ASSERT_TRUE(QFile::link(mine, icon));
    ASSERT_TRUE(QFile::link(mine, entry));
    // A link to a folder is a case of its own: a plain copy or move onto it would put the file
    // inside that folder.
    ASSERT_TRUE(QFile::link(outside.path(), waybillEntry));  // a link to a folder

    const ProcessRun install = Install({kProgramDir}, home.path());
    ASSERT_EQ(install.code, 0) << install.output.toStdString();
    EXPECT_EQ(ReadText(mine), QStringLiteral("the user's own"));
    // Hidden names are listed too, so a temporary file left in the linked folder would be noticed.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("mine.txt")});
    // isFile follows links and would be true for a link to a file as well, so the test for a link
    // is needed beside it.
    for (const QString& path : {icon, entry, waybillEntry})
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << path.toStdString();
    EXPECT_EQ(QImage(icon).width(), 48);
    EXPECT_TRUE(ReadText(entry).startsWith(QStringLiteral("[Desktop Entry]\n")));
}

TEST(DesktopEntry, RemoveLeavesAnEntryEditedSinceAndSaysWhich)
{
    QTemporaryDir home;
    ASSERT_EQ(Install({kProgramDir}, home.path()).code, 0);
    const QString entry = home.filePath(QStringLiteral("applications/junhengbu.desktop"));
    QFile file(entry);
    // Appending keeps the installed text and adds one line, as a user's small change would.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Keywords=记账;进销存;\n");
    file.close();
    const QString edited = ReadText(entry);

    const ProcessRun remove = Install({QStringLiteral("--remove")}, home.path());
    // Keeping an edited entry is not an error: the script still exits with 0 and reports the path
    // it left in place.
    ASSERT_EQ(remove.code, 0) << remove.output.toStdString();
    EXPECT_TRUE(remove.output.contains(entry) && remove.output.contains(QStringLiteral("没有删除")))
        << remove.output.toStdString();
    EXPECT_EQ(ReadText(entry), edited);
    // The kept entry still shows its icons; the other went with its own.
    for (const QString& size : kSizes) {
        // Icons are kept or removed together with the entry that uses them, so both outcomes
        // appear for every size.
        EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("icons/hicolor/%1/apps/junhengbu.png").arg(size))));
        EXPECT_FALSE(
            QFile::exists(home.filePath(QStringLiteral("icons/hicolor/%1/apps/junhengbu-waybiller.png").arg(size))));
    }
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("applications/junhengbu-waybiller.desktop"))));
}

TEST(DesktopEntry, AnUpdateRefreshesTheIconsOfItsOwnFolderOnly)
{
    QTemporaryDir home;
    QTemporaryDir programs;
    const QString ours = LinkedProgramFolder(programs, QStringLiteral("ours"));
    ASSERT_EQ(Install({ours}, home.path()).code, 0);
    // An old picture stands where the entry's icon is installed.
    const QString installed = home.filePath(QStringLiteral("icons/hicolor/48x48/apps/junhengbu.png"));
    // Only the width of this picture matters: 8 means untouched and 48 means replaced. Its pixels
    // are never set or read.
    QImage(8, 8, QImage::Format_ARGB32).save(installed);

    // The installed entry starts programs from another folder, so nothing is refreshed, the result
    // is 0 and the old picture stays.
    EXPECT_EQ(DesktopEntryRefresh::Run(programs.filePath(QStringLiteral("other")), home.path()), 0);
    EXPECT_EQ(QImage(installed).width(), 8);

    // The result is 2 although the test had changed only one picture.
    EXPECT_EQ(DesktopEntryRefresh::Run(ours, home.path()), 2);
    EXPECT_EQ(QImage(installed).width(), 48);
}

TEST(DesktopEntry, TheAutostartEntryIsValidAndNamesTheProgramsIcon)
{
    QTemporaryDir dir;
    const QString text = XdgAutostart::EntryText(QStringLiteral("/opt/钧衡簿/QVMain"), QStringLiteral("/opt/钧衡簿"),
                                                 QStringLiteral("钧衡簿"));
    // The same name the install script uses for the main program's icon, so the desktop finds the
    // picture in the icon theme.
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=junhengbu\n")));
    const QString file = dir.filePath(QStringLiteral("QVJHB.desktop"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The validator reads files, so the text is written out as UTF-8, the encoding of desktop
    // entries. The file is closed before the check, because buffered text might not have reached
    // it yet.
    out.write(text.toUtf8());
    out.close();
    const ProcessRun valid = Validate(file);
    EXPECT_EQ(valid.code, 0) << valid.output.toStdString();
}

}  // namespace
