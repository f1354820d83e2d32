/*
 * Holds the one list of layout findings that the walk accepts, each with its kind, patterns and
 * reason; Report in LayoutCase.cpp filters its faults through it.
 */
#include "LayoutAllowances.h"

const std::vector<LayoutAllowance>& ProgramLayoutAllowances()
{
    using K = LayoutFaultKind;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<LayoutAllowance> allowed = {
        {K::OutsideParent, {}, QStringLiteral("/CAppTilePanelDlg#\\d+/CAppItemDlg#\\d+$"), {},
         QStringLiteral("the centre's tile list scrolls a whole tile at a time by moving its tiles: those below the "
                        "fold lie outside it until scrolled to")},
        {K::Overlap, QStringLiteral("^login$"), QStringLiteral("^CUserLoginDlg#0/picture:CSkinBtn$"),
         QStringLiteral("^CUserLoginDlg#0/CSkinLabel#[01]$"),
         QStringLiteral("the login's frame picture reaches under the two captions: its right part is the panel's "
                        "own background, on which they stand")},
    };
    return allowed;
}
