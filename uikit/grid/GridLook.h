#pragma once
#include "SkinColor.h"

#include <QCursor>
#include <QString>

// How a grid view paints what its model does not set: lines, the selection,
// the area beyond the cells, the text tips, the scroll bars and the cursors.
// The header colours live in the model (GridModel::setHeaderColors).
struct GridLook {
    COLORREF cellBack = 0xFFFFFF;
    COLORREF cellText = 0x000000;
    COLORREF headerBack = 0xF0F0F0;
    COLORREF headerText = 0x000000;
    COLORREF gridLine = 0xC0C0C0;
    COLORREF headerLine = 0xB2B2B2;
    COLORREF selBack = 0xFFEBE1;
    COLORREF selText = 0x643728;
    COLORREF grayArea = 0xFFFFFF;
    COLORREF linkText = 0xFF0000;
    // Whole rows are selected (the active row is painted), else one cell.
    bool rowMode = false;
    // Text tips show a cell's whole text when it does not fit.
    bool textTips = false;
    int textTipDelayMs = 30;
    COLORREF tipBack = 0xFFFDFA;
    COLORREF tipText = 0xA50000;
    COLORREF scrollBack = 0xFFF0E6;
    COLORREF scrollHandle = 0xE8D2BE;
    QCursor cellCursor = QCursor(Qt::ArrowCursor);
    QCursor buttonCursor = QCursor(Qt::PointingHandCursor);
};

// The style sheet of a grid's scroll bars in the skinned look.
[[nodiscard]] QString GridScrollBarStyleSheet(const GridLook& look);
