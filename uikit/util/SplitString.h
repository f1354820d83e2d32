#pragma once
#include <QChar>
#include <QString>
#include <QStringList>

// Splits the text at every delimiter into out (emptied first). The pieces
// keep empty items: "a,b," gives a, b and "", the empty text one empty item.
// Returns the number of items.
int SplitString(QString text, QChar delimiter, QStringList& out);
