/*
 * Turns a CREATE statement into tokens and joins them with single blanks, so layout, comments and
 * the case of bare words drop out of a comparison. Tokens scans the text in its constructor;
 * SchemaStatement then cuts the list at the first bracket, at the commas directly inside it and at
 * its closing partner. An open quote, comment or bracket clears the whole flag, but the pieces
 * read so far stay filled.
 */
#include "SchemaStatement.h"

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

// QChar::isDigit would also accept digits of other scripts, which here count as word characters.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The engine takes every character above ASCII as part of a word.
bool IsWordChar(QChar c)
{
    return IsDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' ||
           c.unicode() >= 0x80;
}

// The engine folds ASCII letters only.
QString AsciiUpper(QString word)
{
    for (QChar& c : word) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return word;
}

class Tokens {
public:
    explicit Tokens(const QString& sql) : m_sql(sql) { Read(); }

    QStringList list;
    bool whole = true;

private:
    // Past the end this gives a null character, which is no digit, word character or quote, so
    // looking ahead needs no bounds check.
    [[nodiscard]] QChar At(qsizetype i) const { return i < m_sql.size() ? m_sql.at(i) : QChar(); }

    // Up to the closing quote, a doubled one standing for itself; false
    // when the text ends first.
    bool Quoted(qsizetype& i, QChar close)
    {
        for (++i; i < m_sql.size(); ++i) {
            if (m_sql.at(i) != close)
                continue;
            // A closing square bracket has no doubled form. For the other quotes 'it''s' stays one
            // token.
            if (close != u']' && At(i + 1) == close) {
                ++i;
                continue;
            }
            ++i;
            return true;
        }
        return false;
    }

    void Number(qsizetype& i)
    {
        const auto digits = [&] {
            while (IsDigit(At(i)))
                ++i;
        };
        digits();
        if (At(i) == u'.') {
            ++i;
            digits();
        }
        // The exponent counts only with a digit behind it: 1e+5 is one token, 1e+x becomes 1E, +
        // and X.
        if ((At(i) == u'e' || At(i) == u'E') &&
            (IsDigit(At(i + 1)) || ((At(i + 1) == u'+' || At(i + 1) == u'-') && IsDigit(At(i + 2))))) {
            i += 2;
            digits();
        }
        // Letters stuck to a number stay with it, which also keeps 0x1F in one piece.
        while (IsWordChar(At(i)))
            ++i;
    }

    void Read()
    {
        // The first match wins, so ->> must stand before ->.
        static const char* const kLongOperators[] = {"->>", "->", "<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
        qsizetype i = 0;
        while (i < m_sql.size()) {
            const QChar c = m_sql.at(i);
            const qsizetype from = i;
            if (IsBlank(c)) {
                ++i;
                continue;
            }
            if (c == u'-' && At(i + 1) == u'-') {
                while (i < m_sql.size() && m_sql.at(i) != u'\n')
                    ++i;
                continue;
            }
            if (c == u'/' && At(i + 1) == u'*') {
                const qsizetype end = m_sql.indexOf(QStringLiteral("*/"), i + 2);
                whole = whole && end >= 0;
                i = end < 0 ? m_sql.size() : end + 2;
                continue;
            }
            if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
                whole = Quoted(i, c == u'[' ? QChar(u']') : c) && whole;
                list << m_sql.mid(from, i - from);
                continue;
            }
            if (IsDigit(c) || (c == u'.' && IsDigit(At(i + 1)))) {
                Number(i);
                list << AsciiUpper(m_sql.mid(from, i - from));
                continue;
            }
            if (IsWordChar(c)) {
                while (IsWordChar(At(i)))
                    ++i;
                // A blob literal: x'0A1B'.
                if (i - from == 1 && (c == u'x' || c == u'X') && At(i) == u'\'')
                    whole = Quoted(i, u'\'') && whole;
                // Capitals reach the blob digits too: x'0a' and X'0A' give the same token.
                list << AsciiUpper(m_sql.mid(from, i - from));
                continue;
            }
            qsizetype length = 1;
            for (const char* op : kLongOperators) {
                if (QStringView(m_sql).mid(i).startsWith(QLatin1String(op))) {
                    length = qsizetype(qstrlen(op));
                    break;
                }
            }
            i += length;
            list << m_sql.mid(from, length);
        }
    }

    // Held by reference, so the text must outlive the scanner.
    const QString& m_sql;
};

}  // namespace

SchemaStatement::SchemaStatement(const QString& sql)
{
    const Tokens tokens(sql);
    m_whole = tokens.whole;
    m_text = tokens.list.join(u' ');
    const QStringList& t = tokens.list;
    // Quoted tokens keep their quotes, so a bracket inside a name or text is never taken for this
    // one.
    const qsizetype open = t.indexOf(QStringLiteral("("));
    m_head = t.mid(0, open < 0 ? t.size() : open).join(u' ');
    if (open < 0)
        return;
    int depth = 0;
    QStringList part;
    qsizetype i = open;
    for (; i < t.size(); ++i) {
        const QString& token = t.at(i);
        // The outer bracket is dropped, inner ones are kept. In (A NUMERIC(10,2), B) the comma
        // between 10 and 2 is at depth 2, so the parts are A NUMERIC ( 10 , 2 ) and B.
        if (token == u"(" && depth++ == 0)
            continue;
        if (token == u")" && --depth == 0)
            break;
        if (token == u"," && depth == 1) {
            m_parts << part.join(u' ');
            part.clear();
            continue;
        }
        part << token;
    }
    if (i >= t.size()) {
        m_whole = false;
        return;
    }
    // No comma follows the last part, so it is added here.
    m_parts << part.join(u' ');
    m_tail = t.mid(i + 1).join(u' ');
}
