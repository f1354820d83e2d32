#pragma once
#include <QString>

// The updater's message box: the shared skinned box titled with
// upgrade.ini [MainApp] MsgBox, or "钧衡簿提示". Button modes 0 (one
// "确 定"), 1 ("确 定" "取 消") and 4 ("是" "否"). Returns 1 for the left
// button and 2 for the right one or the close button; the single button
// of mode 0 is the right one, so that box always gives 2. The caption
// argument is not shown.
unsigned UpgradeMsgBox(const QString& caption, const QString& text, int iconStyle, int buttonMode);
