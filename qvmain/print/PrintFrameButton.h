#pragma once
#include <QString>

class CSkinBtn;
class QWidget;

// A button of the print dialogs' frames: the four state pictures
// "\Skin2\dialog\<stem>_normal.bmp" … "_disable.bmp", named "ctl_<id>",
// never the default button (Enter is the dialogs' own business).
CSkinBtn* PrintFrameButton(const QString& text, int id, const QString& stem, QWidget* parent);
