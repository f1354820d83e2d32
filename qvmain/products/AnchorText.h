#pragma once
#include <QString>

class QWidget;

// How the drop-downs hand their choice back: they write it into the field
// they were opened under, and the page reads the field.
namespace AnchorText {
// As the pick lists write theirs (a skinned edit through its own rules),
// and into an editable combo box's edit; false without an anchor or for a
// combo box that takes no typing.
bool Write(QWidget* anchor, const QString& text);
}  // namespace AnchorText
