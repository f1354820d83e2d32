#pragma once
class QCoreApplication;

// Qt's own texts (file, print and colour dialogs, the print preview's
// toolbar, the standard buttons) in Chinese, whatever the system's locale
// says: the program speaks Chinese throughout. The catalogues are the ones
// Qt installs (QLibraryInfo's translations folder).
namespace QtTranslations {

// Loads the catalogues into the application, which owns them afterwards.
// Returns false when Qt's Chinese catalogue is not installed; the program
// then runs with Qt's English texts.
bool InstallChinese(QCoreApplication& app);

}  // namespace QtTranslations
