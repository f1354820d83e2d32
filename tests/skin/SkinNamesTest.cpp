#include "SkinNamesScan.h"

#include <FunIconPainter.h>
#include <ShellPictures.h>
#include <SkinPictures.h>
#include <UsersPictures.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

using SkinNamesScan::Asked;

// Pictures a window asks for that the program deliberately leaves to a
// file, each with the window's own way out.
const std::map<QString, const char*> kLeftToFiles = {
    // The combo boxes draw their own chevron without these.
    {QStringLiteral("skin2/dropdown.bmp"), "the combo box draws its chevron"},
    {QStringLiteral("skin2/dropdown_on.bmp"), "the combo box draws its chevron"},
    // The lock window shows the program's name in place of a maker's mark.
    {QStringLiteral("skin2/quorvel_logo.bmp"), "the lock window writes the name"},
    // The update check's downloads: the names on the download server, the
    // store advert it saves and the login picture's spare copy it restores
    // from (the login dialog draws its own picture without one).
    {QStringLiteral("skin2/loginl.bmp"), "a name on the download server"},
    {QStringLiteral("skin2/tbadv.bmp"), "a name on the download server"},
    {QStringLiteral("skin2/adv/tbadv.bmp"), "a downloaded advert"},
    {QStringLiteral("skin2/login/loginl0.bmp"), "the downloaded login picture's spare copy"},
    // Read by the scan from a file that joins all four states elsewhere;
    // the bill page gives its cashier button no disabled picture.
    {QStringLiteral("skin2/alipay_disable.bmp"), "not loaded: the cashier button has three states"},
};

// The function icons of the Func seed ("F1030_S.bmp"…): the home tiles draw
// them by function code when no file ships.
struct SeedIcon {
    QString file;  // lower case
    QString code;
    QString name;
};
std::vector<SeedIcon> SeedIcons()
{
    std::vector<SeedIcon> icons;
    QFile seed(QStringLiteral(QV_SOURCE_DIR "/qvmain/schema/seeds/Func.tsv"));
    if (!seed.open(QIODevice::ReadOnly))
        return icons;
    const QStringList head = QString::fromUtf8(seed.readLine()).trimmed().split(QLatin1Char('\t'));
    const qsizetype name = head.indexOf(QStringLiteral("FuncName"));
    const qsizetype code = head.indexOf(QStringLiteral("FuncCode"));
    const qsizetype small = head.indexOf(QStringLiteral("SmallIcon"));
    const qsizetype big = head.indexOf(QStringLiteral("BigIcon"));
    while (!seed.atEnd()) {
        const QStringList row = QString::fromUtf8(seed.readLine()).split(QLatin1Char('\t'));
        if (row.size() < head.size())
            continue;
        for (const qsizetype column : {small, big})
            if (!row[column].isEmpty())
                icons.push_back({row[column].toLower(), row[code], row[name]});
    }
    return icons;
}

// The add-application tile's icon and the icon of a record without one are
// drawn by the same painter.
bool IsFunctionIcon(const QString& key, const QSet<QString>& seedFiles)
{
    const QString file = QFileInfo(key).fileName();
    return seedFiles.contains(file) || file == QLatin1String("add_func_s.bmp") ||
           file == QLatin1String("add_func_b.bmp") || key == QLatin1String("skin2/funicon/big.bmp");
}

// The build's program folder, where the shipped files lie, for the life of
// a test.
class ProgramFolderOfTheBuild {
public:
    ProgramFolderOfTheBuild() : m_old(qgetenv("QV_HOME")), m_had(qEnvironmentVariableIsSet("QV_HOME"))
    {
        qputenv("QV_HOME", QV_PROGRAM_DIR);
    }
    ~ProgramFolderOfTheBuild()
    {
        if (m_had)
            qputenv("QV_HOME", m_old);
        else
            qunsetenv("QV_HOME");
    }
    ProgramFolderOfTheBuild(const ProgramFolderOfTheBuild&) = delete;
    ProgramFolderOfTheBuild& operator=(const ProgramFolderOfTheBuild&) = delete;

private:
    const QByteArray m_old;
    const bool m_had;
};

bool Found(const QString& key)
{
    const QString path = QStringLiteral("\\") + key;
    return !SkinPictures::Picture(path).isNull() || !UsersPictures::Picture(path).isNull() ||
           !ShellPictures::Picture(path).isNull();
}

std::vector<Asked> TheProgram()
{
    return SkinNamesScan::FromTree(QStringLiteral(QV_SOURCE_DIR),
                                   {QStringLiteral("qvmain"), QStringLiteral("upgrade"), QStringLiteral("waybiller"),
                                    QStringLiteral("uikit"), QStringLiteral("hookwell")},
                                   // The painters themselves.
                                   {QStringLiteral("uikit/skin")});
}

QStringList Keys(const std::vector<Asked>& asked)
{
    QStringList keys;
    for (const Asked& a : asked)
        keys << a.keys.join(QLatin1Char('|'));
    return keys;
}

}  // namespace

TEST(SkinNames, TheScanReadsLiteralsStemsAndBareNames)
{
    const struct {
        const char* source;
        QStringList keys;
    } cases[] = {
        // A whole path, in either slash and any case; comments are passed over.
        {"f(\"\\\\Skin2\\\\Dialog\\\\Btn_H_Normal.bmp\"); // \"\\\\Skin2\\\\x.bmp\"\n/* \"Skin2/y.bmp\" */",
         {"skin2/dialog/btn_h_normal.bmp"}},
        {"p(folder + \"Skin2/alipay/t.bmp\");", {"skin2/alipay/t.bmp"}},
        // A stem takes the four states, or the states its file names.
        {"b(\"\\\\Skin2\\\\btn\\\\btn_big_\");",
         {"skin2/btn/btn_big_normal.bmp|skin2/btn/btn_big_nomal.bmp", "skin2/btn/btn_big_on.bmp",
          "skin2/btn/btn_big_press.bmp", "skin2/btn/btn_big_disable.bmp"}},
        {"b(\"\\\\skin2\\\\main\\\\btn_min_\"); s + \"normal.bmp\"; s + \"on.bmp\";",
         {"skin2/main/btn_min_normal.bmp|skin2/main/btn_min_nomal.bmp", "skin2/main/btn_min_on.bmp"}},
        // A loose stem joins the file's skin folders where the file spells
        // its states, and means nothing elsewhere.
        {"\"\\\\Skin2\\\\\" + s; p(\"btnl\\\\btnl_\"); s + \"_press.bmp\";",
         {"skin2/btnl/btnl_press.bmp"}},
        {"\"\\\\Skin2\\\\myphoto\\\\\" + s; p(\"sys_\");", {}},
        {"\"\\\\Skin2\\\\myphoto\\\\\" + s; p(QStringLiteral(\"sys_\") + guid); s + \"on.bmp\";", {}},
        // A name without extension takes the file's suffixes.
        {"\"\\\\Skin2\\\\welcome\\\\syswel1\"; s + \".bmp\"; s + \"_focus.bmp\";",
         {"skin2/welcome/syswel1.bmp", "skin2/welcome/syswel1_focus.bmp"}},
        // A bare name lies in one of the file's skin folders, else in Skin2.
        {"\"\\\\Skin2\\\\FunIcon\\\\\" + n; \"\\\\Skin2\\\\\" + m; q(\"km_mini.bmp\");",
         {"skin2/funicon/km_mini.bmp|skin2/km_mini.bmp"}},
        {"q(\"verbar/verbar.bmp\");", {"skin2/verbar/verbar.bmp"}},
        // Placeholders, folders alone and other texts name nothing.
        {"a(\"Skin2/%1_%2.jpg\"); b(\"Skin2/FunIcon/<SmallIcon>\"); c(\"\\\\Skin2\\\\\"); d(\"*.bmp\"); e('\"');",
         {}},
    };
    for (const auto& c : cases) {
        const QStringList keys = Keys(SkinNamesScan::FromFile(QString::fromUtf8(c.source), QStringLiteral("x.cpp")));
        EXPECT_EQ(keys, c.keys) << c.source;
    }
}

TEST(SkinNames, EveryPictureTheWindowsAskForIsDrawnOrLeftToAFile)
{
    const ProgramFolderOfTheBuild home;
    const std::vector<Asked> asked = TheProgram();
    // The scan sees the program's pictures (a broken scan finds none).
    ASSERT_GT(asked.size(), 400u);

    QSet<QString> seedFiles;
    for (const SeedIcon& icon : SeedIcons())
        seedFiles.insert(icon.file);
    ASSERT_FALSE(seedFiles.isEmpty());

    QSet<QString> reported;
    QStringList missing;
    for (const Asked& a : asked) {
        bool ok = false;
        for (const QString& key : a.keys)
            ok = ok || kLeftToFiles.count(key) > 0 || IsFunctionIcon(key, seedFiles) || Found(key);
        const QString name = a.keys.join(QStringLiteral(" or "));
        if (!ok && !reported.contains(name)) {
            reported.insert(name);
            missing << name + QStringLiteral("  (") + a.where + QLatin1Char(')');
        }
    }
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " pictures have neither a shipped file nor a painter:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(SkinNames, TheNamesLeftToFilesAreStillAskedFor)
{
    // A name the windows no longer ask for leaves the list.
    QSet<QString> keys;
    for (const Asked& a : TheProgram())
        for (const QString& key : a.keys)
            keys.insert(key);
    for (const auto& [key, why] : kLeftToFiles)
        EXPECT_TRUE(keys.contains(key)) << key.toStdString() << " (" << why << ")";
}

TEST(SkinNames, EveryFunctionOfTheSeedHasADrawnIcon)
{
    const std::vector<SeedIcon> icons = SeedIcons();
    ASSERT_GT(icons.size(), 20u);
    for (const SeedIcon& icon : icons) {
        const QImage drawn = FunIconPainter::Drawn(icon.code, icon.name);
        EXPECT_EQ(drawn.size(), QSize(FunIconPainter::kIconSize, FunIconPainter::kIconSize)) << icon.file.toStdString();
    }
}
