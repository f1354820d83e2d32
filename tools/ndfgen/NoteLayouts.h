#pragma once
#include "NoteLayout.h"

#include <QList>

// Every shipped template of the bill, report and journal pages: one for
// each print of PrintKinds.h and the alternative layouts of some kinds. The
// waybill program's come from its courier table (WaybillCouriers.h).
namespace NoteLayouts {

[[nodiscard]] const QList<NoteLayout>& All();

}  // namespace NoteLayouts
