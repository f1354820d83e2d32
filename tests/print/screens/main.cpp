// The other-settings dialog, the print template dialog (editing the sale
// bill on its sample data), the preview of the sale bill on a computer
// without a printer and the print template chooser page with both grids
// for docs/screenshots, taken on a private X server:
// tests-bin/print_screenshots <folder>
#include "CPrintFuncIconDlg.h"
#include "CPrintOtherSetDlg.h"
#include "CPrintTemplateDlg.h"
#include "CPrintTemplatePageDlg.h"
#include "CPrintTemplateSelDlg.h"
#include "HeadlessMainServices.h"
#include "MainPrintBinding.h"
#include "MainPrintTemplateHost.h"
#include "NoteTestKit.h"
#include "SchemaFixture.h"
#include "TempProgramFolder.h"
#include "XvfbServer.h"

#include <CNote.h>
#include <CSkinBtn.h>
#include <CSkinMenu.h>
#include <PrintDesignerIds.h>
#include <PrintDesignerToolbar.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <cstdio>

namespace {

// Takes four pictures of the print dialogs on a private X server and writes them as PNG files to
// the folder given. Each Shoot function builds a shop of its own in a temporary folder, shows its
// window, waits for it to be drawn and calls Grab. Grab copies the window's rectangle from the
// screen and not from the widget, so a menu open above it is in the picture, and the window has to
// lie wholly on the screen. The first failure ends the program with exit code 1.
bool Grab(QWidget& window, const QString& file)
{
    const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
    return window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file);
}

// The print template dialog on the sale bill's sample data of a shop of its
// own, with no printer installed.
class SaleBillDesigner {
public:
    // Members are built in the order they are declared, so the database files and the template are
    // in place before the main services exist. dlg comes last and is destroyed first, while the
    // binding and the host it was given are still there.
    SaleBillDesigner(const QString& caption, int entries, int mode)
        : m_prepared(Prepare(m_folder)), m_binding(m_main), m_host(m_main), dlg(m_binding, m_host)
    {
        if (!m_prepared)
            std::fprintf(stderr, "the sale bill's template is missing\n");
        m_main.OpenDatabases();
        m_main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        dlg.m_strNoteTypeName = QStringLiteral("销售单");
        dlg.m_strNoteFileName = QStringLiteral("SaleBill.ndf");
        dlg.m_strCaption = caption;
        dlg.m_nEntryCount = entries;
        dlg.m_nOpenMode = mode;
        dlg.m_bSampleData = 1;
        // Has to be set before OnInitDialog is called, since a preview runs inside it.
        dlg.Note().SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
    }

private:
    static bool Prepare(const TempProgramFolder& folder)
    {
        // Creates the shop's database files, which OpenDatabases needs later. The folder for the
        // template is made separately, because QFile::copy does not make it.
        SchemaFixture::CreateFiles(folder.path());
        QDir().mkpath(folder.file(QStringLiteral("BackupNoteFiles")));
        return QFile::copy(QStringLiteral(QV_PROGRAM_FOLDER "/BackupNoteFiles/SaleBill.ndf"),
                           folder.file(QStringLiteral("BackupNoteFiles/SaleBill.ndf")));
    }

    TempProgramFolder m_folder;
    bool m_prepared;
    HeadlessMainServices m_main;
    MainPrintBinding m_binding;
    MainPrintTemplateHost m_host;

public:
    CPrintTemplateDlg dlg;
};

bool ShootTemplateDialog(const QString& target)
{
    SaleBillDesigner designer(QStringLiteral("销售单打印模板编辑"), 1, 1);
    CPrintTemplateDlg& dlg = designer.dlg;
    if (!dlg.OnInitDialog())
        return false;
    // At (12,12) the dialog reaches to 1092 by 732, which fits the 1100 by 800 screen; a larger
    // one would be cut off in the picture.
    dlg.resize(1080, 720);
    dlg.move(12, 12);
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return false;
    QTest::qWait(400);
    // One object selected, and the align menu open below its button (its
    // entries greyed: they need two objects).
    const QList<NdfObject>& objects = dlg.Note().document().objects;
    // Picks the first fixed text that has words, so that the selection shows around something
    // readable.
    for (qsizetype i = 0; i < objects.size(); ++i)
        if (objects[i].type == Ndf::ObjectType::FixedText && !objects[i].text.isEmpty()) {
            dlg.Note().SetSelection({int(i)});
            break;
        }
    const std::unique_ptr<CSkinMenu> menu = dlg.MakeMenu(PrintDesignerIds::kMenuAlign);
    const QWidget* button = dlg.Toolbar().Button(PrintDesignerIds::kMenuAlign);
    // popup() returns at once, so the menu is still open when the picture is taken.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    QTest::qWait(600);
    const bool saved = Grab(dlg, target);
    menu->close();
    return saved;
}

// The sale bill's sample print previewed with no printer installed: the
// preview dialog is shot while it runs, then closed.
bool ShootPreviewWithoutPrinter(const QString& target)
{
    SaleBillDesigner designer(QStringLiteral("销售单打印"), 3, 4);
    CPrintTemplateDlg& dlg = designer.dlg;
    bool saved = false;
    // Set before the opening, because OnInitDialog does not return while the preview is open; the
    // timer fires inside the preview's own event loop.
    QTimer::singleShot(1500, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        // No preview after the wait means no picture: saved stays false and the caller reports the
        // failure.
        if (!preview)
            return;
        preview->setGeometry(12, 12, 1000, 740);
        QTest::qWait(800);
        saved = Grab(*preview, target);
        // Closing the preview lets OnInitDialog return; without it the program would hang there.
        preview->close();
    });
    dlg.OnInitDialog();
    return saved;
}

// A few kinds edited already, one icon under the mouse.
bool ShootChooserPage(const QString& target)
{
    TempProgramFolder programFolder;
    SchemaFixture::CreateFiles(programFolder.path());
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    // Marked before the page is built, so the flags are already there whenever the page reads
    // them.
    for (const char* kind : {"销售单", "应收欠款", "库存流水", "资金统计报告"})
        main.m_db.execDML(QStringLiteral("update NoteType set FIsEdited = 1 where FNoteTypeName = ?"),
                          {QString::fromUtf8(kind)});
    CPrintTemplatePageDlg page(main);
    page.resize(900, 600);
    page.move(12, 12);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        return false;
    CPrintFuncIconDlg& grid = *page.Chooser()->Grid1();
    // Moves the pointer onto the third icon, index 2, and the wait after it gives the hover time
    // to be drawn.
    QTest::mouseMove(&grid, grid.IconRect(2).center());
    QTest::qWait(500);
    return Grab(page, target);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Declared before the application, so it is destroyed after it and the display outlives every
    // window.
    XvfbServer x({1100, 800});
    if (!x.isRunning()) {
        std::fprintf(stderr, "no X server: %s\n", qPrintable(x.error()));
        return 1;
    }
    // Qt reads this when the application object is built, so it has to be set before.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // The folder has to exist already: saving a picture does not create it, and the failed save
    // ends in exit code 1.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!ShootTemplateDialog(out.filePath(QStringLiteral("print-template-dialog.png"))))
        return 1;
    if (!ShootPreviewWithoutPrinter(out.filePath(QStringLiteral("print-preview-no-printer.png"))))
        return 1;
    if (!ShootChooserPage(out.filePath(QStringLiteral("print-template-chooser.png"))))
        return 1;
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
    // The values set above are handed over here, before the dialog is shown and grabbed.
    dlg.Fill();
    dlg.move(40, 40);
    dlg.show();
    QTest::qWait(600);
    const QString target = out.filePath(QStringLiteral("print-other-settings.png"));
    return Grab(dlg, target) ? 0 : 1;
}
