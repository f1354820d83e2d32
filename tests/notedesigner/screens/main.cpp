// The print preview of a 40-entry sale bill for docs/screenshots, taken on
// a private X server: tests-bin/notedesigner_screenshots <folder>
#include "CNote.h"
#include "NoteTestKit.h"
#include "PrintDialogRunner.h"
#include "XvfbServer.h"

#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTest>
#include <cstdio>

namespace {

// Shows the preview without blocking, photographs it and closes it.
class PhotographedPreview : public PrintDialogRunner {
public:
    // Takes the path of the picture; nothing is written to it until preview() runs.
    explicit PhotographedPreview(QString file) : m_file(std::move(file)) {}
    // Stays false until preview() has run and the picture was written, and main() turns it into
    // the exit code.
    bool saved = false;
    // This and pageSetup() answer at once without opening a dialog, since nobody is there to close
    // one.
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }
    bool pageSetup(QPrinter&, QWidget*) override { return false; }
    void preview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& paint) override
    {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("打印预览"));
        // The dialog asks for its pages through this signal, so paint has to be connected before
        // show(), or the first request would go unanswered.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
        dialog.setGeometry(20, 20, 1000, 940);
        dialog.show();
        // show() returns at once. The wait runs the event loop so that the window is laid out and
        // painted, and the second wait does the same after the change of zoom.
        QTest::qWait(500);
        if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
            view->setZoomMode(QPrintPreviewWidget::FitToWidth);
        QTest::qWait(800);
        // Window 0 stands for the whole screen in grabWindow(), so the dialog's corner is first
        // mapped to global coordinates.
        const QRect area(dialog.mapToGlobal(QPoint(0, 0)), dialog.size());
        saved = dialog.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(m_file);
        dialog.close();
    }

private:
    QString m_file;
};

const QStringList kProducts = {QStringLiteral("不锈钢保温杯 500ml"), QStringLiteral("竹制砧板 大号"),
                               QStringLiteral("陶瓷饭碗 4.5寸"),   QStringLiteral("玻璃密封罐 1L"),
                               QStringLiteral("纯棉洗碗布 5条装"), QStringLiteral("硅胶锅铲")};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    XvfbServer x({1280, 1000});
    if (!x.isRunning()) {
        std::fprintf(stderr, "no X server: %s\n", qPrintable(x.error()));
        return 1;
    }
    // Qt picks its platform while QApplication is constructed, so the variable has to be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("note-preview.png"));
    CNote note;
    auto runner = std::make_unique<PhotographedPreview>(target);
    // The plain pointer is taken before the move, because the note owns the runner afterwards. It
    // is good only as long as the note keeps that runner.
    PhotographedPreview* shots = runner.get();
    note.SetDialogRunner(std::move(runner));
    note.SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
    if (note.OpenFile(NoteTestKit::Write(NoteTestKit::BillTemplate(), dir)) != Ndf::kOpened)
        return 1;
    note.SetMoneyFormat(QStringLiteral("##,##0.00"));
    note.SetNoteCount(1);
    note.SetEntrysPerNote(18);
    note.EntryCount(1, 40);
    // Amounts follow entry * 37.5 + 12, so entry 2 gives 87.00. The fixed total is their sum over
    // entries 1 to 40, 37.5 * 820 + 480 = 31230, and has to change with the formula or the entry
    // count.
    QObject::connect(&note, &CNote::GetData, &note, [](const QString& field, long, long entry, QString* value, long*) {
        if (field == QStringLiteral("@单据编号"))
            *value = QStringLiteral("单据编号：XS-20261227-0031");
        else if (field == QStringLiteral("@行号"))
            *value = QString::number(entry);
        else if (field == QStringLiteral("@品名规格"))
            *value = kProducts[int(entry % kProducts.size())];
        else if (field == QStringLiteral("@金额"))
            *value = QString::number(entry * 37.5 + 12, 'f', 2);
        else if (field == QStringLiteral("@金额合计"))
            *value = QStringLiteral("31230");
    });
    // The result is read straight afterwards, so the preview has to have opened and closed within
    // this call.
    note.SetAction(int(Ndf::Action::Preview));
    return shots->saved ? 0 : 1;
}
