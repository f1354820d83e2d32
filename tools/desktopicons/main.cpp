// Writes the programs' icons for the desktop's menu entries:
//   desktopicons <folder>
// makes <folder>/hicolor/<size>x<size>/apps/<name>.png at the sizes the
// menu entries install, as the desktop's icon theme lays them out.
#include <ProgramIconPainter.h>

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: desktopicons <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    using ProgramIconPainter::Program;
    for (const int size : {48, 128, 256}) {
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(folder))
            return 1;
        for (const Program program : {Program::Main, Program::Waybiller}) {
            const QString file = folder + QLatin1Char('/') + ProgramIconPainter::IconName(program) + ".png";
            if (!ProgramIconPainter::Paint(program, size).save(file, "PNG"))
                return 1;
        }
    }
    return 0;
}
