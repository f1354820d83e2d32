// The screenshots of the import dialog (customers), of the progress window of
// a long import and of a product import's summary with its export question
// for docs/screenshots. Run under Xvfb
// with the target folder as the argument.
#include "CExcelImportDlg.h"
#include "CImportProgressDlg.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <CMsgBoxDlg.h>
#include <CProductsBLL.h>
#include <SkinMsgBox.h>
#include <WorkbookWriter.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Set by main before RUN_ALL_TESTS, since each case builds the path of its picture from it.
QString g_folder;

class Screens : public SchemaFixture {};

TEST_F(Screens, CustomerImport)
{
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    CExcelImportDlg dlg(&main);
    dlg.m_nImportType = 1;
    dlg.show();
    dlg.SetPathText(QStringLiteral("/home/shop/资料/客户资料.xlsx"));
    QApplication::processEvents();
    // The running event loop gets 300 ms to lay out and paint the window, so that the grab doesn't
    // catch a half-drawn one.
    QTest::qWait(300);
    ASSERT_TRUE(dlg.grab().save(QDir(g_folder).filePath(QStringLiteral("import-customers.png"))));
}

TEST_F(Screens, LongImportProgress)
{
    CImportProgressDlg dlg;
    dlg.Begin(100000);
    // 41250 of 100000 rows is 41.25 percent, a run well under way. Advance has to return true
    // here.
    EXPECT_TRUE(dlg.Advance(41250));
    QTest::qWait(300);
    ASSERT_TRUE(dlg.grab().save(QDir(g_folder).filePath(QStringLiteral("import-progress.png"))));
    dlg.End();
}

// Shows each box as the operator would see it, saves its picture and
// answers No.
class BoxShots : public IMsgBoxResponder {
public:
    QString file;
    // The box is shown without a modal loop, so nothing waits for a click. Each request writes to
    // the same file, so after several boxes the last picture remains.
    unsigned Answer(const MsgBoxRequest& request) override
    {
        CMsgBoxDlg box;
        box.Setup(request.caption, request.text, request.iconStyle, request.buttonMode);
        box.show();
        QApplication::processEvents();
        QTest::qWait(300);
        box.grab().save(QDir(g_folder).filePath(file));
        return MsgBox::ResultCancel;
    }
};

TEST_F(Screens, ProductSummary)
{
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    bool exists = false;
    CppSQLite3Query q = CProductsBLL().AddProducts(main.m_db, QStringLiteral("毛巾"), QStringLiteral("B2"), QString(),
                                                   QString(), QStringLiteral("0"), QStringLiteral("1"),
                                                   QStringLiteral("2"), QStringLiteral("2"), false, QString(), exists);
    // Finalized before the import works on the same database, so that this statement isn't left
    // open on it.
    q.finalize();
    const QString path = folder.file(QStringLiteral("products.xlsx"));
    {
        WorkbookWriter w(path);
        const QStringList header =
            QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,库存数量,进货价,批发价,零售价,备注").split(u',');
        for (int c = 0; c < header.size(); ++c)
            w.writeText(0, c, header[c]);
        // The first two rows name the product stored above, once with a code and once without; the
        // next two bring new names, and the last has neither code nor name.
        const char* rows[][2] = {{"A1", "毛巾"}, {"", "毛巾"}, {"F6", "新货"}, {"", "香皂"}, {"", ""}};
        for (int r = 0; r < 5; ++r) {
            w.writeText(r + 1, 0, QString::fromUtf8(rows[r][0]));
            w.writeText(r + 1, 1, QString::fromUtf8(rows[r][1]));
            // Column 4 is 库存数量, counted from 0 in the header; r + 1 skips the header row.
            w.writeNumber(r + 1, 4, 10);
        }
        ASSERT_TRUE(w.close());
    }
    BoxShots shots;
    shots.file = QStringLiteral("import-products-summary.png");
    // The responder that was there is kept and put back at the end, because shots is a local
    // object and must not stay installed after it is gone.
    IMsgBoxResponder* previous = MsgBoxResponder::Install(&shots);
    CExcelImportDlg dlg(&main);
    dlg.m_nImportType = 4;
    // EXPECT rather than ASSERT: a wrong count must not return before the previous responder is
    // back.
    EXPECT_EQ(dlg.ImportByKind(path), 1);
    MsgBoxResponder::Install(previous);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // QApplication and InitGoogleTest have taken their own options out of argv by now, so argv[1]
    // is the folder.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
