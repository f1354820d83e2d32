// The input method in the main window: the field a page opens with answers
// the input method at its caret, and the header's price box hides its grey
// cue while pinyin is being composed in it.
#include "MainWndFixture.h"

#include <CAutoCompleteEdit.h>
#include <CAutoCompleteList.h>
#include <CBillContainerDlg.h>
#include <CBillDlg.h>
#include <InputMethodCaret.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace {

class MainWndInputMethod : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        if (!HasFatalFailure())
            StartActive();
    }
    static void Compose(QWidget* edit, const QString& preedit, const QString& commit = {})
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(edit, &event);
        QApplication::processEvents();
    }
};

}  // namespace

// The partner field takes the focus while its page is still being put in
// place (at the tab's left edge); the candidates follow it to its caret.
TEST_F(MainWndInputMethod, ABillPageOpensWithTheCandidatesAtThePartnerCaret)
{
    for (const char* name : {"销售单", "进货单"}) {
        SCOPED_TRACE(name);
        dlg->OpenFunction(4, QString::fromUtf8(name), 0);
        QApplication::processEvents();
        auto* box = qobject_cast<CBillContainerDlg*>(dlg->FindPage(QString::fromUtf8(name)));
        ASSERT_NE(box, nullptr);
        auto* partner = box->Entry()->findChild<QWidget*>(QStringLiteral("ctl_%1").arg(CBillDlg::kIdPartner));
        ASSERT_NE(partner, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), partner);
        EXPECT_TRUE(InputMethodAtCaret(partner));
        // The window laid out anew (a new size) moves the field with it.
        dlg->resize(dlg->size() + QSize(120, 40));
        QApplication::processEvents();
        EXPECT_TRUE(InputMethodAtCaret(partner));
    }
}

TEST_F(MainWndInputMethod, ThePriceBoxHidesItsCueWhilePinyinIsComposed)
{
    auto* box = dlg->findChild<CAutoCompleteEdit*>(QStringLiteral("editPriceSearch"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(box->IsCueShown());
    Compose(box, QStringLiteral("ke"));
    EXPECT_FALSE(box->IsCueShown());
    // Composing given up (Esc in the input method): the cue is back.
    Compose(box, QString());
    EXPECT_TRUE(box->IsCueShown());
    Compose(box, QStringLiteral("kele"));
    Compose(box, QString(), QStringLiteral("可乐"));
    EXPECT_EQ(box->text(), QStringLiteral("可乐"));
    EXPECT_FALSE(box->IsCueShown());
    box->clear();
    EXPECT_TRUE(box->IsCueShown());
}
