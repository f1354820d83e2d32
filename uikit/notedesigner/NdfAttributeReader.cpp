/*
 * Reads an element's attributes from a private copy: each typed read removes the one it names and
 * sets the caller's variable only if the text passes. An absent or bad attribute therefore leaves
 * the caller's default, and reading goes on after an error, so ok() has to be asked at the end.
 */
#include "NdfAttributeReader.h"

#include <QRegularExpression>

NdfAttributeReader::NdfAttributeReader(const NdfNode& node) : m_element(node.name), m_left(node.attributes) {}

// Removing the match is what keeps known attributes, even ones with a bad value, out of the
// extras.
bool NdfAttributeReader::take(const QString& name, QString& value)
{
    for (qsizetype i = 0; i < m_left.size(); ++i)
        if (m_left[i].first == name) {
            value = m_left.takeAt(i).second;
            return true;
        }
    return false;
}

void NdfAttributeReader::bad(const QString& name, const QString& value)
{
    // Later errors are dropped, and the quoted value is cut to 40 characters.
    if (m_error.isEmpty())
        m_error = QStringLiteral("bad value \"%1\" of %2 in <%3>").arg(value.left(40), name, m_element);
}

void NdfAttributeReader::integer(const QString& name, int& out, int min, int max)
{
    QString v;
    if (!take(name, v))
        return;
    bool okNumber = false;
    const int n = v.toInt(&okNumber);
    if (!okNumber || n < min || n > max)
        return bad(name, v);
    out = n;
}

void NdfAttributeReader::boolean(const QString& name, bool& out)
{
    QString v;
    if (!take(name, v))
        return;
    if (v != QLatin1String("0") && v != QLatin1String("1"))
        return bad(name, v);
    out = v == QLatin1String("1");
}

void NdfAttributeReader::text(const QString& name, QString& out)
{
    QString v;
    if (take(name, v))
        out = v;
}

void NdfAttributeReader::choice(const QString& name, QString& out, const QStringList& allowed)
{
    QString v;
    if (!take(name, v))
        return;
    if (!allowed.contains(v))
        return bad(name, v);
    out = v;
}

void NdfAttributeReader::color(const QString& name, QColor& out, bool allowNone)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    QString v;
    if (!take(name, v))
        return;
    if (allowNone && v == QLatin1String("none")) {
        out = QColor();
        return;
    }
    if (!hex.match(v).hasMatch())
        return bad(name, v);
    out = QColor(v);
}

// Must follow the last read, since a read after it would find nothing left.
void NdfAttributeReader::finish(NdfExtras& extras)
{
    extras.attributes = m_left;
    m_left.clear();
}
