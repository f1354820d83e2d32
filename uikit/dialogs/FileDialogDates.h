#pragma once

class QApplication;

// Qt's file dialog writes its 修改日期 column in the system's locale, which
// Qt reads once, at its first use. A program whose libraries use it while
// they load, before main (the web pages' engine does), keeps the system's
// plain C locale there whatever ChineseLocale says after. Installed once
// on the application, this writes that column of every file dialog shown
// from then on in the dialog's own locale, like the rest of the dialog.
namespace FileDialogDates {
void Install(QApplication& app);
}
