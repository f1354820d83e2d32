#pragma once
#include "NdfExtras.h"

#include <QByteArray>
#include <QRect>

// A scanned pre-printed form laid under the objects in the editor so they
// can be placed on it; it never prints.
struct NdfOverprint {
    QRect geometry;
    QByteArray png;
    NdfExtras extras;
};
