#pragma once
#include "GridCellType.h"

#include <QValidator>

// What may be typed into a number, currency or percent cell: an optional
// minus (when the range goes below zero), digits, one decimal point, no more
// decimals than the type has and no value outside its range. A percent cell
// is typed in per cent.
class GridNumberValidator : public QValidator {
    Q_OBJECT
public:
    GridNumberValidator(const GridCellType& type, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    int m_decimals;
    double m_min;
    double m_max;
};
