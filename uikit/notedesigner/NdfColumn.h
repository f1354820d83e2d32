#pragma once
#include "NdfExtras.h"

#include <QString>

// One column of a table object: the field its cells ask for, the header
// caption, its width (0.1 mm) and the alignment of its cells.
struct NdfColumn {
    QString field;
    QString caption;
    int width = 200;
    QString align = QStringLiteral("left");
    QString format;  // "" or "money"
    NdfExtras extras;
};
