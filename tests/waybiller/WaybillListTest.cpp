// The waybill list on a real printdata.db: rows and columns, the default
// courier, delete, template editing, print runs, start-up duties and keys.
#include "WaybillFixture.h"
#include "EventWait.h"

#include <CGrapChexBox.h>
#include <CNote.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CWaybillEditDlg.h>
#include <CWaybillListDlg.h>
#include <CWaybillTemplateDlg.h>
#include <IniFile.h>
#include <NoteTestKit.h>
#include <RecordingExportUi.h>
#include <RegistryValue.h>
#include <WaybillListModel.h>
#include <WaybillNames.h>

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Col = WaybillListModel::Column;

// Runs the real list window but puts RunEditor in place of its template editor. RunEditor notes in
// runs what the list handed over, then lets a print run go on against a PDF printer or none, so a
// test can check both the request and its effect on ExpressBill and SysPrintData.
class WaybillList : public WaybillFixture {
protected:
    // Replaces the window of an earlier call, so a reference returned before is dead afterwards; a
    // test that opens twice must go on with the new one or with list.
    CWaybillListDlg& Open()
    {
        list = std::make_unique<CWaybillListDlg>();
        list->resize(900, 500);
        list->SetEditorRunner([this](CWaybillTemplateDlg& d) { return RunEditor(d); });
        list->RefreshList(false);
        return *list;
    }
    // The editor as the list prepared it; prints to a PDF file when the
    // test has a printer, else finds none, offers a PDF whose save dialog
    // the test cancels, and prints nothing.
    int RunEditor(CWaybillTemplateDlg& d)
    {
        // The designer's settings and SysPrintData are copied before the editor runs, because the
        // print rows are gone once the run is over.
        Run run{d.Designer().m_strNoteTypeName, d.Designer().m_strCaption, d.Designer().m_strNoteFileName,
                d.Designer().m_nOpenMode, d.Designer().m_nCopies, {}};
        // One result row for each RecordNo. Equal MIN and MAX prove that a value is the same in
        // all rows of the record, and the CASE picks the buyer's name out of the keyword rows.
        for (CppSQLite3Query q = store().Db().execQuery(
                 QStringLiteral("SELECT RecordNo, COUNT(*), MIN(EntryNo), MAX(EntryNo), MIN(BillType), MAX(BillType), "
                                "MAX(CASE WHEN KeyWordName = 'BuyerName' THEN KeyWordValue END) "
                                "FROM SysPrintData GROUP BY RecordNo ORDER BY RecordNo;"));
             !q.eof(); q.nextRow()) {
            EXPECT_EQ(q.getIntField(2), -1);
            EXPECT_EQ(q.getIntField(3), -1);
            EXPECT_EQ(q.getStringField(4), q.getStringField(5));
            // Gives record number, row count, bill type and buyer: "1:23:EMS:收件人3" is record 1
            // with 23 rows for an EMS bill to 收件人3.
            run.records.append(QStringLiteral("%1:%2:%3:%4")
                                   .arg(q.getIntField(0))
                                   .arg(q.getIntField(1))
                                   .arg(q.getStringField(4), q.getStringField(6)));
        }
        runs.append(run);
        // Template editing ends here: the request is recorded and no editor window opens.
        if (d.Designer().m_nOpenMode != CWaybillTemplateDlg::kPrint)
            return 0;
        d.Designer().SetExportUi(saveUi);
        CNote& n = d.Designer().Note();
        // Set before DoModal, so that the run meets the PDF printer or the empty catalogue and not
        // the machine's own printers.
        if (printer)
            n.SetPrinterCatalogue(std::make_unique<NoteTestKit::PdfPrinterCatalogue>(out.filePath(pdf)));
        else
            n.SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
        n.SetDialogRunner(std::make_unique<NoteTestKit::RecordingDialogs>(actions, out.filePath("preview.pdf")));
        return d.DoModal();
    }
    // The texts of one column from the top row down, so a comparison checks the order of the rows
    // too.
    QStringList Column(int col) const
    {
        QStringList texts;
        for (int row = 0; row < list->Model()->rowCount(); ++row)
            texts << list->Model()->Text(row, col);
        return texts;
    }
    // Reads the database and not the model, so it shows what was really stored.
    int IsPrint(const QString& id) const
    {
        return scalar(QStringLiteral("SELECT IsPrint FROM ExpressBill WHERE ID = ?;"), {id});
    }
    QStringList Shown() const
    {
        QStringList texts;
        for (const MsgBoxRequest& r : boxes.shown)
            texts << r.text;
        return texts;
    }

    // One call of the editor; records has a string for each RecordNo, in ascending order.
    struct Run {
        QString courier;
        QString caption;
        QString file;
        int mode = 0;
        int copies = 0;
        QStringList records;
    };
    QList<Run> runs;
    // RunEditor reads printer, pdf and saveUi at each run, so a test can change them between two
    // runs of the same fixture.
    bool printer = true;
    QString pdf = QStringLiteral("printer.pdf");
    QTemporaryDir out;
    QStringList actions;
    RecordingExportUi saveUi;  // the PDF save dialog without a printer: cancelled
    // Declared last and so destroyed first, while the members that its editor runner uses still
    // exist. TearDown has closed the store by then.
    std::unique_ptr<CWaybillListDlg> list;
};

TEST_F(WaybillList, ColumnsShowTheBillAndPrintedBillsOnlyWithShowAll)
{
    WaybillRecord lateBill = Bill(QStringLiteral("EMS"), 1);
    // Stored first, the printed bill has the lowest ID and so comes last when all are shown.
    const QString printed = AddBill(Bill(QStringLiteral("EMS"), 0), 1);
    const QString first = AddBill(lateBill);
    const QString second = AddBill(Bill(QStringLiteral("圆通速递"), 2));
    CWaybillListDlg& l = Open();
    // Watches the model through all the refreshes below; in Warning mode a breach of the model
    // rules is logged and does not fail the test.
    QAbstractItemModelTester tester(l.Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(l.Model()->columnCount(), 18);
    // A width of 0 stands for a hidden column. The others are lower bounds, since columns may
    // widen to fit their text.
    const int widths[18] = {19, 60, 60, 80, 90, 80, 150, 120, 226, 50, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int col = 0; col < 18; ++col) {
        EXPECT_EQ(l.List()->isColumnHidden(col), widths[col] == 0) << col;
        if (widths[col] > 0) {
            EXPECT_GE(l.List()->columnWidth(col), widths[col]) << col;
        }
    }
    EXPECT_EQ(l.Model()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("目的地"));
    EXPECT_EQ(l.List()->verticalHeader()->defaultSectionSize(), 20);
    // Unprinted only, newest first, all checked.
    EXPECT_EQ(Column(Col::ColId), (QStringList{second, first}));
    EXPECT_EQ(Column(Col::ColStatus), (QStringList{QStringLiteral("未打印"), QStringLiteral("未打印")}));
    EXPECT_EQ(l.Model()->CheckedRows(), (std::vector<int>{0, 1}));
    // State, city and district are joined without a separator, and the street is left out.
    EXPECT_EQ(l.Model()->Text(1, Col::ColTo), QStringLiteral("北京北京市朝阳区"));
    EXPECT_EQ(l.Model()->Text(1, Col::ColFrom), QStringLiteral("广东省深圳市南山区"));
    EXPECT_EQ(l.Model()->Text(1, Col::ColBuyerName), lateBill.BuyerName);
    EXPECT_EQ(l.Model()->Text(1, Col::ColSellerCompany), lateBill.SellerCompany);

    QTest::mouseClick(l.ShowAllBox(), Qt::LeftButton);
    EXPECT_EQ(Column(Col::ColId), (QStringList{second, first, printed}));
    EXPECT_EQ(l.Model()->Text(2, Col::ColStatus), QStringLiteral("已打印"));
    EXPECT_EQ(l.Model()->CheckedRows(), (std::vector<int>{0, 1})) << "a printed bill starts unchecked";
    QTest::mouseClick(l.ShowAllBox(), Qt::LeftButton);
    EXPECT_EQ(Column(Col::ColId), (QStringList{second, first}));
}

// A refused run must show its one message and leave no trace: no editor call, no rows in
// SysPrintData and no bill marked as printed.
TEST_F(WaybillList, PrintRunsAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        std::vector<const char*> couriers;  // one bill each, all checked
        bool uncheckAll;
        const char* message;
    };
    // In the second case the couriers "EMS" and "" differ as well, yet the expected message is the
    // one about the missing courier, so that check has to win over the one for mixed couriers.
    const Case cases[] = {
        {"two couriers", {"EMS", "圆通速递"}, false, "每一次批量打印时，不允许连打多个不同快递公司的单据!"},
        {"no courier", {"EMS", ""}, false, "请设置默认的快递公司!"},
        {"nothing checked", {"EMS"}, true, "请选择需要打印的快递单！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the bills of the last case must go before the new ones
        // are added.
        store().Db().execDML(QStringLiteral("DELETE FROM ExpressBill;"));
        for (std::size_t i = 0; i < c.couriers.size(); ++i)
            AddBill(Bill(QString::fromUtf8(c.couriers[i]), int(i)));
        CWaybillListDlg& l = Open();
        // Unprinted bills start checked, so only this case has to change anything.
        if (c.uncheckAll)
            l.Model()->SetAllChecked(false);
        // Cleared after Open, so that only boxes raised by the click are compared.
        boxes.shown.clear();
        runs.clear();
        QTest::mouseClick(l.BatchPrintButton(), Qt::LeftButton);
        EXPECT_EQ(Shown(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(runs.isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SysPrintData;")), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(IsPrint) FROM ExpressBill;")), 0);
    }
}

// Bills may count as printed only when output was really made, on a printer or as a saved PDF;
// after a cancelled or failed run they must stay in the list. Each case runs the same three bills
// and ends with a fresh window, which shows the stored state.
TEST_F(WaybillList, ThreeBillsPrintAsRecordsOneToThreeAndCountOnlyOncePrinted)
{
    QStringList ids;
    for (int n = 1; n <= 3; ++n)
        ids.prepend(AddBill(Bill(QStringLiteral("EMS"), n)));  // listed newest first
    // Left behind by a run that never closed its editor.
    store().InsertPrintData(Bill(QStringLiteral("EMS"), 9), 1);
    boxes.answer = MsgBox::ResultCancel;  // a saved PDF is not opened now

    struct Case {
        const char* name;
        bool printer;
        const char* pdf;
        const char* savedAs;  // without a printer: where the PDF is saved, "" cancels the save
        int isPrintAfter;
    };
    // "none/x.pdf" lies in a subfolder that the test does not create, which makes the print fail.
    // An empty savedAs leaves the save dialog without a path and so cancelled.
    for (const Case c : {Case{"no printer, save cancelled", false, "printer.pdf", "", 0},
                         Case{"the print fails", true, "none/x.pdf", "", 0},
                         Case{"printed", true, "printer.pdf", "", 1},
                         Case{"no printer, saved as a PDF", false, "printer.pdf", "EMS_20261228.pdf", 1}}) {
        SCOPED_TRACE(c.name);
        // An earlier case may have marked the bills, and printed ones would be missing from the
        // list.
        store().Db().execDML(QStringLiteral("UPDATE ExpressBill SET IsPrint = 0;"));
        printer = c.printer;
        pdf = QString::fromLatin1(c.pdf);
        const QString savedAs = *c.savedAs ? out.filePath(QString::fromLatin1(c.savedAs)) : QString();
        saveUi.path = savedAs;
        runs.clear();
        boxes.shown.clear();
        CWaybillListDlg& l = Open();
        ASSERT_EQ(l.Model()->rowCount(), 3);
        l.BatchPrintButton()->click();
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].courier, QStringLiteral("EMS"));
        EXPECT_EQ(runs[0].caption, QStringLiteral("EMS单打印"));
        EXPECT_EQ(runs[0].mode, CWaybillTemplateDlg::kPrint);
        // One copy for each checked bill.
        EXPECT_EQ(runs[0].copies, 3);
        // Records follow the list from the top, so the newest bill, 3, becomes record 1. The exact
        // match also shows that the row set left behind for 收件人9 was cleared before the editor
        // ran.
        EXPECT_EQ(runs[0].records,
                  (QStringList{QStringLiteral("1:23:EMS:收件人3"), QStringLiteral("2:23:EMS:收件人2"),
                               QStringLiteral("3:23:EMS:收件人1")}));
        for (const QString& id : ids)
            EXPECT_EQ(IsPrint(id), c.isPrintAfter);
        // The print rows must go after every outcome, a cancelled or failed run included.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SysPrintData;")), 0);
        EXPECT_EQ(l.Model()->rowCount(), c.isPrintAfter > 0 ? 0 : 3);
        EXPECT_EQ(l.CurrentCourier(), QStringLiteral("EMS"));
        // The page count can be read only where Poppler is present; without it this check is left
        // out.
        if (!savedAs.isEmpty() && NoteTestKit::HavePoppler())
            EXPECT_EQ(NoteTestKit::PdfPages(savedAs), 3);
        // As a list opened anew (the program started again) shows them.
        Open();
        // Goes through list because l refers to the window that Open has just replaced.
        QTest::mouseClick(list->ShowAllBox(), Qt::LeftButton);
        const QString state = c.isPrintAfter > 0 ? QStringLiteral("已打印") : QStringLiteral("未打印");
        EXPECT_EQ(Column(Col::ColStatus), (QStringList{state, state, state}));
    }
}

TEST_F(WaybillList, AJobFromTheStoresPrintListSavedAsAPdfIsPrinted)
{
    // Two orders as the main program's waybill print list hands them over.
    ASSERT_EQ(store().ParseJsonData2DB(QStringLiteral(
                  R"({"Jsondata":{"Items":[{"SellerName":"张三","BuyerName":"李四","GdsCompany":"EMS",)"
                  R"("ExpressID":"0"},{"SellerName":"张三","BuyerName":"赵六","GdsCompany":"EMS","ExpressID":"1"}],)"
                  R"("num":2}})")),
              0);
    // With no printer the saved PDF is the only output, and it must count as printing for imported
    // bills as well.
    printer = false;
    saveUi.path = out.filePath(QStringLiteral("EMS_20261228.pdf"));
    boxes.answer = MsgBox::ResultCancel;  // not opened now
    CWaybillListDlg& l = Open();
    ASSERT_EQ(l.Model()->rowCount(), 2);
    QTest::mouseClick(l.BatchPrintButton(), Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1);
    // Shows that a file was really written, so the marks checked next stand for output and not
    // just for a closed dialog.
    EXPECT_TRUE(QFileInfo::exists(saveUi.path));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill WHERE IsPrint = 1;")), 2);
    EXPECT_EQ(l.Model()->rowCount(), 0) << "printed bills leave the unprinted list";
}

// Choosing a courier in the box makes it the stored default and gives it to bills that have none.
// A bill that already names a courier keeps it.
TEST_F(WaybillList, TheDefaultCourierFillsOnlyTheEmptyCouriers)
{
    const QString empty = AddBill(Bill(QString(), 1));
    const QString kept = AddBill(Bill(QStringLiteral("圆通速递"), 2));
    ASSERT_EQ(store().SetDefaultNoteType(QStringLiteral("EMS")), 1);
    CWaybillListDlg& l = Open();
    EXPECT_EQ(l.CourierBox()->itemText(0), QStringLiteral("EMS")) << "the default first";
    EXPECT_EQ(l.CourierBox()->currentText(), QStringLiteral("EMS"));
    EXPECT_EQ(l.DefaultCourier(), QStringLiteral("EMS"));
    const int sf = l.CourierBox()->findText(QStringLiteral("顺丰速运"));
    // findText gives -1 for a missing entry, which must not be used as an index below.
    ASSERT_GE(sf, 0);
    l.CourierBox()->setCurrentIndex(sf);
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
    // test sends it itself.
    emit l.CourierBox()->activated(sf);
    EXPECT_EQ(text(QStringLiteral("SELECT GdsCompany FROM ExpressBill WHERE ID = ?;"), {empty}),
              QStringLiteral("顺丰速运"));
    EXPECT_EQ(text(QStringLiteral("SELECT GdsCompany FROM ExpressBill WHERE ID = ?;"), {kept}),
              QStringLiteral("圆通速递"));
    // Newest first: the bill that kept its courier was added last and stands in the top row.
    EXPECT_EQ(Column(Col::ColCourier), (QStringList{QStringLiteral("圆通速递"), QStringLiteral("顺丰速运")}));
    EXPECT_EQ(text(QStringLiteral("SELECT FNoteTypeName FROM NoteType WHERE IsDefault = 1;")),
              QStringLiteral("顺丰速运"));
}

TEST_F(WaybillList, DeleteTakesTheCheckedBillsWithoutAsking)
{
    const QString a = AddBill(Bill(QStringLiteral("EMS"), 1));
    const QString b = AddBill(Bill(QStringLiteral("EMS"), 2));
    CWaybillListDlg& l = Open();
    // The bills start checked, so the first click only brings the box itself to checked; the
    // second one clears all rows.
    QTest::mouseClick(l.SelectAllBox(), Qt::LeftButton);  // all checked
    EXPECT_EQ(l.SelectAllBox()->GetCheck(), 1);
    QTest::mouseClick(l.SelectAllBox(), Qt::LeftButton);  // none
    EXPECT_TRUE(l.Model()->CheckedRows().empty());
    // With nothing checked the button must give the message and delete nothing.
    l.DeleteButton()->click();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("没有选择单据!")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;")), 2);

    boxes.shown.clear();
    // A click on the check box of the second row.
    const QModelIndex cell = l.Model()->index(1, Col::ColCheck);
    // The window must be laid out before visualRect gives a usable place for the click.
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    // Row 1 is bill a, the older one. Clicks on cells go to the view's viewport, whose coordinates
    // visualRect uses.
    QTest::mouseClick(l.List()->viewport(), Qt::LeftButton, {}, l.List()->visualRect(cell).center());
    EXPECT_EQ(l.Model()->CheckedRows(), std::vector<int>{1});
    EXPECT_EQ(l.List()->currentIndex().row(), 1) << "the click selects the row too";
    EXPECT_EQ(l.DetailText(0), QStringLiteral("寄件人1"));
    l.DeleteButton()->click();
    // No box at all: the delete neither asks first nor reports afterwards.
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill WHERE ID = ?;"), {a}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill WHERE ID = ?;"), {b}), 1);
    EXPECT_EQ(Column(Col::ColId), QStringList{b});
}

TEST_F(WaybillList, ColumnsWidenToShowLongCourierNamesAndMobileNumbers)
{
    WaybillRecord r = Bill(QStringLiteral("申通E物流"), 1);
    r.BuyerMobile = QStringLiteral("13700000000");
    AddBill(r);
    CWaybillListDlg& l = Open();
    const QFontMetrics metrics(l.List()->font());
    // These texts need more than the fixed starting widths. The column must be wider than the bare
    // text, as a cell also needs room for its margins.
    for (const int col : {int(Col::ColCourier), int(Col::ColBuyerMobile)}) {
        const QString text = l.Model()->index(0, col).data().toString();
        SCOPED_TRACE(text.toStdString());
        EXPECT_GT(l.List()->columnWidth(col), metrics.horizontalAdvance(text));
    }
}

TEST_F(WaybillList, TemplateEditingOpensTheCurrentCourierOrEms)
{
    // The bill's courier differs from EMS on purpose, so the fallback before a row is selected can
    // be told from the selected bill's courier afterwards.
    AddBill(Bill(QStringLiteral("圆通速递"), 1));
    CWaybillListDlg& l = Open();
    l.PrintEditButton()->click();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].courier, QStringLiteral("EMS"));
    EXPECT_EQ(runs[0].caption, QStringLiteral("EMS单打印模板编辑"));
    EXPECT_EQ(runs[0].file, QStringLiteral("EMSBill.ndf"));
    EXPECT_EQ(runs[0].mode, CWaybillTemplateDlg::kEdit);
    EXPECT_EQ(l.CurrentCourier(), QStringLiteral("EMS"));

    // The first row selected by the timer shows its bill and its courier.
    l.RefreshList(true);
    EXPECT_TRUE(l.SelectFirstPending());
    // The selection is made by a timer, so it needs a running event loop; qWaitFor keeps one going
    // until the flag drops or the time is up.
    ASSERT_TRUE(QTest::qWaitFor([&l] { return !l.SelectFirstPending(); }, kEventWaitMs));
    EXPECT_EQ(l.List()->currentIndex().row(), 0);
    EXPECT_EQ(l.DetailText(0), QStringLiteral("寄件人1"));
    // Unlike the list's column, this text adds the street to state, city and district.
    EXPECT_EQ(l.DetailText(3), QStringLiteral("广东省深圳市南山区科技路1号"));
    EXPECT_EQ(l.DetailText(6), QStringLiteral("圆通速递"));
    // With a row selected the editor must open for that bill's courier and no longer for EMS.
    l.PrintEditButton()->click();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].caption, QStringLiteral("圆通速递单打印模板编辑"));
}

// Each flag in WBLMain.ini asks for one action at the next start, AreaUpdate for loading the areas
// again and NoteType for clearing the default courier. Both must read back empty, or the action
// would come back at every start.
TEST_F(WaybillList, UpdateFlagsActOnceAndReadBackEmpty)
{
    const QString ini = folder.file(QStringLiteral("WBLMain.ini"));
    ASSERT_EQ(store().SetDefaultNoteType(QStringLiteral("EMS")), 1);
    // Written after SetUp has loaded the areas, so 上海市 can reach City only through the update
    // flag.
    WriteAreas({{"4", "上海市", "1"}});
    IniFile::writeString(ini, QStringLiteral("Setting"), QStringLiteral("AreaUpdate"), QStringLiteral("1"));
    IniFile::writeString(ini, QStringLiteral("Setting"), QStringLiteral("NoteType"), QStringLiteral("1"));
    CWaybillListDlg& l = Open();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM City WHERE name = '上海市';")), 1);
    // Only the default mark goes; the eleven couriers themselves stay in the table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(IsDefault) FROM NoteType;")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NoteType;")), 11);
    EXPECT_TRUE(l.DefaultCourier().isEmpty());
    for (const char* key : {"AreaUpdate", "NoteType"})
        EXPECT_EQ(IniFile::readString(ini, QStringLiteral("Setting"), QString::fromLatin1(key)), QString()) << key;

    // Once: a second start leaves both alone.
    ASSERT_EQ(store().SetDefaultNoteType(QStringLiteral("EMS")), 1);
    WriteAreas({});
    Open();
    // The area file no longer has 上海市 but City does, and the default set again is still there, so
    // neither action ran a second time.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM City WHERE name = '上海市';")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(IsDefault) FROM NoteType;")), 1);
}

TEST_F(WaybillList, StartRegistersTheProgramPath)
{
    Open();
    const QString key = WaybillNames::kAppPathsKey;
    EXPECT_EQ(RegSection(RegRoot::LocalMachine, key),
              QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
                             "Paths\\QVWaybiller.exe"));
    QString path;
    // The registry is kept in an ini file with the full key as its section. The default value is
    // read through the registry function, Path straight from the file, so both views of the entry
    // are checked.
    ASSERT_TRUE(ReadRegDefaultValue(RegRoot::LocalMachine, key, path));
    EXPECT_EQ(path, folder.path() + QStringLiteral("Waybiller"));
    EXPECT_EQ(IniFile::readString(RegistryFile(), RegSection(RegRoot::LocalMachine, key), QStringLiteral("Path")),
              folder.path());
}

TEST_F(WaybillList, DoubleClickEditsAndSelectsTheSameRowAgain)
{
    // The edited bill is the middle one of three, so a selection that fell back to the first or
    // last row would be noticed.
    AddBill(Bill(QStringLiteral("EMS"), 1));
    const QString edited = AddBill(Bill(QStringLiteral("EMS"), 2));
    AddBill(Bill(QStringLiteral("EMS"), 3));
    CWaybillListDlg& l = Open();
    QStringList captions;
    // Stands in for the modal run of the dialog: it does the set-up itself, changes the name,
    // saves and returns the result that the list acts on.
    l.SetEditRunner([&](CWaybillEditDlg& dlg) {
        dlg.OnInitDialog();
        captions << dlg.windowTitle() + QLatin1Char(':') + dlg.BillId();
        dlg.Edit(CWaybillEditDlg::SellerName)->setText(QStringLiteral("改过的寄件人"));
        dlg.OnButtonSave();
        return dlg.result();
    });
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    const QRect r = l.List()->visualRect(l.Model()->index(1, Col::ColBuyerName));
    // A double click comes after the click of its first press.
    QTest::mouseClick(l.List()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(l.List()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(captions, QStringList{QStringLiteral("快递单打印－修改:") + edited});
    // Editing does not change the ID, so the bill keeps its place in the order, and the selection
    // must be back on it after the list is read again.
    EXPECT_EQ(l.List()->currentIndex().row(), 1);
    EXPECT_EQ(l.Model()->Row(1).id, edited);
    EXPECT_EQ(l.DetailText(0), QStringLiteral("改过的寄件人"));
}

TEST_F(WaybillList, EnterRunsTheFocusedCommandAndEscapeIsSwallowed)
{
    AddBill(Bill(QStringLiteral("EMS"), 1));
    CWaybillListDlg& l = Open();
    QStringList captions;
    // Returns 0 without saving, so the bill count below can change only through a delete.
    l.SetEditRunner([&](CWaybillEditDlg& dlg) {
        dlg.OnInitDialog();
        captions << dlg.windowTitle();
        return 0;
    });
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    l.NewButton()->setFocus();
    QTest::keyClick(l.NewButton(), Qt::Key_Return);
    EXPECT_EQ(captions, QStringList{QStringLiteral("快递单打印－新增")});
    l.DeleteButton()->setFocus();
    QTest::keyClick(l.DeleteButton(), Qt::Key_Return);
    // The bill is still checked here, so it would have gone had Enter run the delete.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;")), 1) << "Enter never deletes";
    l.PrintEditButton()->setFocus();
    // Key_Enter is the key on the number pad, Key_Return the main one; both have to run the
    // command.
    QTest::keyClick(l.PrintEditButton(), Qt::Key_Enter);
    EXPECT_EQ(runs.size(), 1);
    // Sent as an event of the test's own, because isAccepted must be asked afterwards and keyClick
    // does not hand its event back.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(l.List(), &escape);
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

}  // namespace
