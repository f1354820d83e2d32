#pragma once
#include "NdfColumn.h"
#include "NdfExtras.h"
#include "NdfTypes.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

// One drawn object of a template. Lengths are 0.1 mm from the paper's top
// left corner; which members matter depends on the type.
struct NdfObject {
    Ndf::ObjectType type = Ndf::ObjectType::FixedText;
    int layer = 1;
    QRect geometry;
    bool printVisible = true;
    Ndf::PageSet pages = Ndf::PageSet::All;
    QColor lineColor = Qt::black;
    QColor textColor = Qt::black;
    QColor fillColor;  // invalid: not filled
    int lineWidth = 2;
    QString font = QStringLiteral("宋体");
    int fontSize = 90;  // tenths of a point
    bool bold = false;
    QString align = QStringLiteral("left");
    QString placeholder;
    QString text;            // fixed text
    QString field;           // field text: "@…"
    QString format;          // field text: "" or "money"
    QByteArray picture;      // picture: PNG bytes
    int headerHeight = 60;   // table
    int rowHeight = 50;      // table
    QList<NdfColumn> columns;
    NdfExtras extras;
};
