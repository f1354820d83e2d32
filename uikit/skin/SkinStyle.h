#pragma once
#include <QString>

class QApplication;

// The look of the standard controls that no skinned class draws (scroll
// bars, lists, tables, plain edits and buttons, tool tips), one style sheet
// for the whole program. The skinned controls paint themselves and are not
// touched by it.
namespace SkinStyle {

[[nodiscard]] QString ApplicationStyleSheet();

// Fusion style, the 12-pixel CJK font, the selection colours and the style
// sheet on the application.
void Apply(QApplication& app);

}  // namespace SkinStyle
