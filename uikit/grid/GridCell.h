#pragma once
#include "SkinColor.h"

#include <QString>
#include <cstdint>

// One side of a cell border: a line style (0 none) and its colour.
struct GridBorderSide {
    std::uint8_t style = 0;
    COLORREF color = 0;
    friend bool operator==(const GridBorderSide&, const GridBorderSide&) = default;
};

// The four sides of a cell border, in the order left, right, top, bottom.
struct GridBorders {
    GridBorderSide side[4];
    friend bool operator==(const GridBorders&, const GridBorders&) = default;
};

// The attributes one layer (a cell, a column, the whole grid, the headers)
// may set; a bit in mask tells which fields hold a value.
struct GridStyle {
    enum Bit : std::uint16_t {
        Type = 1,
        Back = 2,
        Fore = 4,
        Font = 8,
        Align = 16,
        Lock = 32,
        Border = 64,
    };
    std::uint16_t mask = 0;
    std::int16_t type = 0;     // index into the model's cell types
    std::int16_t font = 0;     // index into the model's fonts
    std::int16_t borders = 0;  // index into the model's border sets
    std::uint8_t align = 0;    // GridAlign
    bool locked = false;
    COLORREF back = 0;
    COLORREF fore = 0;

    [[nodiscard]] bool has(Bit b) const { return (mask & b) != 0; }
    // Copies the fields of the bits in `bits` from `other`.
    void assign(const GridStyle& other, std::uint16_t bits);
    void clear(std::uint16_t bits) { mask &= std::uint16_t(~bits); }
};

// Horizontal alignment set on a cell, a column or a range.
enum GridAlign : std::uint8_t { AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

// A cell: its text, a hidden value (the tag) and its own attributes.
struct GridCell {
    QString text;
    QString tag;
    GridStyle style;
};
