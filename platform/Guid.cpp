/*
 * Takes a fresh QUuid apart into the Guid's fields, and rebuilds one to print them.
 */
#include "Guid.h"

#include <QUuid>

Guid Guid::create()
{
    const QUuid u = QUuid::createUuid();
    Guid g;
    g.data1 = u.data1;
    g.data2 = u.data2;
    g.data3 = u.data3;
    for (int i = 0; i < 8; ++i)
        g.data4[size_t(i)] = u.data4[i];
    return g;
}

QString Guid::toRegistryFormat() const
{
    QUuid u(data1, data2, data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    // QUuid writes its hex digits in lower case.
    return u.toString(QUuid::WithBraces).toUpper();
}
