/*
 * Takes a job from the host's last say to its final page. The overrides are cleared before the
 * "PrePrint" event, so that what the host sets there holds for this run, and the note count is
 * read only after it. The fit check comes before the painter opens the device, so a cancelled run
 * draws nothing.
 */
#include "NotePrintEngine.h"

#include "NoteEvents.h"
#include "NoteLog.h"
#include "NoteRenderer.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

NotePrintEngine::NotePrintEngine(const NdfDocument& doc, NoteJob& job, NoteOverrides& overrides,
                                 const MoneyFormat& money, NoteDataSource& data, NoteEvents& events)
    : m_doc(doc), m_job(job), m_overrides(overrides), m_money(money), m_data(data), m_events(events)
{
}

QRectF NotePrintEngine::PrintableArea(const QPageLayout& layout)
{
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    // The minimum margins come in the layout's own units, here millimetres or points: 18 pt become
    // 6.35 mm.
    const double toMm = layout.units() == QPageLayout::Millimeter ? 1.0 : 25.4 / 72.0;
    const QRectF mm = full.adjusted(least.left() * toMm, least.top() * toMm, -least.right() * toMm,
                                    -least.bottom() * toMm);
    return QRectF(mm.x() * 10, mm.y() * 10, mm.width() * 10, mm.height() * 10);
}

QPageLayout NotePrintEngine::PageLayoutOf(const NdfPage& page)
{
    // A paper of 2410 x 1400 becomes 241 x 140 mm; ExactMatch keeps Qt from snapping it to a
    // standard size close by.
    const QPageSize size(QSizeF(page.width / 10.0, page.height / 10.0), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size,
                       page.orientation == Ndf::Orientation::Landscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

int NotePrintEngine::run(QPagedPaintDevice& device, PdfTextLayer::DrawnText* drawn)
{
    m_overrides.clear();
    m_events.prePrint();
    if (m_job.noteCount <= 0)
        return 0;
    NoteRenderer renderer(m_doc, m_job, m_overrides, m_money, m_data);
    renderer.recordTextInto(drawn);
    // Beyond the paper or the printer's reach the page would print clipped.
    const QRectF used = renderer.usedArea();
    const QRectF printable = PrintableArea(device.pageLayout());
    // The 0.5 allows 0.05 mm of rounding on each side. The event is raised only when something is
    // placed and reaches outside, and the run ends only if it returns true.
    if (!used.isEmpty() && !printable.adjusted(-0.5, -0.5, 0.5, 0.5).contains(used) && m_events.printInitError(1))
        return 0;
    QPainter painter;
    if (!painter.begin(&device)) {
        NoteLog::Write(QStringLiteral("NotePrint: the output device cannot be opened"));
        return 0;
    }
    bool first = true;
    for (int note = 1; note <= m_job.noteCount; ++note)
        for (int page = 1, pages = m_job.pagesOf(note); page <= pages; ++page) {
            // The device already stands on its first page when the painter begins, so newPage() is
            // called only between pages; otherwise a blank sheet would come first.
            if (!first && !device.newPage()) {
                NoteLog::Write(QStringLiteral("NotePrint: no new page on the output device"));
                painter.end();
                return 0;
            }
            first = false;
            renderer.drawPage(painter, note, page);
        }
    return painter.end() ? m_job.noteCount : 0;
}
