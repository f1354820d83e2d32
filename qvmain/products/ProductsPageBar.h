#pragma once
#include <QList>

class CGrapChexBox;
class CProductMultiSelDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class QFont;
class QString;
class QWidget;

// The top of the two products pages: the title, the search row and the
// tool bar (新增货品, 导入, 导出, 打印 and 预览, the hide-zero switch,
// 批量删除, 全选), and the stock report link of the bottom row, made,
// skinned and laid out alike on both.
struct ProductsPageBar {
    static constexpr int kToolTop = 44;
    static constexpr int kToolBottom = 69;

    CSkinBtn* title = nullptr;
    CSkinLabel* searchLabel = nullptr;
    CSkinEdit* search = nullptr;
    CSkinBtn* dropArrow = nullptr;
    CSkinBtn* find = nullptr;
    CSkinBtn* add = nullptr;
    CSkinBtn* import = nullptr;
    CSkinBtn* exportButton = nullptr;
    CSkinBtn* print = nullptr;
    CSkinBtn* preview = nullptr;
    CSkinBtn* hideZero = nullptr;
    CSkinBtn* batchDelete = nullptr;
    CGrapChexBox* selectAll = nullptr;
    CSkinBtn* reportIcon = nullptr;
    CSkinBtn* reportLink = nullptr;

    // The controls as children of the page, with their texts and pictures;
    // the search edit in the page's font with its prompt.
    void Create(QWidget* page, const QFont& font);
    // Title and search row for a page width.
    void LayoutTop(int width) const;
    // The tool bar from x = 0: a button whose right is missing keeps its
    // place with zero width. costsForFiles: 导入 and 导出 also need the
    // purchase-price right.
    void LayoutTools(const CQVMainServices& main, bool costsForFiles) const;
    // A left-aligned link of the bottom row in the link colours.
    static void MakeLink(CSkinBtn* link);
    // The page's controls whose keys the page routes.
    [[nodiscard]] QList<QWidget*> KeyControls() const;
    // The product drop-down under the search edit, made at its first
    // opening. Enter typed in the edit stays the page's, so that one press
    // takes the framed product (TakeSuggestion) and runs the search.
    void ShowSuggest(CProductMultiSelDlg*& drop, QWidget* page, CQVMainServices* main, const QString& text) const;
    // Enter in the search edit, before the search: the framed product of an
    // open drop-down goes into the edit.
    static void TakeSuggestion(CProductMultiSelDlg* drop);
};
