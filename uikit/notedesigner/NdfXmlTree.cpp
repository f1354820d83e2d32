/*
 * Turns the bytes of a template into nested nodes in one pass and without recursion. A stack holds
 * the elements still open: an end tag takes the top one off and hands it to its parent, and the
 * one that leaves the stack empty becomes the root. The first refusal ends the pass with its
 * reason in error and no tree.
 */
#include "NdfXmlTree.h"

#include "NdfTypes.h"

#include <QXmlStreamReader>

namespace NdfXmlTree {

namespace {
// Far above a real template (5,000 objects of a few elements each) and far
// below what would exhaust memory.
constexpr int kMaxElements = 200000;
}  // namespace

std::optional<NdfNode> Parse(const QByteArray& bytes, QString* error)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    QList<NdfNode> stack;
    std::optional<NdfNode> root;
    int elements = 0;
    auto fail = [&](const QString& why) {
        *error = why;
        return std::nullopt;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return fail(QStringLiteral("document type declarations are not allowed"));
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("entity references are not allowed"));
        case QXmlStreamReader::StartElement: {
            if (root)
                return fail(QStringLiteral("content after the root element"));
            // Counts the elements already open, so with kMaxDepth at 32 the 32nd level still
            // passes and the 33rd is refused.
            if (stack.size() >= Ndf::kMaxDepth)
                return fail(QStringLiteral("elements nested too deep"));
            if (++elements > kMaxElements)
                return fail(QStringLiteral("too many elements"));
            NdfNode node;
            node.name = reader.name().toString();
            for (const QXmlStreamAttribute& a : reader.attributes())
                node.attributes.append({a.qualifiedName().toString(), a.value().toString()});
            stack.append(std::move(node));
            break;
        }
        case QXmlStreamReader::EndElement: {
            // The stack cannot be empty here: the reader reports an unmatched end tag as an error,
            // not as an EndElement.
            NdfNode done = stack.takeLast();
            if (stack.isEmpty())
                root = std::move(done);
            else
                stack.last().children.append(std::move(done));
            break;
        }
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace()) {
                if (stack.isEmpty())
                    return fail(QStringLiteral("text outside the root element"));
                // Text is appended because comments, CDATA or child elements split it into several
                // pieces.
                stack.last().text += reader.text();
            }
            break;
        default:
            break;  // the declaration, comments and processing instructions carry nothing
        }
    }
    // Damaged input also ends the loop, perhaps with a root already complete, so this comes before
    // the root is looked at.
    if (reader.hasError())
        return fail(QStringLiteral("damaged XML at line %1: %2").arg(reader.lineNumber()).arg(reader.errorString()));
    if (!root)
        return fail(QStringLiteral("no root element"));
    return root;
}

}  // namespace NdfXmlTree
