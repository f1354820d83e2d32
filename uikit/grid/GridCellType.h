#pragma once
#include "SkinColor.h"

#include <QString>
#include <Qt>

// What a cell is: how it shows its text and what the user may type.
enum class CellKind : unsigned char {
    Static,     // text, not editable
    Edit,       // text with a maximum length
    Number,     // a number with decimals and a range
    Currency,   // a number shown with separators and an optional sign
    Percent,    // a fraction shown as per cent
    CheckBox,   // text "1" ticked, "0" or empty not
    Button,     // a push button with a caption
    Link,       // text drawn as a link; a click may be cancelled
    ComboList,  // one of the column's list items
    PickList,   // text; the page opens its own picker for it
};

// A cell type as the front ends build it; the model keeps one copy of each
// distinct type and cells refer to it by index.
struct GridCellType {
    CellKind kind = CellKind::Static;
    int style = 0;                 // the control's style value, as passed
    int maxLength = 0;             // edit: 0 means no limit
    int decimals = 2;              // number kinds
    double minValue = -1e15;
    double maxValue = 1e15;
    bool separator = false;        // thousands separator shown
    QChar decimalChar = u'.';
    QChar separatorChar = u',';
    QString currencySign;          // empty: none
    QString format;                // a display format such as "￥##,##0.00"
    QString caption;               // button caption, check box text
    COLORREF buttonFace = 0xFFFFFF;
    COLORREF buttonText = 0x000000;
    COLORREF buttonBorder = 0xB2B2B2;
    bool flatButton = false;

    [[nodiscard]] bool isNumeric() const
    {
        return kind == CellKind::Number || kind == CellKind::Currency || kind == CellKind::Percent;
    }
    [[nodiscard]] bool isEditable() const
    {
        return kind == CellKind::Edit || isNumeric() || kind == CellKind::ComboList || kind == CellKind::PickList;
    }
    // Horizontal alignment the style asks for; numbers lean right.
    [[nodiscard]] Qt::Alignment alignment() const;
    [[nodiscard]] bool wordWrap() const;

    friend bool operator==(const GridCellType&, const GridCellType&) = default;
};
