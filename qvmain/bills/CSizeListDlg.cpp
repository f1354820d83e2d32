/*
 * Edits the size list of one bill row in a small frameless window. ShowSizes splits the "|" list
 * into grid rows, locks the sizes belonging to the style and remembers the bill row and column.
 * While the user types, OnRowEntered adds rows at the end, OnEditEnded wipes duplicates and sets
 * the link texts, and OnLinkClicked removes a row. The link texts double as state: a row without
 * them cannot be deleted. OnOk joins the names again and emits them with the remembered position,
 * so ShowSizes has to come first.
 */
#include "CSizeListDlg.h"

#include "CClothingBLL.h"
#include "CQVMainServices.h"
#include "CSkinBtn.h"
#include "CSysBLL.h"
#include "C_Grid.h"
#include "GridHelpers.h"
#include "GridNotify.h"
#include "SkinMsgBox.h"
#include "SplitString.h"
#include "VirtualKey.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Four picture names are made from one stem: "btn_h" gives btn_h_normal.bmp, btn_h_on.bmp,
// btn_h_press.bmp and btn_h_disable.bmp.
void SkinButton(CSkinBtn* button, const QString& stem)
{
    const QString base = QStringLiteral("\\Skin2\\dialog\\") + stem;
    button->SetBitmaps(base + QStringLiteral("_normal.bmp"), base + QStringLiteral("_on.bmp"),
                       base + QStringLiteral("_press.bmp"), base + QStringLiteral("_disable.bmp"));
}

}  // namespace

// Qt::Tool rather than Qt::Popup: a popup would close at a click outside it, while this window has
// to stay open.
CSizeListDlg::CSizeListDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_main(main)
    , m_grid(new C_Grid(this))
    , m_ok(new CSkinBtn(QStringLiteral("确定(&O)"), this))
    , m_cancel(new CSkinBtn(QStringLiteral("取消(&C)"), this))
{
    setObjectName(QStringLiteral("CSizeListDlg"));
    m_grid->setObjectName(QStringLiteral("ctl_1563"));
    m_ok->setObjectName(QStringLiteral("ctl_2441"));
    m_cancel->setObjectName(QStringLiteral("ctl_1193"));
    SkinButton(m_ok, QStringLiteral("btn_h"));
    SkinButton(m_cancel, QStringLiteral("btn_l"));
    // The frame alone, on the window colour.
    m_look.backMargins = QMargins(0, 0, 0, 0);
    m_look.back = 0xFFFFFF;
    m_look.logo = false;
    m_look.separatorFromBottom = 0;
    m_frame.Load();
    SetUpGrid();

    connect(m_ok, &QPushButton::clicked, this, &CSizeListDlg::OnOk);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_grid, &C_Grid::LinkClicked, this, &CSizeListDlg::OnLinkClicked);
    connect(m_grid, &C_Grid::RowEntered, this, &CSizeListDlg::OnRowEntered);
    connect(&m_grid->view(), &GridView::editEnded, this, &CSizeListDlg::OnEditEnded);
    // Esc in the grid closes the editor as it does anywhere in the pop-up;
    // while a cell is edited it first ends that edit.
    connect(m_grid, &C_Grid::KeyPreview, this, [this](int key, int, bool* consumed) {
        if (key == VirtualKey::kEscape && !m_grid->view().isEditing()) {
            *consumed = true;
            hide();
        }
    });
    // Comes last because resizeEvent places the grid and both buttons, which have to exist by
    // then.
    resize(kWidth, kHeight);
}

CSizeListDlg::~CSizeListDlg() = default;

void CSizeListDlg::SetUpGrid()
{
    InitGridStyle(m_grid);
    m_grid->SetFixedRows(1);
    m_grid->SetCols(kColCount);
    m_grid->SetRows(10);
    // Every column starts at width 0 and only the name and delete columns get one later (245 + 30
    // of the 300 pixels). The up and down columns stay invisible, yet their texts are still
    // written, and OnEditEnded reads one of them.
    for (int col = 0; col < kColCount; ++col)
        m_grid->Column(col).SetWidth(0);
    m_grid->Cell(0, kNoCol).SetText(QStringLiteral("序号"));
    m_grid->Cell(0, kNameCol).SetText(QStringLiteral("尺码名称"));
    m_grid->Column(kNameCol).SetWidth(245);
    m_grid->Column(kNameCol).SetMaxLength(kMaxNameLength);
    m_grid->Cell(0, kUpCol).SetText(QStringLiteral("操作"));
    m_grid->Range(0, kUpCol, 0, kDeleteCol).Merge();
    for (int col = kUpCol; col <= kDeleteCol; ++col)
        m_grid->Column(col).SetCellType(CGridArg::kKindLink);
    m_grid->Column(kDeleteCol).SetWidth(30);
    m_grid->SetRedraw(true);
    m_grid->Refresh();
}

void CSizeListDlg::ShowSizes(const QString& styleName, const QString& sizeList, C_Grid* grid, int row, int col)
{
    QStringList sizes;
    const int n = SplitString(sizeList, QLatin1Char('|'), sizes);
    m_billGrid = grid;
    // Kept only to be handed back by OnOk; the bill grid itself is not changed from here.
    m_billRow = row;
    m_billCol = col;

    if (grid) {
        // The lower edge of the row above is the upper edge of the edited row, so the window
        // covers that row. Without a grid it stays where it was.
        const C_GridCell above = grid->Cell(row - 1, col);
        const QPoint at = grid->mapToGlobal(QPoint(above.Left(), above.Top() + above.Height()));
        setGeometry(QRect(at, QSize(kWidth, kHeight)));
    }
    show();
    raise();
    activateWindow();

    // n counts the piece after the last "|" too, so "S|M|L|" gives 4 and three sizes. Below 5 the
    // minimum of 6 rows holds; six sizes give n = 7 and 8 rows: the header, the sizes and one
    // empty row to type into.
    const int rows = n < 5 ? kMinRows : n + 1;
    m_grid->SetRows(rows);
    m_grid->Range(1, kNameCol, rows - 1, kColCount - 1).ClearText();
    // Rows past the list may still be locked from the last opening.
    m_grid->Range(1, kNameCol, rows - 1, kColCount - 1).SetLocked(false);

    // Stays empty for a row without a style name, and then no size is locked.
    QStringList styleSizes;
    if (!styleName.isEmpty()) {
        for (CppSQLite3Query q = CClothingBLL().GetClthStyleSizeDataByName(m_main.m_db, styleName); !q.eof();
             q.nextRow())
            styleSizes << q.getStringField(QStringLiteral("SizeName"));
    }
    // Runs to n - 1 to leave out the piece after the last "|"; row i shows piece i - 1, as row 0
    // is the header.
    for (int i = 1; i < n; ++i) {
        const QString& size = sizes.at(i - 1);
        m_grid->Cell(i, kNameCol).SetText(size);
        const bool own = styleSizes.contains(size);
        for (const int c : {int(kNameCol), int(kUpCol), int(kDownCol), int(kDeleteCol)})
            m_grid->Cell(i, c).SetLocked(own);
        SetRowLinks(i, !own);
    }
    m_grid->setFocus();
}

void CSizeListDlg::SetRowLinks(int row, bool links)
{
    m_grid->Cell(row, kUpCol).SetText(links ? QStringLiteral("上移") : QString());
    m_grid->Cell(row, kDownCol).SetText(links ? QStringLiteral("下移") : QString());
    m_grid->Cell(row, kDeleteCol).SetText(links ? QStringLiteral("删除") : QString());
}

void CSizeListDlg::ClearRow(int row)
{
    // Takes the link texts along with the name, so the row counts as blank again; its lock is not
    // touched.
    m_grid->Range(row, kNameCol, row, kDeleteCol).ClearText();
}

void CSizeListDlg::OnLinkClicked(int row, int col, QString* text, bool* cancel)
{
    // The link is an action here, never a text to follow.
    *text = QString();
    *cancel = true;
    // Only the delete column acts. Sizes of the style have an empty link text and therefore stop
    // here, as blank rows do.
    if (col != kDeleteCol || m_grid->Cell(row, col).Text().isEmpty() ||
        m_grid->Cell(row, kNameCol).Text().isEmpty())
        return;
    m_grid->RemoveRow(row);
    m_grid->Cell(row, kNameCol).SetFocus();
    const int rows = m_grid->GetRows();
    // Fills up to the minimum after a removal: from 6 rows to 5, one row is inserted at index 4.
    if (rows < kMinRows)
        m_grid->InsertRows(rows - 1, kMinRows - rows);
}

void CSizeListDlg::OnRowEntered(int row)
{
    const int rows = m_grid->GetRows();
    // Grows only when the last row is entered: with 6 rows, entering row 5 adds row 6. At 50 rows
    // the growth ends.
    if (row != rows - 1 || rows >= kMaxRows)
        return;
    // The new row goes below the entered one, so Down can go on into it.
    m_grid->InsertRows(rows, 1);
    m_grid->Range(row, kNameCol, row, m_grid->GetCols() - 1).SetLocked(false);
}

void CSizeListDlg::OnEditEnded(int row, int col)
{
    if (row <= 0 || col != kNameCol)
        return;
    const QString typed = m_grid->Cell(row, kNameCol).Text();
    // An emptied name with a link text left beside it means the row held a removable size; its
    // links have to go too.
    if (typed.isEmpty() && !m_grid->Cell(row, kDownCol).Text().isEmpty()) {
        ClearRow(row);
        return;
    }
    // Names must be unique, compared exactly and with case. The row just edited is the one wiped;
    // the earlier entry stays.
    for (int other = 1; other < m_grid->GetRows(); ++other) {
        if (other != row && m_grid->Cell(other, kNameCol).Text() == typed) {
            ClearRow(row);
            return;
        }
    }
    SetRowLinks(row, !m_grid->Cell(row, kNameCol).Locked() && !typed.isEmpty());
}

void CSizeListDlg::OnOk()
{
    // Moving to the header cell ends an edit in progress.
    m_grid->Cell(0, 0).SetFocus();
    QString list;
    for (int row = 1; row < m_grid->GetRows(); ++row) {
        QString size = m_grid->Cell(row, kNameCol).Text();
        // The emptiness test follows this call, so a name left empty by it adds no bare "|" to the
        // list.
        CSysBLL::GetSafeString(size);
        if (!size.isEmpty())
            list += size + QLatin1Char('|');
    }
    // The shortest valid list is one character and its "|", as in "S|". Anything shorter is
    // refused and the editor stays open.
    if (list.size() < 2) {
        SkinMsgBox(QStringLiteral("钧衡簿"), QStringLiteral("至少要保留一个尺码！"), MsgBox::IconError, MsgBox::ButtonsOk);
        return;
    }
    // Sizes S and M of row 4, column 6 go out as "S|M|4|6"; the last two pieces are always the
    // position.
    emit SizesEdited(list + QString::number(m_billRow) + QLatin1Char('|') + QString::number(m_billCol));
    hide();
}

void CSizeListDlg::paintEvent(QPaintEvent*)
{
    const QImage picture = m_frame.Picture(size(), m_look, QString());
    // The window's shape is cut from the same picture that is drawn, so both follow the current
    // size.
    SkinDialogFrame::ApplyCornerMask(this, picture);
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

void CSizeListDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // At 300 by 200 the grid ends at 165, OK spans 150 to 220 and Cancel 230 to 300, both in the
    // 35 pixels below the grid.
    const int gridBottom = h - 35;
    m_grid->setGeometry(2, 2, w - 4, gridBottom - 2);
    m_ok->setGeometry(w - 150, gridBottom + 5, 70, 25);
    m_cancel->setGeometry(w - 70, gridBottom + 5, 70, 25);
}

void CSizeListDlg::keyPressEvent(QKeyEvent* event)
{
    // Covers Esc while the focus is outside the grid; the grid reports its own keys through
    // KeyPreview.
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
