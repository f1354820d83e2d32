/*
 * Builds, skins and places the controls at the top of a products page, and ties the search edit to
 * its product drop-down. Create has to run first, because the layout methods and ShowSuggest use
 * the pointers it fills. After that LayoutTop depends only on the page width, while LayoutTools
 * depends on the user's rights and can run again when those change. The drop-down itself is held
 * by the page, which passes its pointer to ShowSuggest and TakeSuggestion.
 */
#include "ProductsPageBar.h"

#include "ProdStockNames.h"

#include <CGrapChexBox.h>
#include <CProductMultiSelDlg.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <SkinColor.h>

namespace PS = ProdStockNames;

namespace {

// Joins one stem with four endings, in the order SetBitmaps takes them: normal, on, press,
// disable. The endings are Latin-1 literals, so they must stay plain file names.
void SetFour(CSkinBtn* b, const QString& stem, const char* normal, const char* on, const char* press,
             const char* disable)
{
    b->SetBitmaps(stem + QLatin1String(normal), stem + QLatin1String(on), stem + QLatin1String(press),
                  stem + QLatin1String(disable));
}

}  // namespace

void ProductsPageBar::Create(QWidget* page, const QFont& font)
{
    // StrongFocus lets a button take the focus by Tab as well as by click, so keys can arrive at
    // any of them; KeyControls lists them for the page.
    auto button = [page](const QString& text) {
        auto* b = new CSkinBtn(text, page);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    title = button(QStringLiteral("货品库存"));
    searchLabel = new CSkinLabel(QStringLiteral("货品："), page);
    search = new CSkinEdit(page);
    dropArrow = button(QString());
    find = button(QStringLiteral("查找(&F)"));
    add = button(QStringLiteral("新增货品(&N)"));
    import = button(QStringLiteral("导入(&I)"));
    exportButton = button(QStringLiteral("导出(&E)"));
    print = button(QStringLiteral("打印(&P)"));
    preview = button(QStringLiteral("预览"));
    hideZero = button(PS::kHideZeroText);
    batchDelete = button(QStringLiteral("批量删除(&D)"));
    selectAll = new CGrapChexBox(CGrapChexBox::KindCheck, page);
    selectAll->setText(QStringLiteral("全选"));
    reportIcon = button(QString());
    reportLink = button(PS::kStockReport);

    search->setFont(font);
    search->SetPromptText(PS::kSearchPrompt);
    searchLabel->SetAlignRight(true);

    title->SetFontStyle(800, false);
    title->SetTextColors(SkinColor::Rgb(43, 73, 104), SkinColor::Rgb(43, 73, 104));
    title->SetAlignLeft(true);
    MakeLink(reportLink);
    const QString mini = QStringLiteral("\\Skin2\\FunIcon\\stockreport_mini.bmp");
    // The icon has a single picture, given for all four states so that it looks the same under the
    // mouse or when pressed.
    reportIcon->SetBitmaps(mini, mini, mini, mini);
    for (CSkinBtn* b : {add, hideZero, import, exportButton, batchDelete})
        SetFour(b, QStringLiteral("\\Skin2\\btn\\"), "btn_normal.bmp", "btn_on.bmp", "btn_press.bmp",
                "btn_disable.bmp");
    // There is no separate disabled picture here: the normal one fills the fourth place, which is
    // why SetFour is not used.
    find->SetBitmaps(QStringLiteral("\\Skin2\\btn_statics_normal.bmp"), QStringLiteral("\\Skin2\\btn_statics_on.bmp"),
                     QStringLiteral("\\Skin2\\btn_statics_press.bmp"), QStringLiteral("\\Skin2\\btn_statics_normal.bmp"));
    SetFour(print, QStringLiteral("\\Skin2\\btn\\"), "btn_printl_nomal.bmp", "btn_printl_on.bmp",
            "btn_printl_press.bmp", "btn_printl_disable.bmp");
    SetFour(preview, QStringLiteral("\\Skin2\\btn\\"), "btn_printr_nomal.bmp", "btn_printr_on.bmp",
            "btn_printr_press.bmp", "btn_printr_disable.bmp");
    SetFour(dropArrow, QStringLiteral("\\Skin2\\"), "droparrow_normal.bmp", "droparrow_on.bmp", "droparrow_press.bmp",
            "droparrow_disable.bmp");
}

void ProductsPageBar::MakeLink(CSkinBtn* link)
{
    link->SetAlignLeft(true);
    link->SetTextColors(SkinColor::Rgb(40, 55, 100), SkinColor::Rgb(0, 0, 250));
}

void ProductsPageBar::LayoutTop(int W) const
{
    title->setGeometry(15, 5, 118 - 15, 30 - 5);
    find->setGeometry(W - 70, 5, 60, 24);
    // The row is built from the right edge leftwards. At W = 1000 the find button covers 930 to
    // 990, the arrow 902 to 920, the edit 702 to 902 and the label 662 to 702, so the last three
    // touch each other.
    const int arrowRight = W - 70 - 10;
    dropArrow->setGeometry(arrowRight - 18, 5, 18, 24);
    search->setGeometry(arrowRight - 18 - 200, 5, 200, 24);
    searchLabel->setGeometry(arrowRight - 18 - 240, 5, 40, 24);
}

void ProductsPageBar::LayoutTools(const CQVMainServices& main, bool costsForFiles) const
{
    // The right edge of the last button shown; each placement starts from it, so the order of the
    // calls below is the order on screen.
    int right = 0;
    auto place = [&](QWidget* w, int gap, int widthPx, bool present) {
        if (present) {
            w->setGeometry(right + gap, kToolTop, widthPx, kToolBottom - kToolTop);
            right += gap + widthPx;
        } else {
            // Neither the gap nor the width is added to right, so the next button closes up.
            // Without the add right, the import button covers 10 to 70 instead of 100 to 160.
            w->setGeometry(right, kToolTop, 0, kToolBottom - kToolTop);
        }
    };
    place(add, 10, 80, main.HasRight(PS::kRightAdd));
    // With costsForFiles a whole set of rights must be held, otherwise the one right is enough.
    place(import, 10, 60, costsForFiles ? main.HasAllRights(PS::kRightsImport) : main.HasRight(PS::kRightImport));
    place(exportButton, 10, 60, costsForFiles ? main.HasAllRights(PS::kRightsExport) : main.HasRight(PS::kRightExport));
    const bool tools = main.HasRight(PS::kRightTools);
    place(print, 10, 60, tools);
    // 预览 is the right half of the print pair: directly after 打印.
    place(preview, 0, 40, tools);
    place(hideZero, 10, 85, tools);
    place(batchDelete, 10, 85, tools);
    // The check box is lower than the buttons and sits on their bottom line, y 54 to 69, so place
    // cannot be used for it. With all rights held the batch delete button ends at 530 and the box
    // starts at 532.
    if (tools)
        selectAll->setGeometry(right + 2, kToolBottom - 15, 85, 15);
    else
        selectAll->setGeometry(right, kToolBottom - 15, 0, 15);
}

QList<QWidget*> ProductsPageBar::KeyControls() const
{
    // The label and the select-all box are left out, so their keys are not among those the page
    // routes.
    return {search, title, find, dropArrow, add, import, exportButton, print, preview, hideZero, batchDelete,
            reportIcon, reportLink};
}

void ProductsPageBar::ShowSuggest(CProductMultiSelDlg*& drop, QWidget* page, CQVMainServices* main,
                                  const QString& text) const
{
    // The caller's pointer is filled on the first call and used again afterwards, so Enter
    // handling is set up once, before the first showing.
    if (!drop) {
        drop = new CProductMultiSelDlg(page);
        drop->LeaveEnterToAnchor(true);
    }
    drop->ShowBelow(text, search, main, QString(), false);
}

void ProductsPageBar::TakeSuggestion(CProductMultiSelDlg* drop)
{
    // A hidden drop-down may still hold an earlier choice; without the visibility test it could
    // replace what was typed.
    if (drop && drop->isVisible())
        drop->CommitSelection();
}
