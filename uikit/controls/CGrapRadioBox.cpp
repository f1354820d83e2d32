/*
 * Both constructors only forward to the base class with KindRadio.
 */
#include "CGrapRadioBox.h"

CGrapRadioBox::CGrapRadioBox(QWidget* parent) : CGrapChexBox(KindRadio, parent) {}

CGrapRadioBox::CGrapRadioBox(const QString& text, QWidget* parent) : CGrapChexBox(text, KindRadio, parent) {}
