#include "GalleryWindow.h"
#include "SkinStyle.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    GalleryWindow window;
    window.show();
    // Once the window has settled where it is shown.
    QTimer::singleShot(300, &window, [&window] { window.ShowStates(); });
    const QStringList args = app.arguments();
    const int shot = int(args.indexOf(QStringLiteral("--shot")));
    if (shot >= 0 && shot + 1 < args.size()) {
        const QString file = args[shot + 1];
        // After the border fades have run their course.
        QTimer::singleShot(1200, &window, [&window, file] {
            const bool ok = window.grab().save(file, "PNG");
            QApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
