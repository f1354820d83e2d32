#pragma once
#include <QString>

// The one question before goods typed into a new bill are given up unsaved:
// the quick entry's 取消, or closing a bill page that holds them.
namespace DropLinesQuestion {

inline const QString kText = QStringLiteral("本单录入的货品还没有保存，确定要放弃吗？");

// Asks it (确定 and 取消, under the caption of the bill's kind); true when
// the operator gives the lines up.
[[nodiscard]] bool Ask(const QString& caption);

}  // namespace DropLinesQuestion
