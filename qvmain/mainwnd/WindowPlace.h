#pragma once
#include <QRect>
#include <QString>

// Where the main window stood when it last closed, kept in QVMain.ini
// beside the program so the next start (and the restart after a restore)
// opens it there: its restored rectangle and whether it was maximised.
namespace WindowPlace {

struct Kept {
    QRect normal;  // invalid: nothing kept
    bool maximized = false;
};

[[nodiscard]] Kept Read(const QString& iniPath);
void Write(const QString& iniPath, const Kept& place);

// A kept rectangle within the free area of the screen the window opens on:
// no larger than the area (nor smaller than least, as far as the area
// allows), moved inside it where it reaches out.
[[nodiscard]] QRect Fit(const QRect& kept, const QRect& available, const QSize& least);

}  // namespace WindowPlace
