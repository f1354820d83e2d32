#pragma once
#include "CSkinScrollBar.h"

#include <optional>

// Where a request of the skinned scroll bar takes its owner's content: a
// line or a page either way from the current position, or where the thumb
// was dragged to. The owner clamps it to its own range; an action that is
// none of these gives nothing.
[[nodiscard]] inline std::optional<int> SkinScrollTarget(int action, int pos, int current, int line, int page)
{
    switch (action) {
    case CSkinScrollBar::LineUp: return current - line;
    case CSkinScrollBar::LineDown: return current + line;
    case CSkinScrollBar::PageUp: return current - page;
    case CSkinScrollBar::PageDown: return current + page;
    case CSkinScrollBar::ThumbTrack: return pos;
    default: return std::nullopt;
    }
}
