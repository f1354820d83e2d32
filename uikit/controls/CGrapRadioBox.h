#pragma once
#include "CGrapChexBox.h"

// The radio-button form of the picture check box.
class CGrapRadioBox : public CGrapChexBox {
    Q_OBJECT
public:
    explicit CGrapRadioBox(QWidget* parent = nullptr);
    explicit CGrapRadioBox(const QString& text, QWidget* parent = nullptr);
};
