#pragma once
#include "NdfExtras.h"
#include "NdfHeaderFooter.h"
#include "NdfObject.h"
#include "NdfOverprint.h"
#include "NdfPage.h"

#include <QList>
#include <QString>
#include <optional>

// A loaded template: what the loader read and the saver writes.
struct NdfDocument {
    QString version = QStringLiteral("1.0");
    NdfPage page;
    NdfHeaderFooter headerFooter;
    std::optional<NdfOverprint> overprint;
    QList<NdfObject> objects;
    NdfExtras extras;
};
