// The product forms from the keyboard, each key pressed on the focused
// widget: a new hammer typed without looking (name, code, a category three
// rows below the held one, unit, purchase, wholesale and retail price,
// stock, Enter) is stored with what was typed; Tab into the category shows
// the held one highlighted and Enter keeps it; Tab and Shift+Tab walk the
// fields in the order they stand, passing the drop buttons by. On the
// products and stock page's form and on the clothing product panel.
#include "CProdSkuGrid.h"
#include "CProdStockForm.h"
#include "FocusKeys.h"
#include "ProdEditFixture.h"
#include "ProdStockPageFixture.h"

#include "CNumEdit.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"

#include <QTreeWidget>

namespace {

using namespace FocusKeys;
using F = CProdStockForm;

// The category tree open under the category field, with the focus in it.
QTreeWidget* OpenTree() { return qobject_cast<QTreeWidget*>(Focus()); }

QString Highlighted()
{
    const QTreeWidget* tree = OpenTree();
    return tree && tree->currentItem() && tree->currentItem()->isSelected() ? tree->currentItem()->text(0) : QString();
}

// Types the hammer as the operator did: 羊角锤 Tab WJ01 Tab (the tree opens
// on the held category) Down x3 Enter Tab 个 Tab 15 Tab 20 Tab 25 Tab 10
// Enter. The category highlighted when the tree opened.
QString TypeTheHammer()
{
    Type(QStringLiteral("羊角锤"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("WJ01"));
    Press(Qt::Key_Tab);
    const QString held = Highlighted();
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    Press(Qt::Key_Tab);
    Type(QStringLiteral("个"));
    for (const char* figure : {"15", "20", "25", "10"}) {
        Press(Qt::Key_Tab);
        Type(QString::fromLatin1(figure));
    }
    Press(Qt::Key_Return);
    return held;
}

// The category the forms hold; three rows down from it the fixture's tree
// reaches its last row, 其他类别.
const QString kHeld = QStringLiteral("饮料");

// Either form's fixture, with the hammer's row as the form stored it.
template <class Fixture>
class FormKeys : public Fixture {
protected:
    [[nodiscard]] QString Stored(const char* column)
    {
        return this->Text(
            QStringLiteral("SELECT %1 FROM Products WHERE ProductName='羊角锤';").arg(QLatin1String(column)));
    }
    void ExpectTheHammerAsTyped()
    {
        EXPECT_EQ(Stored("ProductCode"), QStringLiteral("WJ01"));
        EXPECT_EQ(Stored("TypeName"), QStringLiteral("其他类别"));
        EXPECT_EQ(Stored("UnitName"), QStringLiteral("个"));
        EXPECT_DOUBLE_EQ(Stored("InPrice").toDouble(), 15);
        EXPECT_DOUBLE_EQ(Stored("WholesalePrice").toDouble(), 20);
        EXPECT_DOUBLE_EQ(Stored("Price").toDouble(), 25);
        EXPECT_DOUBLE_EQ(Stored("CurStock").toDouble(), 10);
    }
};

class ProdStockFormKeys : public FormKeys<ProdStockPageFixture> {
protected:
    void SetUp() override
    {
        ProdStockPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        main->m_bIsProdCode = 1;
        Open();
        // The form holds the category the page shows.
        dlg->ShowCategory(kHeld);
        dlg->OnButtonNewProduct();
        Settle();
    }
    [[nodiscard]] QWidget* Field(int id) const { return dlg->Form()->Field(id); }
};

class ProdEditKeys : public FormKeys<ProdEditFixture> {
protected:
    void SetUp() override
    {
        ProdEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        OpenNew();
        panel->CategoryEdit()->SetText(kHeld);
        panel->FocusProductName();
        Settle();
    }
};

}  // namespace

TEST_F(ProdStockFormKeys, TheHammerTypedWithoutLookingIsStoredAsTyped)
{
    ASSERT_EQ(Focus(), Field(F::kIdName));
    EXPECT_EQ(TypeTheHammer(), kHeld);
    ExpectTheHammerAsTyped();
    // Ready for the next product, the category kept.
    EXPECT_EQ(Focus(), Field(F::kIdName));
    EXPECT_EQ(static_cast<CSkinEdit*>(Field(F::kIdCategory))->text(), QStringLiteral("其他类别"));
}

TEST_F(ProdStockFormKeys, TabWalksTheFieldsAsTheyStandAndEnterKeepsTheHeldCategory)
{
    const QList<QWidget*> after = {Field(F::kIdUnit),  Field(F::kIdInPrice), Field(F::kIdWholesale), Field(F::kIdPrice),
                                   Field(F::kIdStock), Field(F::kIdRemark),  Field(F::kIdSave),      Field(F::kIdCancel)};
    EXPECT_EQ(TabWalk(1), QList<QWidget*>{Field(F::kIdCode)});
    // Into the category: its tree, the held category highlighted; Enter
    // keeps it and leaves the focus in the field.
    Press(Qt::Key_Tab);
    ASSERT_NE(OpenTree(), nullptr);
    EXPECT_EQ(Highlighted(), kHeld);
    Press(Qt::Key_Return);
    EXPECT_EQ(Focus(), Field(F::kIdCategory));
    EXPECT_EQ(static_cast<CSkinEdit*>(Field(F::kIdCategory))->text(), kHeld);
    EXPECT_EQ(TabWalk(int(after.size())), after);

    // Backwards from 取消 to the category, whose tree Shift+Tab leaves for
    // the code, the category unchanged.
    QList<QWidget*> back(after.rbegin() + 1, after.rend());
    EXPECT_EQ(TabWalk(int(back.size()), true), back);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_NE(OpenTree(), nullptr);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), Field(F::kIdCode));
    EXPECT_EQ(static_cast<CSkinEdit*>(Field(F::kIdCategory))->text(), kHeld);
    EXPECT_EQ(TabWalk(1, true), QList<QWidget*>{Field(F::kIdName)});
}

TEST_F(ProdEditKeys, TheHammerTypedWithoutLookingIsStoredAsTyped)
{
    ASSERT_EQ(Focus(), panel->NameEdit());
    EXPECT_EQ(TypeTheHammer(), kHeld);
    ExpectTheHammerAsTyped();
    EXPECT_EQ(Focus(), panel->NameEdit());
    EXPECT_EQ(panel->CategoryEdit()->text(), QStringLiteral("其他类别"));
}

TEST_F(ProdEditKeys, TabWalksTheFieldsAsTheyStandAndEnterKeepsTheHeldCategory)
{
    EXPECT_EQ(TabWalk(1), QList<QWidget*>{panel->CodeEdit()});
    Press(Qt::Key_Tab);
    ASSERT_NE(OpenTree(), nullptr);
    EXPECT_EQ(Highlighted(), kHeld);
    Press(Qt::Key_Return);
    EXPECT_EQ(Focus(), panel->CategoryEdit());
    EXPECT_EQ(panel->CategoryEdit()->text(), kHeld);
    const QList<QWidget*> after = {panel->UnitEdit(),  panel->InPriceEdit(), panel->WholesaleEdit(),
                                   panel->PriceEdit(), panel->CurStockEdit(), panel->StyleEdit(),
                                   panel->RemarkEdit()};
    EXPECT_EQ(TabWalk(int(after.size())), after);
    // Below the fields the colour and size grid.
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Focus() && panel->SkuGrid()->isAncestorOf(Focus()));
    QList<QWidget*> back(after.rbegin() + 1, after.rend());
    panel->RemarkEdit()->setFocus(Qt::TabFocusReason);
    Settle();
    EXPECT_EQ(TabWalk(int(back.size()), true), back);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_NE(OpenTree(), nullptr);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), panel->CodeEdit());
    EXPECT_EQ(panel->CategoryEdit()->text(), kHeld);
}
