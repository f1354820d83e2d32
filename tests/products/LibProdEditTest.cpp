// The row editor of the price search: its save against the other products
// of the typed name or code, Enter between the fields, and hiding when the
// focus leaves it.
#include "PriceSearchFixture.h"

#include <CBalloonTip.h>
#include <CBorderEdit.h>
#include <CLibProdEditDlg.h>
#include <CNumEdit.h>
#include <CProductsBLL.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// The four products cover the cases a save has to tell apart: cola is the one edited, sprite is
// another product in use, fanta is stopped, and juice comes from the library. Tests open the
// editor on cola's row, fill the fields, save, and then read the Products table itself, so they
// see what was written and not what the page shows.
class RowEditor : public PriceSearchFixture {
protected:
    void SetUp() override
    {
        PriceSearchFixture::SetUp();
        if (HasFatalFailure())
            return;
        cola = AddProduct(QStringLiteral("可乐"), QStringLiteral("KL01"));
        sprite = AddProduct(QStringLiteral("雪碧"), QStringLiteral("XB01"));
        fanta = AddProduct(QStringLiteral("芬达"), QStringLiteral("FD01"));
        CProductsBLL().DisableProduct(main->m_db, fanta);
        juice = AddLibraryProduct(QStringLiteral("橙汁"), QStringLiteral("CZ01"));
        // ProdCache is emptied so that a test starts without entries left by the products added
        // above; the empty search then lists the products for RowOf().
        main->m_db.execDML(QStringLiteral("DELETE FROM ProdCache;"));
        Search(QString());
    }

    // The shop as SetUp left it, for the next case of a table.
    void Restore()
    {
        // Only the columns that the table's cases can change are put back, so a new case that
        // edits another column needs it added here.
        main->m_db.execDML(QStringLiteral("UPDATE Products SET ProductName='可乐', ProductCode='KL01', SearchCode='KL', "
                                          "Price=5 WHERE ProductID=?;"),
                           {cola});
        // The case answered with Yes enables fanta, so it has to be stopped again.
        main->m_db.execDML(QStringLiteral("UPDATE Products SET IsDisable=1 WHERE ProductID=?;"), {fanta});
        // The library case deletes juice. The product added in its place may get another id, so
        // the member has to take the new one.
        if (!Exists(juice))
            juice = AddLibraryProduct(QStringLiteral("橙汁"), QStringLiteral("CZ01"));
        main->m_db.execDML(QStringLiteral("DELETE FROM ProdCache;"));
        main->calls.clear();
        boxes.shown.clear();
        page->ClosePopups();
        // deleteLater() waits for an event loop that a test does not run, so the old editor is
        // deleted by hand here. The search comes last, to list the restored rows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Search(QString());
    }

    // The gtest ASSERT macros cannot be used in a function that returns a value, so this one only
    // records the failure; callers must check for null themselves.
    CLibProdEditDlg* EditCola()
    {
        CLibProdEditDlg* editor = OpenEditor(RowOf(cola));
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    [[nodiscard]] QString Name(int id)
    {
        return Text(QStringLiteral("SELECT ProductName FROM Products WHERE ProductID=?;"), {id});
    }
    [[nodiscard]] QString Code(int id)
    {
        return Text(QStringLiteral("SELECT ProductCode FROM Products WHERE ProductID=?;"), {id});
    }
    // The id gives a count of 0 or 1, which serves both as a condition in Restore() and as the
    // number compared with juiceLeft.
    [[nodiscard]] int Exists(int id) { return Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=?;"), {id}); }
    [[nodiscard]] int Disabled(int id)
    {
        return Field(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?;"), {id});
    }

    int cola = 0, sprite = 0, fanta = 0, juice = 0;
};

}  // namespace

// Each case starts from the restored shop, enters a name, a code and the price 6.50, and clicks
// Save. A refusal leaves the editor open with a balloon; any other outcome closes it, whether or
// not cola was written.
TEST_F(RowEditor, SavesAgainstTheOtherProductsOfThatNameOrCode)
{
    const QString duplicateOfSprite = QStringLiteral("您保存的货品与以下货品重复，请确认！\r\n品名规格[雪碧]！");
    struct Case {
        const char* what;
        const char* name;
        const char* code;
        unsigned answer;
        QString balloon;  // empty: none, the editor closes
        const char* colaName;
        const char* colaCode;
        int fantaDisabled;
        int juiceLeft;
        // Not the same as saved: enabling a stopped product updates the cache although the edit
        // itself is dropped.
        bool cacheUpdated;
        bool saved;  // the edit (a new retail price) was written
    };
    // Worked through for the library product: cola takes the name 橙汁 and keeps KL01, the library's
    // own 橙汁 is deleted, so juiceLeft is 0, and both cacheUpdated and saved are true. In the first
    // case xb01 differs from sprite's XB01 in letter case only and still counts as a duplicate.
    const Case cases[] = {
        {"another product's code in other letter case", "可乐新", "xb01", MsgBox::ResultOk, duplicateOfSprite, "可乐",
         "KL01", 1, 1, false, false},
        {"another product's name with another code", "雪碧", "KL99", MsgBox::ResultOk, duplicateOfSprite, "可乐",
         "KL01", 1, 1, false, false},
        {"an enabled product's name and code", "雪碧", "xB01", MsgBox::ResultOk,
         QStringLiteral("您保存的货品已经存在，请确认！\r\n"), "可乐", "KL01", 1, 1, false, false},
        {"a stopped product's name and code, Yes", "芬达", "FD01", MsgBox::ResultOk, {}, "可乐", "KL01", 0, 1, true, false},
        {"a stopped product's name and code, No", "芬达", "FD01", MsgBox::ResultCancel, {}, "可乐", "KL01", 1, 1,
         false, false},
        {"a library product's name", "橙汁", "KL01", MsgBox::ResultOk, {}, "橙汁", "KL01", 1, 0, true, true},
        {"its own name and code", "可乐", "KL01", MsgBox::ResultOk, {}, "可乐", "KL01", 1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restore();
        // This is the answer given to the yes/no question about a stopped product; ResultCancel
        // plays the part of No.
        boxes.answer = c.answer;
        // QPointer turns null when the editor is deleted, so the test can ask whether it closed
        // without touching a deleted object.
        QPointer<CLibProdEditDlg> editor = EditCola();
        ASSERT_TRUE(editor);
        editor->NameEdit()->SetText(QString::fromUtf8(c.name));
        editor->CodeEdit()->SetText(QString::fromUtf8(c.code));
        // The new price is what proves a write. In the last case name and code stay the same, and
        // only 5 turning into 6.5 shows that the row was saved.
        editor->RetailEdit()->SetValueText(QStringLiteral("6.50"));
        QTest::mouseClick(editor->SaveButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.balloon.isEmpty()) {
            EXPECT_TRUE(editor.isNull());
        } else {
            ASSERT_FALSE(editor.isNull());
            EXPECT_TRUE(editor->Balloon()->IsShown());
            EXPECT_EQ(editor->Balloon()->Text(), c.balloon);
            // The focus goes to the name even in the first case, where the code was the duplicate.
            EXPECT_TRUE(editor->NameEdit()->hasFocus());
        }
        EXPECT_EQ(Name(cola), QString::fromUtf8(c.colaName));
        EXPECT_EQ(Code(cola), QString::fromUtf8(c.colaCode));
        EXPECT_EQ(Disabled(fanta), c.fantaDisabled);
        EXPECT_EQ(Exists(juice), c.juiceLeft);
        EXPECT_EQ(main->calls.contains(QStringLiteral("UpdateProdListCache()")), c.cacheUpdated);
        // 6.5 has an exact binary form, so the SQL comparison with = is reliable here.
        EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=? AND Price=6.5;"), {cola}),
                  c.saved ? 1 : 0);
    }
}

TEST_F(RowEditor, YesBringsTheStoppedProductBackOntoThePage)
{
    boxes.answer = MsgBox::ResultOk;
    CLibProdEditDlg* editor = EditCola();
    ASSERT_NE(editor, nullptr);
    editor->NameEdit()->SetText(QStringLiteral("芬达"));
    editor->CodeEdit()->SetText(QStringLiteral("FD01"));
    QTest::mouseClick(editor->SaveButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.at(0).caption, QStringLiteral("钧衡簿"));
    EXPECT_EQ(boxes.shown.at(0).text, QStringLiteral("您保存的货品已经存在，但已经停用，是否立即启用？"));
    EXPECT_EQ(boxes.shown.at(0).buttonMode, MsgBox::ButtonsYesNo);
    // The entry for the list cache must describe fanta, the product enabled, and not cola, whose
    // editor was used.
    EXPECT_EQ(CProductsBLL().GetProdListCachUpdate(main->m_db).getStringField(1), QStringLiteral("FD|芬达|其他类别"));
    EXPECT_GE(RowOf(fanta), 0);
    EXPECT_EQ(page->Editor(), nullptr);
}

// The temporary trigger aborts any update that would name a product 橙汁, so cola's save fails
// inside the database. If the library product were deleted for good before that, it would be lost
// with nothing in its place.
TEST_F(RowEditor, TheLibraryProductGoesOnlyWhenTheEditIsWritten)
{
    // The edit cannot be written: the library product must stay.
    main->m_db.execDML(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF ProductName ON Products "
                                      "WHEN NEW.ProductName='橙汁' BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    CLibProdEditDlg* editor = EditCola();
    ASSERT_NE(editor, nullptr);
    editor->NameEdit()->SetText(QStringLiteral("橙汁"));
    QTest::mouseClick(editor->SaveButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Exists(juice), 1);
    EXPECT_EQ(Name(cola), QStringLiteral("可乐"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.at(0).caption, QStringLiteral("提示"));
    // The word comes from the trigger's RAISE, so the user is shown the database's own message.
    EXPECT_TRUE(boxes.shown.at(0).text.contains(QStringLiteral("refused")));
    // The save ends as any other: the editor closes, the row is read again.
    EXPECT_EQ(page->Editor(), nullptr);
}

TEST_F(RowEditor, AnEmptyNameIsRefusedAtTheField)
{
    CLibProdEditDlg* editor = EditCola();
    ASSERT_NE(editor, nullptr);
    // Two spaces have to count as empty, so the name must be trimmed before the check.
    editor->NameEdit()->SetText(QStringLiteral("  "));
    editor->SaveButton()->setFocus();
    // Here Return on the focused button does the saving, where the other tests click with the
    // mouse.
    QTest::keyClick(editor->SaveButton(), Qt::Key_Return);
    EXPECT_EQ(editor->Balloon()->Text(), QStringLiteral("品名规格不能为空，请确认！"));
    EXPECT_EQ(Name(cola), QStringLiteral("可乐"));
}

TEST_F(RowEditor, EnterMovesToTheNextFieldAndEscapeStays)
{
    CLibProdEditDlg* editor = EditCola();
    ASSERT_NE(editor, nullptr);
    // The editor opens with the focus in the code field, and the order checked from there is code,
    // name, stock.
    EXPECT_TRUE(editor->CodeEdit()->hasFocus());
    QTest::keyClick(editor->CodeEdit(), Qt::Key_Return);
    EXPECT_TRUE(editor->NameEdit()->hasFocus());
    // Return is the main key and Enter the one on the number pad; both must move on.
    QTest::keyClick(editor->NameEdit(), Qt::Key_Enter);
    EXPECT_TRUE(editor->StockEdit()->hasFocus());
    QTest::keyClick(editor->StockEdit(), Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->StockEdit()->hasFocus());
}

TEST_F(RowEditor, TheEditorHidesWhenTheFocusLeavesIt)
{
    CLibProdEditDlg* editor = EditCola();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    // The editor lies exactly over cola's row: from the left edge, 900 wide and 24 high.
    EXPECT_EQ(editor->geometry(), QRect(0, page->RowRect(RowOf(cola)).top(), 900, 24));
    page->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(editor->isVisible());
    // It stays until the next click in the page.
    EXPECT_EQ(page->Editor(), editor);
}

TEST_F(RowEditor, AClothingProductsStockIsShownNotEdited)
{
    main->m_db.execDML(QStringLiteral("UPDATE Products SET StyleType='男装' WHERE ProductID=?;"), {cola});
    // An operator with right 1002 alone is not shown the purchase price, so the editor must put
    // *** in its place.
    main->m_bIsAdmin = false;
    main->m_arrRights = QStringList{QStringLiteral("1002")};
    CLibProdEditDlg* editor = EditCola();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->StockEdit()->isVisible());
    EXPECT_TRUE(editor->StockLabel()->isVisible());
    EXPECT_EQ(editor->StockLabel()->text(), QStringLiteral("10.00"));
    EXPECT_FALSE(editor->InPriceEdit()->isVisible());
    EXPECT_TRUE(editor->HiddenPrice()->isVisible());
    EXPECT_EQ(editor->HiddenPrice()->text(), QStringLiteral("***"));
    // The hidden edit is given a value on purpose. The save must ignore it and keep the stock at
    // 10, and the masked price must not overwrite the stored 3.
    editor->StockEdit()->SetValueText(QStringLiteral("99"));
    QTest::mouseClick(editor->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=? AND CurStock=10 AND InPrice=3;"),
                    {cola}),
              1);
}
