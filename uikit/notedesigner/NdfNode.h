#pragma once
#include <QList>
#include <QPair>
#include <QString>

// An element of a template this version does not know, kept as read so a
// newer editor's additions survive a load and save here.
struct NdfNode {
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString text;
    QList<NdfNode> children;
};
