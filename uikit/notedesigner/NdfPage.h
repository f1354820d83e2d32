#pragma once
#include "NdfExtras.h"
#include "NdfTypes.h"

// The paper of a template: size as portrait width and height, the
// orientation and the margins, all in 0.1 mm.
struct NdfPage {
    int width = 2100;
    int height = 2970;
    Ndf::Orientation orientation = Ndf::Orientation::Portrait;
    int left = 100;
    int top = 100;
    int right = 100;
    int bottom = 100;
    NdfExtras extras;

    // The paper as printed, orientation applied.
    [[nodiscard]] int printedWidth() const { return orientation == Ndf::Orientation::Landscape ? height : width; }
    [[nodiscard]] int printedHeight() const { return orientation == Ndf::Orientation::Landscape ? width : height; }
};
