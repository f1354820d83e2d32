#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

// The text layer of the PDFs Qt writes (searching, copying, pdftotext).
// Qt names each glyph of an embedded font by the lowest character the font
// maps to it, and Noto CJK draws several characters with one glyph: a
// radical and its ideograph (⽇ U+2F47 and 日), an extension ideograph and
// a common one (㬵 U+3B35 and 胶), so 日期 reads ⽇期 and 胶带 reads 㬵带.
// The repair names each glyph by the character the job drew with it; the
// pages are not touched.
namespace PdfTextLayer {

// The characters a job drew and how often each was drawn.
class DrawnText {
public:
    void add(QStringView text);
    [[nodiscard]] bool isEmpty() const { return m_counts.isEmpty(); }
    [[nodiscard]] const QHash<char32_t, qsizetype>& counts() const { return m_counts; }

private:
    QHash<char32_t, qsizetype> m_counts;
};

// The PDF with its text layer repaired; the input itself when nothing
// needs it or the file is not laid out as Qt writes it. A glyph the job
// drew for more than one character reads as the one drawn most often.
// Without the drawn text only a radical's glyph is renamed, by the
// ideograph that shares it.
[[nodiscard]] QByteArray Repaired(const QByteArray& pdf, const DrawnText& drawn = {});

// Repairs the file in place; false when it could not be read or written.
bool RepairFile(const QString& path, const DrawnText& drawn = {});

}  // namespace PdfTextLayer
