#pragma once
#include <QString>

class QWidget;

// How the drop-downs hand their choice back: they write it into the field
// they were opened under, and the page reads the field.
namespace AnchorText {
// A skinned edit takes the text through its own rules, a plain edit or an
// editable combo box as it is; false when the anchor takes no text.
bool Write(QWidget* anchor, const QString& text);
}  // namespace AnchorText
