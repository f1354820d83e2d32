#pragma once
#include "NoteLayout.h"

#include <QList>

// Every shipped template of the bill, report and journal pages, and the
// couriers of the waybill program: (courier, file).
namespace NoteLayouts {

[[nodiscard]] const QList<NoteLayout>& All();
[[nodiscard]] const QList<std::pair<QString, QString>>& Couriers();

}  // namespace NoteLayouts
