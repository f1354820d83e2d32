// The settings table is the one place a setting's key and default stand:
// no program source types a key of it again, and a seeded setting's
// default is the seeded value.
#include <SysSettings.h>

#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral(QV_SOURCE_DIR);

QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(SettingsTable, KeysAreUniqueAndTypedOnlyInTheTable)
{
    QSet<QString> keys;
    for (const SysSettingDef* def : SysSettings::kAll)
        EXPECT_FALSE(keys.contains(def->Key() + def->Section())) << def->key;
    for (const SysSettingDef* def : SysSettings::kAll)
        keys.insert(def->Key());
    const QStringList folders = {QStringLiteral("qvbll"), QStringLiteral("qvmain"), QStringLiteral("uikit"),
                                 QStringLiteral("waybiller"), QStringLiteral("upgrade"), QStringLiteral("platform")};
    for (const QString& folder : folders) {
        QDirIterator it(kSource + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QStringLiteral("qvbll/SysSettings.h")))
                continue;
            const QString text = read(path);
            for (const QString& key : keys) {
                // A key typed into a settings call: the statement around
                // the literal reads or writes a setting. (The same word as a
                // column name or a log label is no setting.)
                for (const QString& literal : {QStringLiteral("QStringLiteral(\"%1\")").arg(key),
                                               QStringLiteral("QLatin1String(\"%1\")").arg(key)}) {
                    for (qsizetype at = text.indexOf(literal); at >= 0; at = text.indexOf(literal, at + 1)) {
                        const qsizetype from = text.lastIndexOf(QLatin1Char(';'), at) + 1;
                        const qsizetype to = text.indexOf(QLatin1Char(';'), at);
                        const QString statement = text.mid(from, to < 0 ? -1 : to - from);
                        EXPECT_FALSE(statement.contains(QStringLiteral("SysSetting")) ||
                                     statement.contains(QStringLiteral("IniFile::")))
                            << path.mid(kSource.size() + 1).toStdString() << " types the setting key "
                            << key.toStdString();
                    }
                }
            }
        }
    }
}

TEST(SettingsTable, ASeededSettingDefaultsToItsSeed)
{
    const QStringList lines =
        read(kSource + QStringLiteral("/qvmain/schema/seeds/SysSetting.tsv")).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 1);
    int rows = 0;
    int seeded = 0;
    for (const QString& line : lines.mid(1)) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() < 2)
            continue;
        ++rows;
        for (const SysSettingDef* def : SysSettings::kAll)
            if (def->Key() == cells[0]) {
                EXPECT_EQ(def->Default(), cells[1].trimmed()) << def->key;
                ++seeded;
            }
    }
    EXPECT_EQ(seeded, rows) << "every seeded setting has its row in the table";
}
