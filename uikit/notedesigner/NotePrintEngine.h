#pragma once
#include "MoneyFormat.h"
#include "NdfDocument.h"
#include "NoteJob.h"
#include "NoteOverrides.h"
#include "PdfTextLayer.h"

#include <QPageLayout>
#include <QRectF>

class NoteDataSource;
class NoteEvents;
class QPagedPaintDevice;

// One run of a job onto a paged device (printer, preview, PDF writer):
// clears the print overrides, raises "PrePrint", checks that the fullest
// page fits the printable area ("PrintInitError" 1 otherwise, which may
// cancel), then draws every page of every note. "EndPrint" is the
// caller's, once it knows whether the output was finished.
class NotePrintEngine {
public:
    NotePrintEngine(const NdfDocument& doc, NoteJob& job, NoteOverrides& overrides, const MoneyFormat& money,
                    NoteDataSource& data, NoteEvents& events);

    // The notes drawn; 0 when nothing was (no notes, cancelled, no device).
    // The texts drawn are added to `drawn` when one is given.
    int run(QPagedPaintDevice& device, PdfTextLayer::DrawnText* drawn = nullptr);

    // The part of a page layout a device can print, in 0.1 mm.
    [[nodiscard]] static QRectF PrintableArea(const QPageLayout& layout);
    // The template's paper as a page layout without margins.
    [[nodiscard]] static QPageLayout PageLayoutOf(const NdfPage& page);

private:
    const NdfDocument& m_doc;
    NoteJob& m_job;
    NoteOverrides& m_overrides;
    const MoneyFormat& m_money;
    NoteDataSource& m_data;
    NoteEvents& m_events;
};
