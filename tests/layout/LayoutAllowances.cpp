#include "LayoutAllowances.h"

const std::vector<LayoutAllowance>& ProgramLayoutAllowances()
{
    using K = LayoutFaultKind;
    static const std::vector<LayoutAllowance> allowed = {
        {K::OutsideParent, {}, QStringLiteral("/CAppTilePanelDlg#\\d+/CAppItemDlg#\\d+$"), {},
         QStringLiteral("the centre's tile list scrolls a whole tile at a time by moving its tiles: those below the "
                        "fold lie outside it until scrolled to")},
    };
    return allowed;
}
