#pragma once
#include <QRect>

class CAppInfo;
class QPainter;
class QString;

// TEMPORARY adapter: draws one cell of the chooser's icon grids (hover
// frame, 48-pixel icon, name) over FunIconPainter until the icon-grid
// painter shared with the home page's groups replaces it; only
// CPrintFuncIconDlg calls it, so the switch touches one call.
namespace ChooserCellPainter {

// icon: the icon's 48 x 48 rectangle; the frame goes over (left - 16,
// top - 10, right + 16, bottom + 22) and the hovered icon one pixel lower
// right; the name below in (left - 16, bottom + 5, right + 16, bottom + 30).
void Paint(QPainter& p, const CAppInfo& item, const QRect& icon, const QString& name, bool hovered);

}  // namespace ChooserCellPainter
