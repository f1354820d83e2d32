#pragma once
#include <functional>
#include <optional>

// Whether Caps Lock is on, read from the X keyboard extension of the
// display the program runs on. No answer where it cannot be read (another
// window system, no display): then nobody warns about it.
namespace CapsLockState {

using Reader = std::function<std::optional<bool>()>;

// The state from the X display of the application.
[[nodiscard]] std::optional<bool> Read();

}  // namespace CapsLockState
