#pragma once
#include <Qt>

// The key codes the grids report to their pages (the desktop's virtual-key
// numbers: 13 Enter, 0x25 to 0x28 the arrows, ...); 0 for keys without one.
namespace VirtualKey {

inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPrior = 0x21;
inline constexpr int kNext = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kF1 = 0x70;

[[nodiscard]] int FromQt(int qtKey);
// The Qt key of a code the grids report, so that pages name keys as Qt
// does (Enter is Qt::Key_Return); Qt::Key_unknown for 0 and unknown codes.
[[nodiscard]] Qt::Key ToQt(int vk);
// The shift state of the C_Grid key and mouse events: 1 Shift, 2 Ctrl, 4 Alt.
[[nodiscard]] int ShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace VirtualKey
