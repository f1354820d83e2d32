#pragma once
#include "NdfExtras.h"

#include <QColor>
#include <QString>

// The header and footer lines printed in the top and bottom margins; their
// texts may hold {page}, {pages}, {note} and {date}.
struct NdfHeaderFooter {
    QString header;
    QString headerAlign = QStringLiteral("center");
    QString footer;
    QString footerAlign = QStringLiteral("center");
    QString font = QStringLiteral("宋体");
    int fontSize = 90;
    QColor textColor = Qt::black;
    NdfExtras extras;
};
