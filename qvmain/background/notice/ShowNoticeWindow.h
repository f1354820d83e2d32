#pragma once
#include <QString>
#include <QStringList>

class CNoticePopup;
class QWidget;

// Shows a notice pop-up and replaces the caller's previous one, so that
// each caller keeps at most one notice on screen. The caller keeps the
// returned window (best in a QPointer, which clears itself when the pop-up
// closes) and passes it back as previous next time. Null or empty lines give
// null and leave the previous pop-up as it is. autoClose non-zero closes the
// pop-up after delayMs. The pop-up copies the texts.
CNoticePopup* ShowNoticeWindow(const QString& title, const QStringList* lines, QWidget* previous, int autoClose,
                               int delayMs);
