#pragma once
#include <QString>

// Every message of the waybill program: the shared skinned box titled with
// upgrade.ini [MainApp] MsgBox, or "快递单打印提示". 1 for the left button,
// 2 for the right one or the close button; mode 0's single button gives 2.
unsigned ShowMsgBox(const QString& text, int iconStyle, int buttonMode);

// The title the boxes carry now.
[[nodiscard]] QString WaybillMsgBoxTitle();
