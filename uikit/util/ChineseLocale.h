#pragma once
#include <QByteArray>

class QCoreApplication;

// The programs speak Chinese whatever the system's locale says: Qt's own
// dialogs take their texts from the Chinese catalogues (QtTranslations) and
// their dates, sizes and month names from the locale. Qt reads the
// system's locale while the application object starts, so a program makes
// this object first and installs it on the application right after:
//
//   ChineseLocale chinese;
//   QApplication qt(argc, argv);
//   chinese.Install(qt);
//
// The program's own number and date texts keep their fixed formats. A
// library that reads the locale while it loads, before main, leaves Qt
// the system's one: see FileDialogDates for the file dialogs' dates.
class ChineseLocale {
public:
    // Makes Qt read the system's locale as zh_CN.
    ChineseLocale();
    // Puts the environment back if Install was not called.
    ~ChineseLocale();
    ChineseLocale(const ChineseLocale&) = delete;
    ChineseLocale& operator=(const ChineseLocale&) = delete;

    // The environment back as it was (for the C library and the programs
    // started from here), zh_CN as Qt's default locale and the Chinese
    // catalogues. False when Qt's catalogue is not installed.
    bool Install(QCoreApplication& app);

private:
    void Restore();

    QByteArray m_lcAll;
    bool m_hadLcAll = false;
    bool m_restored = false;
};
