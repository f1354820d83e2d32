// The other-settings dialog of the print designer for docs/screenshots,
// taken on a private X server: tests-bin/print_screenshots <folder>
#include "CPrintOtherSetDlg.h"
#include "XvfbServer.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    XvfbServer x({800, 600});
    if (!x.isRunning()) {
        std::fprintf(stderr, "no X server: %s\n", qPrintable(x.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    CPrintOtherSetDlg dlg;
    dlg.m_strCopies = QStringLiteral("2");
    dlg.m_strRowsPerPage = QStringLiteral("18");
    dlg.m_strEntryCount = QStringLiteral("2");
    dlg.m_strLeft = QStringLiteral("3");
    dlg.m_strTop = QStringLiteral("4");
    dlg.m_nPrintFixedText = 1;
    dlg.m_nPrintTable = 1;
    dlg.m_nSkipBlankRows = 0;
    dlg.m_nWarn = 1;
    dlg.m_textColor = 0x0000C0;
    dlg.Fill();
    dlg.move(40, 40);
    dlg.show();
    QTest::qWait(600);
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("print-other-settings.png"));
    const QRect area(dlg.mapToGlobal(QPoint(0, 0)), dlg.size());
    const bool saved = dlg.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(target);
    return saved ? 0 : 1;
}
