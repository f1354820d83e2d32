// The print template chooser page: the kinds as icons in the two grids,
// a click opening the designer on the kind's sample data, and an edited
// save moving the kind to the second grid.
#include "CPrintFuncIconDlg.h"
#include "CPrintTemplatePageDlg.h"
#include "CPrintTemplateSelDlg.h"
#include "NoteTypeRecords.h"
#include "PrintChooserTexts.h"
#include "TemplateDlgKit.h"

#include <CAppInfo.h>
#include <CSkinBtn.h>
#include <FunIconPainter.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWheelEvent>

namespace {

// Builds the chooser page on the fixture's main window, clicks icons in its two grids as a user
// would, and checks what a click asks for and how the lists look afterwards. A click leads to a
// queued open, which shows up in main->calls and reaches printRunner. Tests that need a designer
// put a lambda there that makes a dialog, fills it from the request and hands the outcome back
// through TakeResult; an edited save then moves the kind to the second grid. Hit testing, painting
// and page geometry are checked on the same 900 by 600 page.
class ChooserTest : public TemplateDlgFixture {
protected:
    void SetUp() override
    {
        TemplateDlgFixture::SetUp();
        page = std::make_unique<CPrintTemplatePageDlg>(*main);
        page->resize(900, 600);
        page->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The page was built on *main, so it has to go before the base fixture takes its own
        // objects down.
        page.reset();
        TemplateDlgFixture::TearDown();
    }

    [[nodiscard]] CPrintTemplateSelDlg& Chooser() const { return *page->Chooser(); }
    // Keeps the grid's own order, so the position of a name in the list is also the index that
    // IconRect and Hovered use.
    [[nodiscard]] static QStringList Names(const CPrintFuncIconDlg& grid)
    {
        QStringList names;
        for (const CAppInfo* item : grid.Items())
            names << item->FuncName;
        return names;
    }
    // A real click on the kind's icon, and the queued open after it.
    void Click(CPrintFuncIconDlg& grid, const QString& kind)
    {
        const int index = int(Names(grid).indexOf(kind));
        // A failed assertion leaves only this helper, not the calling test. The test then runs on
        // without a click, and its later checks may fail as a consequence.
        ASSERT_GE(index, 0) << kind.toStdString();
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.IconRect(index).center());
        QApplication::processEvents();
    }
    // Counts over the whole test, not since the last click, so a test with several clicks expects
    // 1, then 2, then 3.
    [[nodiscard]] int PrintCalls() const { return int(main->calls.filter(QStringLiteral("RunPrintTemplate(")).size()); }

    std::unique_ptr<CPrintTemplatePageDlg> page;
};

TEST_F(ChooserTest, TheKindsStandInTheirOrderWithTheirHeadlines)
{
    CPrintFuncIconDlg& grid1 = *Chooser().Grid1();
    EXPECT_EQ(grid1.Kind(), CPrintFuncIconDlg::kNeverEdited);
    EXPECT_EQ(Chooser().Grid2()->Kind(), CPrintFuncIconDlg::kEdited);
    const QStringList names = Names(grid1);
    // With no kind edited yet, all 21 stand in the first grid and the second is empty. The size is
    // asserted before the first three names are compared.
    ASSERT_EQ(names.size(), 21);
    EXPECT_EQ(names.mid(0, 3), (QStringList{QStringLiteral("销售单"), QStringLiteral("销售单列表"), QStringLiteral("进货单")}));
    EXPECT_TRUE(Chooser().Grid2()->Items().empty());
    EXPECT_EQ(CPrintFuncIconDlg::Headline(1),
              QStringLiteral("你对以下功能从未进行过打印模板设置，请点击图标进行打印模板设置！"));
    EXPECT_EQ(CPrintFuncIconDlg::Headline(2), QStringLiteral("你已经编辑过打印模板的功能，可以点击图标进行更改！"));
    EXPECT_TRUE(CPrintFuncIconDlg::Headline(4).isEmpty());

    // Pairs of stored kind name and shown name. The two debt lists get another name on screen; the
    // report and the sale bill show the stored one unchanged.
    const struct {
        const char* kind;
        const char* shown;
    } names2[] = {{"应收欠款", "客户与欠款"}, {"应付欠款", "供应商与欠款"}, {"应收欠款报告", "应收欠款报告"},
                  {"销售单", "销售单"}};
    for (const auto& c : names2)
        EXPECT_EQ(PrintChooserTexts::DisplayName(QString::fromUtf8(c.kind)), QString::fromUtf8(c.shown)) << c.kind;
}

TEST_F(ChooserTest, ARecordCarriesItsKindAndAnIcon)
{
    // A real icon file wins over the drawn one.
    QDir().mkpath(folder.file(QStringLiteral("Skin2/FunIcon")));
    QImage red(48, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.file(QStringLiteral("Skin2/FunIcon/F1080_S.bmp")), "BMP"));
    // Loaded only after the bitmap is on disk, so the record that uses F1080 can pick it up. The
    // two pointers below point into this list and are valid only as long as it lives.
    const auto records = LoadNoteTypeRecords(main->m_db, 0);
    const CAppInfo* debts = nullptr;
    const CAppInfo* payables = nullptr;
    for (const auto& r : records) {
        if (r->FuncName == u"应收欠款")
            debts = r.get();
        if (r->FuncName == u"应付欠款")
            payables = r.get();
    }
    ASSERT_NE(debts, nullptr);
    ASSERT_NE(payables, nullptr);
    EXPECT_EQ(debts->ID, 22);
    EXPECT_EQ(debts->FuncCode, QStringLiteral("022"));
    EXPECT_EQ(debts->FuncType, QStringLiteral("CustListBill.ndf"));
    EXPECT_EQ(debts->SmallIcon, QStringLiteral("F1070_S.bmp"));
    EXPECT_EQ(debts->BigIcon, QStringLiteral("F1070_B.bmp"));
    // No file: the drawn icon of the customers' function it borrows.
    EXPECT_EQ(debts->iconPicture, FunIconPainter::Drawn(QStringLiteral("F1070"), debts->FuncName));
    // The record with a file has a bitmap and a null picture, while the one above has the drawn
    // picture. The test image is plain red, so one pixel is enough to tell that the file was used.
    EXPECT_TRUE(payables->iconPicture.isNull());
    EXPECT_EQ(payables->iconBitmap.pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(ChooserTest, AKindWithoutSampleRowsOpensNothing)
{
    // Only the sample rows of this kind are deleted. Its icon stays in the grid and Click still
    // finds it, so the zero below comes from the missing data and not from a missed click.
    main->m_db.execDML(QStringLiteral("delete from SysPrintTestData where BillType = ?"), {QStringLiteral("销售单")});
    Click(*Chooser().Grid1(), QStringLiteral("销售单"));
    EXPECT_EQ(PrintCalls(), 0);
    // A click between the cells is none either.
    QTest::mouseClick(Chooser().Grid1(), Qt::LeftButton, Qt::NoModifier, QPoint(86, 70));
    QApplication::processEvents();
    EXPECT_EQ(PrintCalls(), 0);
}

TEST_F(ChooserTest, TheCustomerDebtsOpenTheDesignerOnSampleData)
{
    QStringList seen;
    main->printRunner = [&](PrintTemplateRequest& request) {
        CPrintTemplateDlg& d = Make(request.type, request.templateFile, request.mode);
        d.SetRequest(request);
        // Read after SetRequest and before OnInitDialog, so the list shows what the request alone
        // put into the dialog.
        seen << d.m_strNoteTypeName << d.m_strNoteFileName << d.m_strCaption << QString::number(d.m_nEntryCount)
             << QString::number(d.m_nCopies) << QString::number(d.m_nOpenMode) << QString::number(d.m_bSampleData);
        EXPECT_TRUE(d.OnInitDialog());
        d.TakeResult(request);
    };
    Click(*Chooser().Grid1(), QStringLiteral("应收欠款"));
    // The type name stays the stored one, by which the kind is looked up, while the caption is
    // built from the shown name: 应收欠款 is captioned 客户与欠款 plus 打印模板编辑. The four ones are entry
    // count, copies, open mode and the sample data switch.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("应收欠款"), QStringLiteral("CustListBill.ndf"),
                                 QStringLiteral("客户与欠款打印模板编辑"), QStringLiteral("1"), QStringLiteral("1"),
                                 QStringLiteral("1"), QStringLiteral("1")}));
    // The clicked icon is still the hovered one after the designer has returned.
    EXPECT_EQ(Chooser().Grid1()->Hovered(), int(Names(*Chooser().Grid1()).indexOf(QStringLiteral("应收欠款"))));
    // Not saved with edits: the lists stay.
    EXPECT_EQ(Chooser().Grid1()->Items().size(), 21u);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ChooserTest, AnEditedSaveMovesTheKindToTheSecondGrid)
{
    // Captured by reference, so setting it later changes what the same runner does at the next
    // click.
    bool edit = false;
    main->printRunner = [&](PrintTemplateRequest& request) {
        CPrintTemplateDlg& d = Make(request.type, request.templateFile, request.mode);
        d.SetRequest(request);
        // Inside the lambda a failed assertion ends only this run of the designer; SaveNote and
        // TakeResult are then skipped and the test goes on.
        ASSERT_TRUE(d.OnInitDialog());
        if (edit)
            Edit();
        d.SetModified(edit);
        // Saving is expected to return 1 with and without edits. What separates the two rounds is
        // the modified state, so a plain save must not move the kind.
        EXPECT_EQ(d.SaveNote(), 1);
        d.TakeResult(request);
    };
    Click(*Chooser().Grid1(), QStringLiteral("进货单"));
    EXPECT_EQ(PrintCalls(), 1);
    EXPECT_TRUE(Chooser().Grid2()->Items().empty());

    edit = true;
    Click(*Chooser().Grid1(), QStringLiteral("进货单"));
    EXPECT_EQ(PrintCalls(), 2);
    EXPECT_FALSE(Names(*Chooser().Grid1()).contains(QStringLiteral("进货单")));
    EXPECT_EQ(Names(*Chooser().Grid2()), QStringList{QStringLiteral("进货单")});
    // The grids were laid out again: the second one now has its row.
    EXPECT_EQ(Chooser().Grid2()->height(), 150);
    // The second grid starts where the first one ends. The 20 kinds left fill two rows, giving 2 *
    // 100 + 50 = 250, and with the 150 below that is 400 of the chooser's 567 pixels, so nothing
    // is scrolled.
    EXPECT_EQ(Chooser().Grid2()->y(), Chooser().Grid1()->height());

    // From the second grid it opens as well.
    Click(*Chooser().Grid2(), QStringLiteral("进货单"));
    EXPECT_EQ(PrintCalls(), 3);
    EXPECT_EQ(main->lastPrint.caption, QStringLiteral("进货单打印模板编辑"));
}

TEST_F(ChooserTest, TheMouseOverAnIconHighlightsItWithTheHand)
{
    CPrintFuncIconDlg& grid = *Chooser().Grid1();
    // The first cell covers x 4 to 83 and y 50 to 129, both ends included, and is wider than its
    // icon, which starts at x 20. The next cell starts 86 pixels on, at 90, so 84 to 89 belongs to
    // none. Above y 50 is the headline. Rows are 100 apart, so y 150 is the second row and its
    // first cell has index 10.
    const struct {
        QPoint at;
        int hit;
    } cases[] = {
        {{4, 50}, 0}, {{83, 129}, 0}, {{3, 50}, -1}, {{84, 60}, -1}, {{90, 50}, 1}, {{30, 45}, -1}, {{30, 150}, 10},
    };
    // The expected index 10 above holds only with ten icons per row: the tenth tile ends at 84 + 9
    // * 86 = 858 within the 898 pixels, an eleventh would end at 944.
    ASSERT_EQ(grid.ItemsPerRow(), 10);
    for (const auto& c : cases)
        EXPECT_EQ(grid.HitTest(c.at), c.hit) << c.at.x() << "," << c.at.y();
    QTest::mouseMove(&grid, grid.IconRect(3).center());
    EXPECT_EQ(grid.Hovered(), 3);
    EXPECT_EQ(grid.cursor().shape(), Qt::PointingHandCursor);
    // Leaving for the gap between two cells has to clear both the highlight and the hand, not keep
    // the last icon.
    QTest::mouseMove(&grid, QPoint(86, 70));
    EXPECT_EQ(grid.Hovered(), -1);
    EXPECT_EQ(grid.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ChooserTest, TheGridsPaintTheirBandAndTheHoverFrame)
{
    main->m_db.execDML(QStringLiteral("update NoteType set FIsEdited = 1 where FNoteTypeName = ?"),
                       {QStringLiteral("应付欠款")});
    // The row was changed behind the chooser's back, so the lists must be read again before the
    // second grid has an icon to hover.
    Chooser().LoadNoteTypes();
    CPrintFuncIconDlg& grid1 = *Chooser().Grid1();
    CPrintFuncIconDlg& grid2 = *Chooser().Grid2();
    ASSERT_EQ(grid2.height(), 150);
    const QImage band = grid1.Picture();
    // Column 2 lies left of the first cell, so no icon or frame covers the pixels read at the top
    // and bottom. Only the first grid has the coloured band; the second is white at the same spot.
    EXPECT_EQ(band.pixelColor(2, 2), QColor(0xF3, 0xF9, 0xFF));
    EXPECT_EQ(band.pixelColor(2, band.height() - 1), QColor(0xD2, 0xDF, 0xEF));
    EXPECT_EQ(grid2.Picture().pixelColor(2, 2), QColor(Qt::white));

    // The frame shows only around the hovered icon.
    const QRect frame = FunIconGrid::FrameRect(grid2.IconRect(0));
    // Halfway along the top edge and three pixels down. The same pixel is read before and after
    // the hover, so the check does not depend on the frame's exact colour.
    const QPoint inFrame = frame.topLeft() + QPoint(frame.width() / 2, 3);
    const QColor before = grid2.Picture().pixelColor(inFrame);
    QTest::mouseMove(&grid2, grid2.IconRect(0).center());
    ASSERT_EQ(grid2.Hovered(), 0);
    EXPECT_NE(grid2.Picture().pixelColor(inFrame), before);
}

TEST_F(ChooserTest, ThePageHoldsTheHintRowAndTheChooser)
{
    const auto& hints = page->HintPieces();
    const char* texts[] = {"点击", "图标", "，可以设置每个功能的", "打印模板", "，调整为最适合你的打印格式"};
    // Each piece must start where the previous one ends, so x adds up the real label widths and
    // the test holds for whatever font is in use. After the loop x is the right end of the row.
    int x = CPrintTemplatePageDlg::kHintLeft;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hints[size_t(i)]->text(), QString::fromUtf8(texts[i]));
        EXPECT_EQ(hints[size_t(i)]->objectName(), QStringLiteral("ctl_%1").arg(2211 + i));
        EXPECT_EQ(hints[size_t(i)]->x(), x) << i;
        EXPECT_EQ(hints[size_t(i)]->y(), CPrintTemplatePageDlg::kHintTop);
        x += hints[size_t(i)]->width();
    }
    EXPECT_LT(x, page->width());
    // One pixel stays free at the left and right, and the chooser runs from y 33 to the bottom:
    // 900 - 2 = 898 and 600 - 33 = 567. After the resize the same rule gives 698 and 267.
    EXPECT_EQ(Chooser().geometry(), QRect(1, 33, 898, 567));
    page->resize(700, 300);
    EXPECT_EQ(Chooser().geometry(), QRect(1, 33, 698, 267));

    // The wheel over the page goes to the chooser.
    QWheelEvent e(QPointF(5, 5), page->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // The point (5, 5) lies in the strip above the chooser, and the event is sent to the page
    // itself. Delivery is direct, so the focus can be checked at once.
    QApplication::sendEvent(page.get(), &e);
    EXPECT_EQ(page->focusWidget(), &Chooser());
}

}  // namespace
