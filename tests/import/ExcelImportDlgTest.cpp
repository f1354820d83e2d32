// The import dialog: its texts for each kind, where its file dialog opens,
// the checks before an import, the keys that must not end it, how it ends,
// and the template copy.
#include "ImportFixture.h"

#include <CBalloonTip.h>
#include <CExcelImportDlg.h>
#include <ImportKinds.h>
#include <ImportTemplates.h>
#include <WorkbookReader.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace {

// Opens the dialog with show() instead of a modal call, so a test can click its buttons by object
// name and look at the state straight after. The services, the export UI and the message boxes
// come from the import fixture.
class ExcelImportDlgTest : public ImportFixture {
protected:
    std::unique_ptr<CExcelImportDlg> Dialog(int kind)
    {
        auto d = std::make_unique<CExcelImportDlg>(main.get());
        // The kind, the export UI and the clock are set before show(), so the dialog has them from
        // its first appearance. It holds only a pointer to exportUi, which the fixture keeps.
        d->m_nImportType = kind;
        d->m_exportUi = &exportUi;
        // A fixed time makes the suggested file name of the template copy predictable.
        d->m_timeNowLong = [] { return QStringLiteral("2013-01-02 03:04:05"); };
        d->show();
        return d;
    }
    static QString Text(CExcelImportDlg& d, const char* name)
    {
        // The lookup goes by object name. A renamed button gives null and a crash here, not a
        // failed check.
        return d.findChild<QAbstractButton*>(QString::fromLatin1(name))->text();
    }
    static void Click(CExcelImportDlg& d, const char* name)
    {
        d.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
    }
    // The content is no real workbook. That is enough, because the template is only copied and
    // never read as a sheet.
    void PutTemplate(const QString& name)
    {
        QDir().mkpath(folder.file(QStringLiteral("template")));
        QFile f(folder.file(QStringLiteral("template/") + ImportTemplateFile(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("template");
    }
};

TEST_F(ExcelImportDlgTest, EachKindNamesItsImportAndTemplate)
{
    // Kind 4 stands twice because its template depends on the industry as well. Kind 8 is outside
    // the known ones: it has no word and no template, so its title is the bare "导入".
    struct Case {
        int kind;
        bool clothing;
        QString word, templateName;
    } cases[] = {
        {1, false, QStringLiteral("客户资料"), QStringLiteral("客户资料导入模板")},
        {2, false, QStringLiteral("供应商资料"), QStringLiteral("供应商资料导入模板")},
        {3, false, QStringLiteral("大客户批发价"), QStringLiteral("大客户批发价资料导入模板")},
        {4, false, QStringLiteral("货品资料"), QStringLiteral("货品资料导入模板")},
        {4, true, QStringLiteral("货品资料"), QStringLiteral("货品资料服装行业导入模板")},
        {5, false, QStringLiteral("通讯录"), QStringLiteral("通讯录导入模板")},
        {6, false, QStringLiteral("销售单"), QStringLiteral("销售单导入模板")},
        {7, false, QStringLiteral("进货单"), QStringLiteral("进货单导入模板")},
        {8, false, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        main->m_strIndustry = c.clothing ? QStringLiteral("服装鞋帽") : QStringLiteral("百货");
        // The feature stays on through the whole loop, so in these cases the industry alone
        // decides between the two product templates.
        main->m_bIndustryFeature = 1;
        auto d = Dialog(c.kind);
        EXPECT_EQ(d->windowTitle(), c.word + QStringLiteral("导入"));
        EXPECT_EQ(Text(*d, "templateName"), c.word + QStringLiteral("导入模板"));
        EXPECT_EQ(Text(*d, "template"), QStringLiteral("点此下载%1导入模板").arg(c.word));
        EXPECT_EQ(d->TemplateName(), c.templateName);
        // The build writes a blank workbook for every name the dialog offers.
        if (!c.templateName.isEmpty()) {
            const auto& all = ImportTemplates();
            EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                                    [&](const ImportTemplate& t) { return t.name == c.templateName; }));
        }
    }
    // The clothing name needs the industry's feature on too.
    main->m_strIndustry = QStringLiteral("服装鞋帽");
    main->m_bIndustryFeature = 0;
    // The industry is still clothing here, but with the feature off the general template comes
    // back.
    EXPECT_EQ(Dialog(4)->TemplateName(), QStringLiteral("货品资料导入模板"));
}

TEST(ImportTemplatesTest, TheBuildWritesEveryTemplateWithItsHeader)
{
    for (const ImportTemplate& t : ImportTemplates()) {
        SCOPED_TRACE(t.name.toStdString());
        WorkbookSheet sheet;
        ASSERT_TRUE(ReadWorkbook(QStringLiteral(QV_BUILT_TEMPLATES "/") + ImportTemplateFile(t.name), &sheet, nullptr));
        // First and last row are both 1: the header stands alone, with no sample row that an
        // import would take for data.
        EXPECT_EQ(sheet.firstRow(), 1);
        EXPECT_EQ(sheet.lastRow(), 1);
        QStringList header;
        for (int c = 1; c <= sheet.lastColumn(); ++c)
            header.append(sheet.cell(1, c).text);
        EXPECT_EQ(header, t.header);
    }
}

TEST_F(ExcelImportDlgTest, AnEmptyPathGivesTheBalloonAndTheDialogStays)
{
    auto d = Dialog(1);
    Click(*d, "import");
    // A missing choice is told by the balloon only. No message box comes up and the dialog stays
    // open for another try.
    EXPECT_TRUE(d->Balloon()->IsShown());
    EXPECT_EQ(d->Balloon()->Text(), QStringLiteral("请选择需要导入的数据"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(ExcelImportDlgTest, AMissingFileIsNamedAndTheDialogStays)
{
    auto d = Dialog(1);
    const QString path = folder.file(QStringLiteral("没有.xlsx"));
    // The path is set but the file was never written, so this reaches the check behind the one for
    // an empty path.
    d->SetPathText(path);
    Click(*d, "import");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("导入"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("不能打开%1，\r\n 请确认该文件是否存在？").arg(path));
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconQuestion);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(ExcelImportDlgTest, EnterAndEscDoNothing)
{
    auto d = Dialog(1);
    // The path leads to a workbook that would import. If a key did press the import button, 甲
    // would be stored and the dialog would close, and the checks below would catch both.
    d->SetPathText(Workbook(QStringLiteral("c.xlsx"), {{QStringLiteral("客户名称")}, {QStringLiteral("甲")}}));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(d.get(), key);
        EXPECT_TRUE(d->isVisible());
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("select count(*) from Companies where CompanyName='甲'")), 0);
}

TEST_F(ExcelImportDlgTest, AnImportEndsWithOkWhateverItsResult)
{
    struct Case {
        QList<QVariantList> rows;
        // The first workbook has a customer name and gives 1. In the second the name cell is empty
        // and only the next column is filled, so nothing can be stored and the result is 0.
        int result;
    } cases[] = {
        {{{QStringLiteral("客户名称")}, {QStringLiteral("甲")}}, 1},
        {{{QStringLiteral("客户名称")}, {QVariant(), QStringLiteral("无名")}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        auto d = Dialog(1);
        const QString path = Workbook(QStringLiteral("c.xlsx"), c.rows);
        d->SetPathText(path);
        Click(*d, "import");
        EXPECT_FALSE(d->isVisible());
        // Accepted says only that an import was run. Whether it succeeded has to be read from
        // m_nResult.
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(d->m_nResult, c.result);
        // A result of 1 clears the path.
        EXPECT_EQ(d->PathText(), c.result ? QString() : path);
        // The import must also have ended the busy state of the main services, or the next one
        // could find them still occupied.
        EXPECT_FALSE(main->IsBusy());
    }
}

TEST_F(ExcelImportDlgTest, TheCrossAndCancelEndWithCancelBeforeAnyImport)
{
    for (const char* button : {"close", "cancel"}) {
        SCOPED_TRACE(button);
        auto d = Dialog(1);
        Click(*d, button);
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
    auto d = Dialog(1);
    // Set by hand as if an import had succeeded while the dialog stayed open. The cross then ends
    // with Accepted, so the answer of the cross depends on m_nResult and not on the button.
    d->m_nResult = 1;
    Click(*d, "close");
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(ExcelImportDlgTest, BrowseOpensInTheHomeFolderThenWhereTheLastWorkbookWasChosen)
{
    const QString book = Workbook(QStringLiteral("c.xlsx"), {{QStringLiteral("客户名称")}, {QStringLiteral("甲")}});
    auto d = Dialog(1);
    d->m_exportUi = nullptr;  // the program's own file dialog
    QStringList shownIn;
    // Answers the file dialog once it shows: picks the file, or cancels.
    const auto answer = [&shownIn](const QString& pick) {
        // The timer is queued before the click that opens the file dialog. That click returns only
        // when the file dialog closes, so the answer has to run inside its event loop; queued
        // after the click, it would come too late and the test would hang.
        QTimer::singleShot(0, [&shownIn, pick] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    shownIn << dialog->directory().absolutePath();
                    if (pick.isEmpty()) {
                        dialog->reject();
                    } else {
                        dialog->selectFile(pick);
                        // accept is not public in QFileDialog, so it is called by name through the
                        // meta object.
                        QMetaObject::invokeMethod(dialog, "accept");
                    }
                }
        });
    };
    answer(book);
    Click(*d, "browse");
    EXPECT_EQ(d->PathText(), book);
    answer(QString());
    Click(*d, "browse");
    // The first dialog opened in the home folder. Choosing the workbook moved the start to its
    // folder, which the second dialog shows even though it was then cancelled.
    EXPECT_EQ(shownIn, (QStringList{QDir::homePath(), QFileInfo(book).absolutePath()}));
    EXPECT_EQ(d->PathText(), book);  // cancelled: the path stays
}

TEST_F(ExcelImportDlgTest, TheTemplateIsCopiedUnderTheChosenName)
{
    PutTemplate(QStringLiteral("客户资料导入模板"));
    auto d = Dialog(1);
    QString suggested;
    d->m_chooseTemplateTarget = [&](const QString& s) {
        suggested = s;
        // The chosen name holds a "*", which the dialog drops: "a*b.xlsx" is saved as "ab.xlsx".
        return folder.file(QStringLiteral("a*b.xlsx"));
    };
    Click(*d, "template");
    // The suggestion is the template name, an underscore and the digits of the fixed time, so
    // "2013-01-02 03:04:05" becomes 20130102030405.
    EXPECT_EQ(suggested, QStringLiteral("客户资料导入模板_20130102030405.xlsx"));
    const QString saved = folder.file(QStringLiteral("ab.xlsx"));
    EXPECT_TRUE(QFile::exists(saved));
    // The finished copy is opened at once, under the name it was saved by and not the one first
    // chosen.
    EXPECT_EQ(exportUi.opened, QStringList{saved});
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A copy the desktop cannot open is said so.
    exportUi.openResult = false;
    // The second click meets the ab.xlsx of the first. The only message is about opening, so the
    // existing copy raises none.
    Click(*d, "template");
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("不能打开客户资料导入模板，请确认指定文件是否存在？")});
}

TEST_F(ExcelImportDlgTest, AMissingTemplateIsNamed)
{
    // No PutTemplate was called, so the template folder holds nothing for the contacts kind.
    auto d = Dialog(5);
    bool asked = false;
    d->m_chooseTemplateTarget = [&](const QString&) {
        asked = true;
        return QString();
    };
    Click(*d, "template");
    // The template is looked for before a target is asked, so the user is not made to choose a
    // name for a copy that cannot be made.
    EXPECT_FALSE(asked);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("不能打开通讯录导入模板，请确认指定的文件是否存在？")});
}

}  // namespace
