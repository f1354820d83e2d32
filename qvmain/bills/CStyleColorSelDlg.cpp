/*
 * Fills a pop-up list for one grid cell and turns the picked row into a StyleColorChosen signal.
 * ShowStyleList and ShowColorList run the same steps: Serve records the mode and cell, a fill
 * method loads rows from the database and highlights one, and PlaceOrHide shows the list or hides
 * it when nothing was found. Clicks, Enter and the base class's Commit converge on Finish, which
 * emits the signal and lets go of the grid, so the next request has to attach it again. The hidden
 * code column and m_mode together tell group headers from rows that can be picked.
 */
#include "CStyleColorSelDlg.h"

#include "CClothingBLL.h"
#include "CQVMainServices.h"
#include "CSkinBtn.h"
#include "CSysBLL.h"
#include "C_Grid.h"
#include "PickGridCell.h"
#include "SkinColor.h"
#include "SkinFont.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

namespace {

constexpr COLORREF kHeaderText = SkinColor::Rgb(128, 128, 128);
constexpr COLORREF kHeaderBack = SkinColor::Rgb(227, 235, 251);

// Which row a fill highlights: the first row named exactly as typed (the
// lists bring it first), else the first row after row 0 holding the typed
// text, else row 0.
class SelectionRule {
public:
    // Rows must be offered in list order. With key "ab", offering "xab" at row 1, "abc" at row 2
    // and "ab" at row 3 gives 1, stays at 1, then moves to 3; after that exact match further
    // offers are ignored.
    explicit SelectionRule(const QString& key)
        : m_key(key)
    {
    }
    void Offer(int row, const QString& name)
    {
        if (m_exact)
            return;
        if (name == m_key) {
            m_selection = row;
            // An exact match overrides an earlier partial one, and the flag keeps a later
            // duplicate name from moving the highlight again.
            m_exact = true;
        } else if (!m_key.isEmpty() && name.contains(m_key) && m_selection <= 0) {
            m_selection = row;
        }
    }
    [[nodiscard]] int Selection() const { return m_selection; }

private:
    QString m_key;
    int m_selection = 0;
    bool m_exact = false;
};

void SkinButton(CSkinBtn* button)
{
    button->SetBitmaps(QStringLiteral("\\Skin2\\btns_normal.bmp"), QStringLiteral("\\Skin2\\btns_on.bmp"),
                       QStringLiteral("\\Skin2\\btns_press.bmp"), QStringLiteral("\\Skin2\\btns_disable.bmp"));
    button->SetMargins(13, 5);
    button->hide();
}

}  // namespace

CStyleColorSelDlg::CStyleColorSelDlg(CQVMainServices& main, QWidget* parent)
    : CPickListBase(parent, kRowHeight, false)
    , m_main(main)
    , m_okButton(new CSkinBtn(QStringLiteral("确定"), this))
    , m_cancelButton(new CSkinBtn(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("CStyleColorSelDlg"));
    List()->setObjectName(QStringLiteral("ctl_1269"));
    m_okButton->setObjectName(QStringLiteral("ctl_1270"));
    m_cancelButton->setObjectName(QStringLiteral("ctl_1271"));
    SkinButton(m_okButton);
    SkinButton(m_cancelButton);
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        const QList<int> rows = SelectedRows();
        if (rows.isEmpty())
            Finish(QString(), QString());
        else
            Finish(CellText(rows.first(), kCodeCol), CellText(rows.first(), kNameCol));
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { Finish(QString(), QString()); });

    SetColumns({QStringLiteral("编码"), QStringLiteral("名称")});
    // Hidden from the user but still read through CellText: IsHeaderRow looks at it to recognise
    // headers, and Finish requires it to be non-empty.
    HideColumn(kCodeCol);
    SetColumnWidth(kNameCol, kNameWidth);
    List()->installEventFilter(this);
    resize(kWidth, kHeight);
}

CStyleColorSelDlg::~CStyleColorSelDlg() = default;

int CStyleColorSelDlg::ShowStyleList(const QString& key, C_Grid* grid, int row, int col)
{
    if (!Serve(kStyles, grid, row, col))
        return 0;
    FillStyles(key);
    PlaceOrHide();
    return m_itemCount;
}

int CStyleColorSelDlg::ShowColorList(const QString& key, const QString& productName, C_Grid* grid, int row, int col)
{
    if (!Serve(kColours, grid, row, col))
        return 0;
    FillColours(key, productName);
    PlaceOrHide();
    return m_itemCount;
}

bool CStyleColorSelDlg::Serve(Mode mode, C_Grid* grid, int row, int col)
{
    if (!grid)
        return false;
    // Set along with the cell because IsHeaderRow depends on it: a style whose search code happens
    // to be "1" must not be taken for a header.
    m_mode = mode;
    m_grid = grid;
    m_row = row;
    m_col = col;
    return true;
}

void CStyleColorSelDlg::FillStyles(QString key)
{
    m_itemCount = 0;
    ClearRows();
    CSysBLL::GetSafeString(key);
    QString errText;
    CppSQLite3Query q = CClothingBLL().QueryStyleTypeList(m_main.m_db, key, 0, errText);
    // Built after GetSafeString has had the key, so the query and the highlight work from the same
    // text.
    SelectionRule rule(key);
    for (; !q.eof(); q.nextRow()) {
        const QString name = q.getStringField(QStringLiteral("STName"));
        rule.Offer(AddRow({q.getStringField(QStringLiteral("SearchCode")), name}), name);
    }
    // Must be set before Highlight, which selects nothing while the count is 0.
    m_itemCount = Rows();
    Highlight(rule.Selection());
}

void CStyleColorSelDlg::FillColours(QString key, QString productName)
{
    m_itemCount = 0;
    ClearRows();
    CSysBLL::GetSafeString(key);
    CSysBLL::GetSafeString(productName);
    CppSQLite3Query q = CClothingBLL().QueryColorForBill(m_main.m_db, productName, key);
    SelectionRule rule(key);
    // 0 no header yet, 1 the stocked colours' header, 2 the others'.
    int group = 0;
    for (; !q.eof(); q.nextRow()) {
        // Relies on the query returning stocked colours first: once the second header is in, a
        // stocked row would be listed under it without a header of its own. When no colour is
        // stocked, the second header becomes row 0.
        const bool stocked = q.getStringField(QStringLiteral("flg")) == QLatin1String("1");
        if (stocked && group == 0) {
            AddHeader(QStringLiteral("仓库中的颜色"));
            group = 1;
        } else if (!stocked && group < 2) {
            AddHeader(QStringLiteral("未使用的颜色"));
            group = 2;
        }
        const QString name = q.getStringField(QStringLiteral("ColorName"));
        // Headers are not offered to the rule, so a key that occurs in a header title cannot
        // highlight it. The code "0" marks a colour and also satisfies Finish, which rejects an
        // empty code.
        rule.Offer(AddRow({QStringLiteral("0"), name}), name);
    }
    // Counts headers too. A header is added only together with a colour below it, so an empty
    // query leaves 0 here and otherwise row 1 exists and is a colour.
    m_itemCount = Rows();
    // Row 0 is always a header.
    Highlight(rule.Selection() == 0 ? 1 : rule.Selection());
}

void CStyleColorSelDlg::AddHeader(const QString& title)
{
    // A header is an ordinary list row told apart only by the "1" in its code column, so code that
    // picks or moves by row has to ask IsHeaderRow.
    const int row = AddRow({QStringLiteral("1"), title});
    QAbstractItemModel* model = List()->model();
    const QFont font = SkinFont::Make(QStringLiteral("宋体"), 12, 600);
    for (int col = 0; col < model->columnCount(); ++col) {
        const QModelIndex index = model->index(row, col);
        model->setData(index, SkinColor::ToQColor(kHeaderText), Qt::ForegroundRole);
        model->setData(index, SkinColor::ToQColor(kHeaderBack), Qt::BackgroundRole);
        model->setData(index, font, Qt::FontRole);
    }
}

bool CStyleColorSelDlg::IsHeaderRow(int row) const
{
    return m_mode == kColours && row >= 0 && row < Rows() && CellText(row, kCodeCol) == QLatin1String("1");
}

void CStyleColorSelDlg::Highlight(int selection)
{
    ApplyFont(&m_main);
    if (m_itemCount > 0)
        SelectOnly(selection);
}

void CStyleColorSelDlg::PlaceOrHide()
{
    C_Grid* grid = m_grid;
    if (m_itemCount > 0) {
        QWidget* editor = PickGridCell::ResumeEditing(grid, m_row, m_col);
        PickGridCell::ShowUnder(this, grid, editor, PickGridCell::CellRect(grid, m_row, m_col), QSize(kWidth, kHeight));
        return;
    }
    // No rows: the list goes away, the grid is redrawn, and editing resumes in the same cell so
    // typing can continue.
    HidePopup();
    grid->SetRedraw(true);
    grid->Refresh();
    PickGridCell::ResumeEditing(grid, m_row, m_col);
}

bool CStyleColorSelDlg::MoveSelection(int direction)
{
    const int count = m_itemCount;
    int row = CurrentRow();
    // Wraps at both ends: with 4 rows, down from row 3 gives 0 and up from row 0 gives 3.
    const auto step = [&] {
        if (direction >= 1)
            row = count > 0 && row >= count - 1 ? 0 : row + 1;
        else
            row = count > 0 && row < 1 ? count - 1 : row - 1;
    };
    step();
    // One extra step is enough, since a header is directly followed by a colour and the last row
    // is never a header. With headers at 0 and 2 and colours at 1 and 3, down from 3 lands on 0
    // and moves on to 1, while up from 1 lands on 0 and wraps to 3.
    if (IsHeaderRow(row))
        step();
    SetCurrentRow(row);
    return true;
}

int CStyleColorSelDlg::ChooseCurrent()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return 0;
    Commit(rows.first());
    return 1;
}

void CStyleColorSelDlg::Commit(int row)
{
    // A header has both a code and a title, so Finish would accept it as a choice; the first
    // colour of its group is taken instead.
    if (IsHeaderRow(row))
        ++row;
    Finish(CellText(row, kCodeCol), CellText(row, kNameCol));
}

void CStyleColorSelDlg::RowClicked(int row, bool /*doubleClick*/)
{
    if (row < 0 || IsHeaderRow(row))
        return;
    Finish(CellText(row, kCodeCol), CellText(row, kNameCol));
}

void CStyleColorSelDlg::Finish(const QString& code, const QString& name)
{
    // On this path m_grid stays attached and no signal is sent.
    if (code.isEmpty() || name.isEmpty()) {
        // Only hides: the next keys in the cell may bring the list back.
        HidePopup();
        return;
    }
    // m_grid is a QPointer and turns null if the grid is destroyed, in which case nothing is
    // emitted. It is cleared only after the signal, so a directly connected slot can still read
    // AttachedGrid().
    if (m_grid)
        emit StyleColorChosen(m_mode, name);
    HidePopup();
    m_grid = nullptr;
}

bool CStyleColorSelDlg::HandleOwnKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key counts as consumed even when no row is selected and nothing was chosen.
        ChooseCurrent();
        return true;
    case Qt::Key_Escape:
        // The pop-up stays, and the page behind it must not close.
        return true;
    default:
        return false;
    }
}

bool CStyleColorSelDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A header is never highlighted, so a click on one never reaches the
    // list.
    if (watched == List()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // A click below the last row gives row -1, which is no header, and goes on to the normal
        // handling.
        if (IsHeaderRow(List()->indexAt(at).row()))
            return true;
    }
    if (watched == List() || watched == List()->viewport()) {
        if (event->type() == QEvent::KeyPress && HandleOwnKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
        // Accepting the override makes Qt deliver the key as a normal KeyPress instead of
        // triggering a shortcut, so Enter and Escape come back to HandleOwnKey above.
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
    }
    // Leaving the cell's editor for the grid itself keeps the list: the
    // grid is what the list serves.
    if (watched == Anchor() && event->type() == QEvent::FocusOut && m_grid) {
        // Qt has already switched the focus widget when FocusOut arrives, so this is the widget
        // gaining focus. Returning false lets the editor process the event but skips the base
        // class's handling of it.
        QWidget* now = QApplication::focusWidget();
        if (now && (now == m_grid || m_grid->isAncestorOf(now)))
            return false;
    }
    return CPickListBase::eventFilter(watched, event);
}

void CStyleColorSelDlg::keyPressEvent(QKeyEvent* event)
{
    if (HandleOwnKey(event->key()))
        event->accept();
    else
        CPickListBase::keyPressEvent(event);
}

void CStyleColorSelDlg::resizeEvent(QResizeEvent* event)
{
    CPickListBase::resizeEvent(event);
    // Both buttons are kept out of view after a resize as well; the list is operated by mouse and
    // keys.
    m_okButton->hide();
    m_cancelButton->hide();
}
