#pragma once
#include "NdfNode.h"

// The unknown attributes and child elements of a known element, in the
// order they were read; the saver writes them after the known ones.
struct NdfExtras {
    QList<QPair<QString, QString>> attributes;
    QList<NdfNode> elements;
};
