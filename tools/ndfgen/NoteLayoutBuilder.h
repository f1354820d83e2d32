#pragma once
#include "CitationTable.h"
#include "NdfDocument.h"
#include "NoteLayout.h"

#include <optional>

// Turns a layout description into a template: the shop name and title on
// top, head fields as label and value, the list as a table whose column
// widths follow their content, foot fields on the last page of a note and
// the page number in the bottom margin. Refuses a description that names a
// field its kind lacks, leaves out a list field or does not fit its paper.
namespace NoteLayoutBuilder {

[[nodiscard]] std::optional<NdfDocument> Build(const NoteLayout& layout, const CitationTable& citations,
                                               QString* error);

// A courier's waybill: sender and receiver blocks with date and note, no
// table. Labels are fixed texts, so a pre-printed form gets the values only.
[[nodiscard]] NdfDocument BuildWaybill(const QString& courier);

// The 23 fields every courier template cites.
[[nodiscard]] const QStringList& WaybillFields();

}  // namespace NoteLayoutBuilder
