#pragma once

// The numbers the two grid controls speak, kept in one place so that a
// page's handler can be matched with the message or event its rules name.
// Each number is delivered as the Qt signal named beside it.

namespace SpreadMsg {

inline constexpr int kWmUser = 0x0400;

// Window messages to the owner (wParam the grid's control id).
inline constexpr int kDblClick = kWmUser + 257;       // CSpreadGrid::DblClick(col, row)
inline constexpr int kLeaveCell = kWmUser + 265;      // CSpreadGrid::LeaveCell(col, row, newCol, newRow, cancel)
inline constexpr int kClick = kWmUser + 266;          // CSpreadGrid::Click(col, row): the active cell moved
inline constexpr int kRightClick = kWmUser + 269;     // CSpreadGrid::RightClick(col, row)
inline constexpr int kHeaderReset = kWmUser + 271;    // never sent: the pages ignore it
inline constexpr int kKeyUp = kWmUser + 277;          // CSpreadGrid::KeyUp(vk): key released while editing
inline constexpr int kKeyDown = kWmUser + 278;        // CSpreadGrid::KeyDown(vk)
inline constexpr int kLeaveGrid = kWmUser + 291;      // CSpreadGrid::LeaveGrid(): Tab past the last cell

// WM_COMMAND notification codes.
inline constexpr int kCmdScrolled = 0x34;             // CSpreadGrid::Scrolled()
inline constexpr int kCmdButtonDown = 0x3B;           // CSpreadGrid::ButtonDown(col, row)
inline constexpr int kCmdButtonUp = 0x3C;             // CSpreadGrid::ButtonUp(col, row)

}  // namespace SpreadMsg

namespace SpreadArg {

// "All columns" / "all rows" in the cell, colour and type functions.
inline constexpr int kAll = -1;
// The column-header row(s) in SSSetRowMerge; kHeader + i addresses header
// row i of a grid with several header rows.
inline constexpr int kHeader = -32767;

// SSSetRowMerge / SSSetColMerge modes.
inline constexpr int kMergeNone = 0;
inline constexpr int kMergeAlways = 1;
inline constexpr int kMergeRestricted = 2;

// SSSetCellBorder kinds (may be or-ed) and styles.
inline constexpr int kBorderLeft = 1;
inline constexpr int kBorderRight = 2;
inline constexpr int kBorderTop = 4;
inline constexpr int kBorderBottom = 8;
inline constexpr int kBorderStyleNone = 0;
inline constexpr int kBorderStyleSolid = 1;
inline constexpr int kBorderStyleDash = 2;
inline constexpr int kBorderStyleDot = 3;
inline constexpr int kBorderStyleDashDot = 4;
inline constexpr int kBorderStyleDashDotDot = 5;
inline constexpr int kBorderStyleFine = 6;

// SSSetCursor kinds: the cursor over ordinary cells and over buttons.
inline constexpr int kCursorDefault = 1;
inline constexpr int kCursorButton = 8;

// SSSetBool property indexes; 13 selects whole rows.
inline constexpr int kBoolRowMode = 13;

// SSSetUserColAction: a header click sorts by that column.
inline constexpr int kColActionSort = 1;

// Static text style bits (the nearest equivalents of the control's own).
inline constexpr int kTextLeft = 0x01;
inline constexpr int kTextRight = 0x02;
inline constexpr int kTextCenter = 0x04;
inline constexpr int kTextWordWrap = 0x20000;

}  // namespace SpreadArg

namespace CGridEvent {

// Events of the C_Grid control by its own numbers.
inline constexpr int kCellAction = 4;      // C_Grid::CellAction(row, col): a click on a cell
inline constexpr int kEditStarted = 6;     // C_Grid::EditStarted()
inline constexpr int kComboChosen = 7;     // C_Grid::ComboChosen(col)
inline constexpr int kDblClick = 9;        // C_Grid::DblClick()
inline constexpr int kRowEntered = 11;     // C_Grid::RowEntered(row)
inline constexpr int kKey = 16;            // C_Grid::KeyEvent(key, shift), after the key took effect
inline constexpr int kLeaveCell = 17;      // C_Grid::LeaveCell(row, col, newRow, newCol, cancel)
inline constexpr int kMouseDown = 20;      // C_Grid::MouseDown(button, shift, x, y)
inline constexpr int kMouseMove = 21;      // C_Grid::MouseMove(button, shift, x, y)
inline constexpr int kMouseUp = 22;        // C_Grid::MouseUp(button, shift, x, y)
inline constexpr int kCellEntered = 23;    // C_Grid::CellEntered(row, col)
inline constexpr int kLinkClicked = 27;    // C_Grid::LinkClicked(row, col, text, cancel)
inline constexpr int kEditEnded = 37;      // C_Grid::EditEnded()
inline constexpr int kTextChanged = 38;    // C_Grid::TextChanged(row, col), also for texts set by code

}  // namespace CGridEvent

namespace CGridArg {

// Column kinds.
inline constexpr int kKindText = 0;
inline constexpr int kKindCheckBox = 1;
inline constexpr int kKindNumber = 2;
inline constexpr int kKindLink = 3;
inline constexpr int kKindPickList = 4;    // text with the page's own picker
inline constexpr int kKindComboList = 5;   // the grid's own drop-down list

// Alignment codes; any other code aligns left.
inline constexpr int kAlignLeft = 9;
inline constexpr int kAlignCenter = 10;
inline constexpr int kAlignRight = 14;

// Mouse buttons of the mouse events.
inline constexpr int kButtonLeft = 1;
inline constexpr int kButtonRight = 2;

}  // namespace CGridArg
