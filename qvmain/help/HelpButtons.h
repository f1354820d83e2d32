#pragma once
#include <QString>

class CSkinBtn;
class QWidget;

// The skinned buttons of the help windows: the four state pictures of a
// stem ("\Skin2\dialog\btn_h_" gives btn_h_normal.bmp …), never a default
// button; an object name for tests and the keys.
CSkinBtn* HelpButton(QWidget* parent, const QString& stem, const QString& text, const char* name);
