/*
 * Hands out the icon that ProgramIconPainter draws for the main program.
 */
#include "AppIcon.h"

#include <ProgramIconPainter.h>

QIcon MainAppIcon()
{
    return ProgramIconPainter::Icon(ProgramIconPainter::Program::Main);
}
