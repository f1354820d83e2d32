/*
 * Shows the four gallery pieces in one window, each under its caption in a two by two layout:
 * captions in rows 0 and 2, widgets in rows 1 and 3. With "--shot" and a file name it saves a
 * picture of the window and quits; otherwise it runs until the window is closed.
 */
#include "Gallery.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    // Set before any widget exists, so all of them start out with this font.
    QApplication::setFont(font);
    QWidget window;
    window.setWindowTitle(QStringLiteral("表格与图表"));
    // The white background is tied to the object name set below, so it does not spread to the
    // child widgets.
    window.setStyleSheet(QStringLiteral("QWidget#gallery { background: white; } QLabel { color: #2B4968; font-weight: bold; }"));
    window.setObjectName(QStringLiteral("gallery"));
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(10, 8, 10, 10);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    grid->addWidget(new QLabel(QStringLiteral("Spread 表格：两行表头、合并、按钮与勾选、合计行")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("C_Grid 表格：尺码表头、下拉、链接、锁定的合计行")), 0, 1);
    grid->addWidget(MakeSpreadGallery(&window), 1, 0);
    grid->addWidget(MakeCGridGallery(&window), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("柱状图")), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("饼图")), 2, 1);
    grid->addWidget(MakeBarChart(&window), 3, 0);
    grid->addWidget(MakePieChart(&window), 3, 1);
    grid->setRowStretch(1, 5);
    grid->setRowStretch(3, 4);
    window.resize(1340, 900);
    window.show();
    const QStringList args = app.arguments();
    const qsizetype shot = args.indexOf(QStringLiteral("--shot"));
    // A "--shot" without a file name after it is ignored.
    if (shot >= 0 && shot + 1 < args.size()) {
        const QString file = args[shot + 1];
        // The delay lets the event loop show and lay out the window before it is grabbed.
        // Capturing the window by reference holds because it outlives app.exec().
        QTimer::singleShot(600, [&window, file] {
            window.grab().save(file);
            QApplication::quit();
        });
    }
    return app.exec();
}
