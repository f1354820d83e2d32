#include "AppIcon.h"

#include <ProgramIconPainter.h>

#include <QPixmap>

QIcon MainAppIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(ProgramIconPainter::Paint(ProgramIconPainter::Program::Main, size)));
    return icon;
}
