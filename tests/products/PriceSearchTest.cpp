// The price search page on a real shop database: its row records, the
// summary, rows per page, the no-result state, hidden purchase prices, the
// code column, hover, rights and the first-use hint.
#include "PriceSearchFixture.h"

#include <CBalloonTip.h>
#include <CLibProdEditDlg.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <IniFile.h>

#include <QApplication>
#include <QTest>

using PriceSearchPage = PriceSearchFixture;

TEST_F(PriceSearchPage, AProductsRowRecordHoldsItsTenFields)
{
    const int id = AddProduct(QStringLiteral("可乐 500ml"), QStringLiteral("KL01"), QStringLiteral("12.5"),
                              QStringLiteral("2.345"), QStringLiteral("5"), QStringLiteral("4.2"));
    Search(QStringLiteral("可乐"));
    ASSERT_EQ(page->Rows().size(), 1);
    EXPECT_EQ(page->Rows().at(0), QStringLiteral("可乐 500ml~12.50~瓶~2.35~4.20~5.00~%1~1~~KL01").arg(id));
    EXPECT_EQ(page->CellTexts(0), (QStringList{QStringLiteral("KL01"), QStringLiteral("可乐 500ml"),
                                               QStringLiteral("12.50"), QStringLiteral("瓶"), QStringLiteral("2.35"),
                                               QStringLiteral("4.20"), QStringLiteral("5.00")}));
    EXPECT_TRUE(main->calls.contains(QStringLiteral("ClearQuickSearchList()")));
}

TEST_F(PriceSearchPage, TheSummaryCountsEveryMatchAndThePages)
{
    // One transaction around all inserts; otherwise SQLite would commit them one by one, which is
    // much slower.
    main->m_db.execDML(QStringLiteral("begin transaction;"));
    for (int i = 1; i <= 30; ++i)
        AddProduct(QStringLiteral("果汁%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("GZ%1").arg(i));
    AddProduct(QStringLiteral("毛巾"), QStringLiteral("MJ"));
    main->m_db.execDML(QStringLiteral("commit transaction;"));
    MakePage(900, 250);
    Search(QStringLiteral("果汁"));
    // A height of 250 gives 6 rows, so 30 matches fill exactly 5 pages. With the towel the full
    // list has 31 products: 5 full pages and a sixth with one row.
    EXPECT_EQ(page->RowsPerPage(), 6);
    EXPECT_EQ(page->Rows().size(), 6);
    EXPECT_EQ(page->Summary()->text(), QStringLiteral("\"果汁\" 共搜到 30 条结果， 页数 1 / 5"));
    EXPECT_TRUE(page->Summary()->isVisible());
    // The cue text of the search box is no keyword: everything is listed.
    Search(QStringLiteral("搜价格(请输入货品关键字或拼音首字母)"));
    EXPECT_EQ(page->Summary()->text(), QStringLiteral("共搜到 31 条结果， 页数 1 / 6"));
    // A page button queries its page.
    QTest::mouseClick(page->PagerButton(3), Qt::LeftButton);
    EXPECT_EQ(page->Summary()->text(), QStringLiteral("共搜到 31 条结果， 页数 3 / 6"));
    EXPECT_EQ(page->Rows().size(), 6);
}

TEST_F(PriceSearchPage, RowsPerPageFollowTheHeightAndAResizeQueriesAgain)
{
    // From 250 to 400 the height grows by 150 and the rows by 6, which is 25 pixels a row. At that
    // rate a height of 60 has no room for a row, so 1 is the lower limit.
    EXPECT_EQ(CPriceSearchDlg::RowsForHeight(250), 6);
    EXPECT_EQ(CPriceSearchDlg::RowsForHeight(400), 12);
    EXPECT_EQ(CPriceSearchDlg::RowsForHeight(60), 1);
    main->m_db.execDML(QStringLiteral("begin transaction;"));
    for (int i = 1; i <= 20; ++i)
        AddProduct(QStringLiteral("螺丝%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("LS%1").arg(i));
    main->m_db.execDML(QStringLiteral("commit transaction;"));
    MakePage(900, 250);
    Search(QString());
    EXPECT_EQ(page->Rows().size(), 6);
    // No second Search call: the resize alone has to fetch the longer page. Twenty products are
    // enough to fill its 12 rows.
    page->resize(900, 400);
    QApplication::processEvents();
    EXPECT_EQ(page->RowsPerPage(), 12);
    EXPECT_EQ(page->Rows().size(), 12);
}

TEST_F(PriceSearchPage, NoResultLinesCutLongKeywords)
{
    struct Case {
        const char* keyword;
        const char* shown;
    };
    // The first keyword has 13 characters and is cut to 10 plus dots; the second has 12 and stays
    // whole. The cut therefore depends on a length above 12, not above 10.
    const Case cases[] = {{"一二三四五六七八九十甲乙丙", "一二三四五六七八九十..."},
                          {"一二三四五六七八九十甲乙", "一二三四五六七八九十甲乙"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        Search(QString::fromUtf8(c.keyword));
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_TRUE(page->Rows().isEmpty());
        EXPECT_EQ(page->NoResultLine(0)->text(), QStringLiteral("没有找到您要查询的 “%1” 的相关结果！").arg(shown));
        EXPECT_EQ(page->NoResultLine(1)->text(), QStringLiteral("建议：1、请检查您录入的货品名称是否正确；"));
        EXPECT_EQ(page->NoResultLine(2)->text(), QStringLiteral("　　　2、请先把 “%1” 添加到货品资料。").arg(shown));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(page->NoResultLine(i)->isVisible());
        // The three lines take the place of the summary and the page buttons, so none of those may
        // remain visible.
        EXPECT_FALSE(page->Summary()->isVisible());
        for (int slot = 0; slot < CPricePager::kButtons; ++slot)
            EXPECT_FALSE(page->PagerButton(slot)->isVisible());
    }
}

TEST_F(PriceSearchPage, PurchasePricesAreStarsWithoutTheRightAndCodesCanBeOff)
{
    AddProduct(QStringLiteral("雪碧"), QStringLiteral("XB01"));
    // Rights and the code setting are changed before MakePage, so that the page under test is
    // built with them and not with the values SetUp gave.
    main->m_bIsAdmin = false;
    main->m_arrRights = QStringList{QStringLiteral("1002")};
    main->m_bIsProdCode = 0;
    MakePage();
    Search(QStringLiteral("雪碧"));
    // Six cells instead of seven, as the code column is gone. Only the purchase price is masked;
    // wholesale 4.00 and retail 5.00 stay readable.
    EXPECT_EQ(page->CellTexts(0), (QStringList{QStringLiteral("雪碧"), QStringLiteral("10.00"), QStringLiteral("瓶"),
                                               QStringLiteral("***"), QStringLiteral("4.00"), QStringLiteral("5.00")}));
}

TEST_F(PriceSearchPage, HoverPlacesTheRowButtonOnResultRowsOnly)
{
    AddProduct(QStringLiteral("雪碧"), QStringLiteral("XB01"));
    AddProduct(QStringLiteral("芬达"), QStringLiteral("FD01"));
    Search(QString());
    Hover(1);
    EXPECT_EQ(page->HoverIndex(), 1);
    ASSERT_TRUE(page->RowButton()->isVisible());
    // The button starts at 900 - 55 = 845 and is 50 wide, which leaves 5 pixels to the page's
    // right edge.
    EXPECT_EQ(page->RowButton()->geometry(), QRect(900 - 55, page->RowRect(1).top(), 50, 25));
    EXPECT_EQ(page->RowButton()->text(), QStringLiteral("修改"));
    EXPECT_EQ(page->RowButton()->toolTip(), QStringLiteral("修改我的货品资料"));
    // An empty slot is highlighted without a button.
    Hover(4);
    // Only rows 0 and 1 hold products, so slot 4 shows that the highlight follows the slots of the
    // table and the button follows the records.
    EXPECT_EQ(page->HoverIndex(), 4);
    EXPECT_FALSE(page->RowButton()->isVisible());
    // Off the table the highlight stays.
    Hover(0);
    // A height of 15 is above the first row.
    QTest::mouseMove(page.get(), QPoint(700, 15));
    QApplication::processEvents();
    EXPECT_FALSE(page->RowButton()->isVisible());
    EXPECT_EQ(page->HoverIndex(), 0);
}

TEST_F(PriceSearchPage, ModifyingWithoutTheEditRightSaysSoAtThePointer)
{
    AddProduct(QStringLiteral("雪碧"), QStringLiteral("XB01"));
    main->m_bIsAdmin = false;
    main->m_arrRights = QStringList{QStringLiteral("0100")};
    MakePage();
    Search(QString());
    // Without the right the double click ends in a balloon, and Editor() stays null because no
    // editor was made on this new page.
    EXPECT_EQ(OpenEditor(0), nullptr);
    EXPECT_TRUE(page->MessageTip()->IsShown());
    EXPECT_EQ(page->MessageTip()->Text(), QStringLiteral("您没有货品资料的修改权限！"));
}

TEST_F(PriceSearchPage, ARemovedProductsRowOpensNoEditor)
{
    const int id = AddProduct(QStringLiteral("雪碧"), QStringLiteral("XB01"));
    Search(QString());
    // Deleted behind the page's back: its row is still listed, so the refusal can only come from
    // looking the product up again when the row is opened.
    main->m_db.execDML(QStringLiteral("DELETE FROM Products WHERE ProductID=?;"), {id});
    EXPECT_EQ(OpenEditor(0), nullptr);
    EXPECT_EQ(page->MessageTip()->Text(), QStringLiteral("记录不存在，或已被删除！\n请重新搜索。"));
}

TEST_F(PriceSearchPage, AFailedSearchIsReportedAndShowsNoResult)
{
    AddProduct(QStringLiteral("雪碧"), QStringLiteral("XB01"));
    // With the table renamed the page's query fails, which is a different path from a query that
    // finds nothing. It must give one message box and then the same empty state.
    main->m_db.execDML(QStringLiteral("ALTER TABLE Products RENAME TO ProductsAway;"));
    Search(QStringLiteral("雪碧"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.at(0).caption, QStringLiteral("货品"));
    EXPECT_FALSE(boxes.shown.at(0).text.isEmpty());
    EXPECT_TRUE(page->Rows().isEmpty());
    EXPECT_TRUE(page->NoResultLine(0)->isVisible());
}

TEST_F(PriceSearchPage, TheHintShowsUntilItsLinkIsClicked)
{
    AddProduct(QStringLiteral("雪碧"), QStringLiteral("XB01"));
    // SetUp switched the hint off, so it is switched on here before the search whose timer shows
    // it. The second key is there to prove that the link clears its own key only.
    IniFile::writeString(HintIni(), QStringLiteral("SHOWTOOLTIP"), QStringLiteral("首页双击修改"), QStringLiteral("1"));
    IniFile::writeString(HintIni(), QStringLiteral("SHOWTOOLTIP"), QStringLiteral("IDC_PROD_NAME"), QStringLiteral("1"));
    Search(QString());
    ASSERT_TRUE(page->HintTip()->IsShown());
    EXPECT_TRUE(page->HintTip()->Text().startsWith(QStringLiteral("钧衡簿提示：\r\n\r\n      双击可修改！")));
    // The tip points at x = 900 - 507 = 393 and y = 60 in page coordinates, converted to the
    // screen.
    EXPECT_EQ(page->HintTip()->TipPoint(), page->mapToGlobal(QPoint(900 - 507, 60)));
    // Emits the tip's signal directly, so the test does not depend on where the link is drawn.
    emit page->HintTip()->LinkClicked(QStringLiteral("双击修改"), 0);
    EXPECT_FALSE(page->HintTip()->IsShown());
    EXPECT_EQ(IniFile::readString(HintIni(), QStringLiteral("SHOWTOOLTIP"), QStringLiteral("首页双击修改")),
              QStringLiteral("0"));
    EXPECT_EQ(IniFile::readString(HintIni(), QStringLiteral("SHOWTOOLTIP"), QStringLiteral("IDC_PROD_NAME")),
              QStringLiteral("1"));
    // The stored 0 has to keep the hint away on later searches too, not just close the one on
    // show.
    Search(QString());
    EXPECT_FALSE(page->HintTip()->IsShown());
}

TEST_F(PriceSearchPage, EscapeLeavesThePageAlone)
{
    AddProduct(QStringLiteral("雪碧"), QStringLiteral("XB01"));
    Search(QString());
    page->setFocus();
    // The key goes straight to the page, which must neither hide nor lose its result.
    QTest::keyClick(page.get(), Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->Rows().size(), 1);
}

TEST_F(PriceSearchPage, EnterOnTheRowButtonOrAPageButtonRunsIt)
{
    main->m_db.execDML(QStringLiteral("begin transaction;"));
    for (int i = 1; i <= 20; ++i)
        AddProduct(QStringLiteral("螺丝%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("LS%1").arg(i));
    main->m_db.execDML(QStringLiteral("commit transaction;"));
    MakePage(900, 250);
    Search(QString());
    // Twenty products at 6 a page make 4 pages, so page 2 is full and its row 1 exists for the
    // hover below.
    QTest::keyClick(page->PagerButton(2), Qt::Key_Return);
    EXPECT_EQ(page->Pager().currentPage, 2);
    EXPECT_EQ(page->Pager().Marked(), 2);
    // The row button is placed by hovering, so the pointer must be on the row before the key can
    // be sent to the button.
    Hover(1);
    ASSERT_TRUE(page->RowButton()->isVisible());
    QTest::keyClick(page->RowButton(), Qt::Key_Return);
    ASSERT_NE(page->Editor(), nullptr);
    EXPECT_TRUE(page->Editor()->isVisible());
    // The editor has to open over the hovered row, with its top at the row's top.
    EXPECT_EQ(page->Editor()->y(), page->RowRect(1).top());
}
