#pragma once
#include "MoneyFormat.h"
#include "NdfDocument.h"
#include "NoteJob.h"
#include "NoteOverrides.h"
#include "PdfTextLayer.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <vector>

class NoteDataSource;

// Draws one page of a job into any painter: the printer, the preview, a
// PDF writer or an image. Lengths of the template are 0.1 mm; the painter's
// device gives the scale. In design mode it draws for the editor: the
// paper, the scanned form, hidden objects, and a field without an answer
// as its name in grey.
class NoteRenderer {
public:
    enum class Mode { Print, Design };

    NoteRenderer(const NdfDocument& doc, const NoteJob& job, const NoteOverrides& overrides,
                 const MoneyFormat& money, NoteDataSource& data, Mode mode = Mode::Print);

    void drawPage(QPainter& painter, int note, int page) const;

    // Every text drawn from now on is also added to `drawn` (a PDF's text
    // layer is named from it); nullptr stops.
    void recordTextInto(PdfTextLayer::DrawnText* drawn) { m_drawn = drawn; }

    // A line of text as drawn: the box it was given (a text object or a
    // table cell), the room its characters take (their advances, the
    // font's height), in 0.1 mm, and the font.
    struct DrawnLine {
        QRectF box;
        QRectF bounds;
        QString text;
        QFont font;
    };
    // Every line drawn from now on is also added to `lines`; nullptr stops.
    void recordLinesInto(std::vector<DrawnLine>* lines) { m_lines = lines; }

    // The area (0.1 mm, paper coordinates, print origin applied) that the
    // fullest page of the job covers.
    [[nodiscard]] QRectF usedArea() const;

private:
    struct Placed {
        int index;
        QRectF rect;  // shifted below tables that grew or shrank
    };
    [[nodiscard]] bool showsOn(const NdfObject& o, int index, int page, int pages) const;
    [[nodiscard]] int bodyRows(const NdfObject& table, int note, int page) const;
    [[nodiscard]] std::vector<Placed> place(int note, int page, bool fullest) const;
    [[nodiscard]] QString ask(const QString& field, const QString& format, const QString& placeholder, int note,
                              int entry, bool* answered) const;

    void drawObject(QPainter& p, const Placed& placed, int note, int page) const;
    void drawTable(QPainter& p, const NdfObject& o, int index, const QRectF& r, int note, int page) const;
    void drawText(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& color,
                  const QString& align) const;
    void drawHeaderFooter(QPainter& p, int note, int page, int pages) const;
    void drawDesignBackground(QPainter& p) const;

    const NdfDocument& m_doc;
    const NoteJob& m_job;
    const NoteOverrides& m_overrides;
    const MoneyFormat& m_money;
    NoteDataSource& m_data;
    Mode m_mode;
    std::vector<QFont> m_fonts;
    std::vector<int> m_order;  // object indexes by layer
    QHash<int, QImage> m_pictures;
    PdfTextLayer::DrawnText* m_drawn = nullptr;
    std::vector<DrawnLine>* m_lines = nullptr;
};
