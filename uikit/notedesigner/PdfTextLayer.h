#pragma once
#include <QByteArray>
#include <QString>

// The text layer of the PDFs Qt writes (searching, copying, pdftotext).
// Qt names each glyph of an embedded font by the first character the font
// maps to it. Noto CJK draws a radical and its ideograph with one glyph
// (⽇ U+2F47 and 日, ⻔ U+2ED4 and 门), and the radicals come first: a bill's
// 日期 reads ⽇期. The repair names such glyphs by the ideograph that shares
// them in the font (the radical's compatibility form where the font is not
// installed); the pages are not touched.
namespace PdfTextLayer {

// The PDF with its text layer repaired; the input itself when nothing
// needs it or the file is not laid out as Qt writes it.
[[nodiscard]] QByteArray Repaired(const QByteArray& pdf);

// Repairs the file in place; false when it could not be read or written.
bool RepairFile(const QString& path);

}  // namespace PdfTextLayer
