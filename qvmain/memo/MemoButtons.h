#pragma once
#include <QString>
#include <QStringList>

class CSkinBtn;
class QWidget;

// The skinned buttons of the memo windows: the pictures of a stem and its
// states ("normal", "on", ...), never the dialog's default button.
namespace MemoButtons {

inline const QStringList kFourStates = {QStringLiteral("normal"), QStringLiteral("on"), QStringLiteral("press"),
                                        QStringLiteral("disable")};

[[nodiscard]] CSkinBtn* Make(QWidget* parent, const QString& stem, const QStringList& states,
                             const QString& text = {});

}  // namespace MemoButtons
