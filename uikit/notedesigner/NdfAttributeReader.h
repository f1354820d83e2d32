#pragma once
#include "NdfExtras.h"
#include "NdfNode.h"

#include <QColor>
#include <QString>
#include <QStringList>

// Takes the known attributes of one element, checking each value; what is
// left over goes into the element's extras. The first bad value is kept as
// the error and makes ok() false.
class NdfAttributeReader {
public:
    explicit NdfAttributeReader(const NdfNode& node);

    void integer(const QString& name, int& out, int min, int max);
    void boolean(const QString& name, bool& out);
    void text(const QString& name, QString& out);
    void choice(const QString& name, QString& out, const QStringList& allowed);
    // "#RRGGBB"; with allowNone also "none" (an invalid colour).
    void color(const QString& name, QColor& out, bool allowNone = false);

    // Moves the unread attributes into extras.
    void finish(NdfExtras& extras);

    [[nodiscard]] bool ok() const { return m_error.isEmpty(); }
    [[nodiscard]] const QString& error() const { return m_error; }

private:
    bool take(const QString& name, QString& value);
    void bad(const QString& name, const QString& value);

    QString m_element;
    QList<QPair<QString, QString>> m_left;
    QString m_error;
};
