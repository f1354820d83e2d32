#pragma once
#include <QLineEdit>

// A plain edit with its own 12-pixel font, black on white.
class CBorderEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CBorderEdit(QWidget* parent = nullptr);
};
