/*
 * Maintains the clothing colours: a searchable list with button cells to stop, delete and rename,
 * and a name panel that slides in above it. Grid and button handlers set m_nColorID, which decides
 * what SaveColor does: above 0 it renames, otherwise it adds. After a successful change
 * AfterChange reads the list again. m_strText is shared by the search and the name being saved, so
 * it must be cleared or set anew before FillColors, which filters by it. Relayout places
 * everything by hand and has to run whenever the panel opens or closes.
 */
#include "CStyleColorDlg.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>
#include <GridHelpers.h>
#include <ProgramFolder.h>
#include <ScopedTransaction.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {

const QString kCaption = QStringLiteral("颜色");
const QString kAddFailed = QStringLiteral("新增颜色资料执行失败!");
const QString kRenameFailed = QStringLiteral("修改颜色资料执行失败!");
const QString kStopFailed = QStringLiteral("停用颜色资料执行失败!");
const QString kDeleteFailed = QStringLiteral("删除颜色资料执行失败!");
constexpr COLORREF kTitleText = 0x68492B;  // RGB(43, 73, 104)
constexpr int kFieldTipDelay = 2000;
constexpr int kRowTipDelay = 3000;

QString SkinPath(const QString& rest)
{
    return ProgramFolder::path() + QStringLiteral("\\Skin2\\") + rest;
}

CSkinBtn* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetBitmaps(SkinPath(QStringLiteral("btn\\btn_normal.bmp")), SkinPath(QStringLiteral("btn\\btn_on.bmp")),
                  SkinPath(QStringLiteral("btn\\btn_press.bmp")), SkinPath(QStringLiteral("btn\\btn_disable.bmp")));
    return b;
}

// One picture serves all four button states and the piece takes no focus, so it looks like a fixed
// part of a scroll bar and not like a button.
CSkinBtn* BarPiece(const char* picture, const char* name, QWidget* parent)
{
    auto* b = new CSkinBtn(parent);
    b->setObjectName(QString::fromLatin1(name));
    const QString path = SkinPath(QStringLiteral("verbar\\") + QString::fromLatin1(picture));
    b->SetBitmaps(path, path, path, path);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString LogLine(const QString& title, const QString& message)
{
    return QStringLiteral("1:%1\r\n2:%2\r\n").arg(title, message);
}

}  // namespace

CStyleColorDlg::CStyleColorDlg(CQVMainServices& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    setAutoFillBackground(false);
    m_band = SkinDraw::LoadBitmapFile(SkinPath(QStringLiteral("elseoprate.bmp")));

    m_btnTitle = new CSkinBtn(QStringLiteral("颜色资料"), this);
    m_btnTitle->setObjectName(QStringLiteral("ctl_2397"));
    m_btnTitle->SetOwnerDraw(true);
    m_btnTitle->SetFontStyle(800, false);
    m_btnTitle->SetTextColors(kTitleText, kTitleText);
    m_btnTitle->SetAlignLeft(true);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_lblSearch = new CSkinLabel(QStringLiteral("颜色名称："), this);
    m_lblSearch->setObjectName(QStringLiteral("ctl_2390"));
    m_edSearch = new CSkinEdit(this);
    m_edSearch->setObjectName(QStringLiteral("ctl_2391"));
    m_btnSearch = new CSkinBtn(QStringLiteral("查 找(&F)"), this);
    m_btnSearch->setObjectName(QStringLiteral("ctl_2394"));
    m_btnSearch->SetBitmaps(SkinPath(QStringLiteral("btn_statics_normal.bmp")),
                            SkinPath(QStringLiteral("btn_statics_on.bmp")),
                            SkinPath(QStringLiteral("btn_statics_press.bmp")),
                            SkinPath(QStringLiteral("btn_statics_normal.bmp")));
    m_btnNew = Button(QStringLiteral("新增颜色(&N)"), "ctl_1587", this);
    m_btnShowAll = Button(QStringLiteral("显示全部(&S)"), "ctl_2442", this);
    m_lblName = new CSkinLabel(QStringLiteral("颜色名称(必填)："), this);
    m_lblName->setObjectName(QStringLiteral("ctl_2392"));
    m_edName = new CSkinEdit(this);
    m_edName->setObjectName(QStringLiteral("ctl_2396"));
    m_edName->SetMaxChars(30);
    m_btnSave = Button(QStringLiteral("保存(&O)"), "ctl_2080", this);
    m_btnCancel = Button(QStringLiteral("取消(&C)"), "ctl_2", this);
    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_2393"));
    m_btnBarUp = BarPiece("verbar_up.bmp", "ctl_2189", this);
    m_btnBar = BarPiece("verbar.bmp", "ctl_2190", this);
    m_btnBarDown = BarPiece("verbar_down.bmp", "ctl_2191", this);

    const QFont& font = m_main.PageFont();
    m_edSearch->setFont(font);
    m_edName->setFont(font);

    // The visible row count has not been worked out from the window yet; Relayout below raises the
    // grid's rows if more fit.
    m_list.Setup(m_grid, m_nVisibleRows, QStringLiteral("颜色名称"), QStringLiteral("SearchCode"));

    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(kFieldTipDelay);

    connect(m_btnNew, &QPushButton::clicked, this, &CStyleColorDlg::OnNewColor);
    connect(m_btnShowAll, &QPushButton::clicked, this, &CStyleColorDlg::OnShowAll);
    connect(m_btnSearch, &QPushButton::clicked, this, &CStyleColorDlg::OnSearch);
    connect(m_btnSave, &QPushButton::clicked, this, &CStyleColorDlg::SaveColor);
    connect(m_btnCancel, &QPushButton::clicked, this, &CStyleColorDlg::OnCancel);
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CStyleColorDlg::OnGridButton);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CStyleColorDlg::OnGridDblClick);
    // Highlight finds the row itself, so the clicked column and row are not passed on.
    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { Highlight(); });
    // These four get Enter through eventFilter, which decides between saving and searching.
    for (QWidget* w : {static_cast<QWidget*>(m_edSearch), static_cast<QWidget*>(m_btnSearch),
                       static_cast<QWidget*>(m_edName), static_cast<QWidget*>(m_btnSave)})
        w->installEventFilter(this);

    m_edSearch->setFocus();
    m_edSearch->selectAll();
    m_btnSave->setEnabled(false);
    // Filling comes before the layout because Relayout compares the colour count with the rows
    // that really fit and so settles whether the scroll pieces show.
    FillColors();
    Relayout();
}

CStyleColorDlg::~CStyleColorDlg() = default;

// ---- layout and paint ----------------------------------------------------------

void CStyleColorDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A minimised window has no useful size; laying out for it would squeeze the list to one row.
    if (!isMinimized())
        Relayout();
}

void CStyleColorDlg::Relayout()
{
    auto place = [](QWidget* w, int l, int t, int r, int b) { w->setGeometry(l, t, r - l, b - t); };
    const int R = width();
    place(m_btnTitle, 15, 5, 118, 30);
    place(m_lblSearch, R - 300, 5, R - 230, 29);
    place(m_edSearch, R - 230, 5, R - 80, 29);
    place(m_btnSearch, R - 70, 5, R - 10, 29);
    place(m_btnNew, 15, 44, 95, 69);
    place(m_btnShowAll, 110, 44, 190, 69);
    // Lower edge of the lowest control above the grid. The grid starts 10 below it: at 79 without
    // the panel, at 154 with it.
    int lowest = 69;
    if (m_bPanel) {
        place(m_lblName, 15, 89, 115, 114);
        place(m_edName, 115, 89, 415, 114);
        place(m_btnSave, 670, 119, 730, 144);
        place(m_btnCancel, 740, 119, 800, 144);
        lowest = 144;
    }
    for (QWidget* w : {static_cast<QWidget*>(m_lblName), static_cast<QWidget*>(m_edName),
                       static_cast<QWidget*>(m_btnSave), static_cast<QWidget*>(m_btnCancel)})
        w->setVisible(m_bPanel);
    m_btnTitle->show();

    m_nGridTop = lowest + 10;
    // Whole rows only, with 83 pixels kept free for the header and the space below. A height of
    // 600 without the panel leaves 438 to be divided by the row height; a very low window still
    // gets one row.
    m_nVisibleRows = std::max(1, (height() - m_nGridTop - 83) / kRowHeight);
    // Rows are only added here, never cut, since the surplus ones may hold colours.
    if (SSGetMaxRows(m_grid) < m_nVisibleRows)
        SSSetMaxRows(m_grid, m_nVisibleRows);
    const int gridBottom = m_nGridTop + m_nVisibleRows * kRowHeight + kHeaderHeight;
    place(m_grid, 0, m_nGridTop, std::max(1, R), gridBottom);
    // The three pieces fill a strip 15 wide at the right edge of the grid: 18 pixels for each end
    // and the bar for all between.
    place(m_btnBarUp, R - 15, m_nGridTop + 1, R, m_nGridTop + 19);
    place(m_btnBar, R - 15, m_nGridTop + 19, R, gridBottom - 18);
    place(m_btnBarDown, R - 15, gridBottom - 18, R, gridBottom);
    // Opening the panel lowers the number of visible rows, so the same colours may no longer all
    // fit.
    ShowScrollPieces(m_nColorCount);

    m_list.FitColumns();
    m_grid->show();
    update();
}

void CStyleColorDlg::ShowScrollPieces(int colorCount)
{
    // The pieces stand in for a scroll bar while every colour is in view.
    const bool shown = colorCount <= m_nVisibleRows;
    for (CSkinBtn* b : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        b->setVisible(shown);
        b->raise();
    }
}

bool CStyleColorDlg::ScrollPiecesShown() const
{
    // isHidden gives the state set on the piece itself; isVisible would also be false while a
    // parent is not shown.
    return !m_btnBar->isHidden();
}

void CStyleColorDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The automatic background is off, so the whole area has to be painted here before the band.
    p.fillRect(rect(), Qt::white);
    if (!m_band.isNull())
        SkinDraw::DrawStretchV(p, m_band, QRect(0, 35, width(), 255 - 35), 0, 255, 4);
    p.setPen(QColor(178, 178, 178));
    // Drawn one pixel above the grid, which would otherwise cover the line, and ended just before
    // the strip of the scroll pieces.
    p.drawLine(0, m_nGridTop - 1, width() - 16, m_nGridTop - 1);
    p.drawLine(0, m_nGridTop - 1, 0, m_grid->geometry().bottom());
}

// ---- the list ------------------------------------------------------------------

void CStyleColorDlg::FillColors()
{
    // Cleared before the query, so old rows do not stay beside an error message.
    m_list.Clear();
    m_errText.clear();
    CppSQLite3Query q = CClothingBLL().QueryStyleColorList(m_main.m_db, m_strText, m_bShowAll ? 1 : 0, m_errText);
    // A null query means failure, with the reason in m_errText; a query without rows is no error
    // and simply gives an empty list.
    if (q.isNull()) {
        SkinMsgBox(kCaption, m_errText, MsgBox::IconWarning, MsgBox::ButtonsOk);
        m_errText.clear();
        return;
    }
    int row = 0;
    for (; !q.eof(); q.nextRow()) {
        m_list.SetRow(++row, q.getStringField(QStringLiteral("CName")), q.getStringField(QStringLiteral("SearchCode")),
                      q.getStringField(QStringLiteral("ID")), q.getIntField(QStringLiteral("IsDisable")));
    }
    m_nColorCount = row;
    // At least as many rows as are visible, so a short list is followed by blank rows down to the
    // grid's lower edge.
    SSSetMaxRows(m_grid, std::max(m_nVisibleRows, row));
    ShowScrollPieces(row);
    m_nHighlightRow = 1;
    Highlight();
}

void CStyleColorDlg::Highlight()
{
    // Every row is reset: a fill may leave more rows than the old highlight.
    m_nHighlightRow = m_list.Highlight(0);
}

void CStyleColorDlg::OnSearch()
{
    m_strText = m_edSearch->text();
    FillColors();
    m_edSearch->setFocus();
    m_edSearch->selectAll();
}

void CStyleColorDlg::OnShowAll()
{
    m_bShowAll = !m_bShowAll;
    // The button names what the next click does: while stopped colours are listed too, it offers
    // to hide them.
    m_btnShowAll->setText(m_bShowAll ? QStringLiteral("隐藏停用(&S)") : QStringLiteral("显示全部(&S)"));
    // Drops the search filter, so the switch applies to the whole list, whatever the search field
    // still shows.
    m_strText.clear();
    FillColors();
}

void CStyleColorDlg::AfterChange()
{
    // Every colour is listed again; the search field keeps what was typed.
    m_strText.clear();
    FillColors();
}

// ---- the name panel ---------------------------------------------------------------

void CStyleColorDlg::ShowPanel(bool shown)
{
    // The flag has to be set first, as Relayout reads it to place or hide the panel's controls and
    // to move the grid by 75 pixels.
    m_bPanel = shown;
    Relayout();
}

void CStyleColorDlg::OnNewColor()
{
    // 0 makes the next SaveColor add a colour, even if the panel was open for a rename.
    m_nColorID = 0;
    m_edName->setFocus();
    m_edName->clear();
    if (!m_bPanel) {
        ShowPanel(true);
        m_btnSave->setEnabled(true);
    }
    // Asked again because the field may still have been hidden at the first call.
    m_edName->setFocus();
}

// Only opens the panel with the row's name; the caller must have set m_nColorID to that row's
// colour, or the save goes to another one.
void CStyleColorDlg::OpenRename(int row)
{
    m_strText = GetGridCellText(m_grid, kColName, row);
    ShowPanel(true);
    m_edName->SetText(m_strText);
    m_btnSave->setEnabled(true);
}

void CStyleColorDlg::OnCancel()
{
    ShowPanel(false);
    m_edSearch->setFocus();
    m_btnSave->setEnabled(false);
}

void CStyleColorDlg::OnGridDblClick(int col, int row)
{
    if (row <= 0)
        return;
    // Wherever in the row the click fell, the name cell becomes the active one.
    SSSetActiveCell(m_grid, kColName, row);
    if (col > 0) {
        m_strText = GetGridCellText(m_grid, kColName, row);
        const QString id = GetGridCellText(m_grid, kColID, row).trimmed();
        // A blank row below the list has no identifier, and a double click there starts a new
        // colour.
        if (!id.isEmpty()) {
            m_nColorID = id.toInt();
            OpenRename(row);
        } else {
            OnNewColor();
        }
        m_btnSave->setEnabled(true);
    }
    m_edName->setFocus();
    // The repaint is put off until the event loop runs again, after the double click has been
    // handled.
    QTimer::singleShot(1, this, qOverload<>(&QWidget::update));
}

void CStyleColorDlg::RefuseAtName(const QString& text)
{
    m_edName->setFocus();
    // One tip object serves the field and the rows with different delays, so each use sets its own
    // before showing.
    m_tip->SetAutoPopDelay(kFieldTipDelay);
    m_tip->ShowHelpTooltip(m_edName->mapToGlobal(QPoint(20, m_edName->height() - 10)), text);
}

void CStyleColorDlg::ShowFailure(const QString& title, const QString& detail)
{
    const QString text = detail.isEmpty() ? title : title + QStringLiteral("\r\n") + detail;
    SkinMsgBox(kCaption, text, MsgBox::IconInfo, MsgBox::ButtonsOk);
}

// Result codes of both ways: 0 is saved, 2 means the name is taken, anything else is a failure. On
// refusal the panel stays open and false is returned.
bool CStyleColorDlg::SaveColor()
{
    m_strText = m_edName->text();
    CSysBLL::GetSafeString(m_strText);
    // Tested after GetSafeString, so a name that call leaves empty is refused too.
    if (m_strText.isEmpty()) {
        RefuseAtName(QStringLiteral("颜色名称不能为空！"));
        return false;
    }
    // Fixed before the work starts, because AddColor resets m_nColorID and the steps after saving
    // still need to know which way was taken.
    const bool rename = m_nColorID > 0;
    const int result = rename ? RenameColor() : AddColor();
    if (result == 2) {
        RefuseAtName(QStringLiteral("颜色名称已经存在，请重新输入！"));
        m_edName->selectAll();
        return false;
    }
    if (result != 0) {
        // The panel stays open with the name, so nothing typed is lost.
        m_edName->setFocus();
        m_edName->selectAll();
        return false;
    }
    if (rename) {
        m_btnSave->setEnabled(false);
        ShowPanel(false);
    } else {
        // The panel stays open for the next colour.
        m_edName->clear();
    }
    m_edName->setFocus();
    // Must follow the saving: it clears m_strText, which AddColor and RenameColor read as the new
    // name.
    AfterChange();
    return true;
}

int CStyleColorDlg::AddColor()
{
    m_nColorID = 0;
    try {
        return CClothingBLL().AddStyleColor(m_main.m_db, m_strText, 0, m_errText);
    } catch (const CppSQLite3Exception& e) {
        // An exception is logged, shown and turned into -1, so SaveColor keeps the typed name
        // without a second message.
        CSuperLog::WriteLog(LogLine(kAddFailed, e.errorMessage()), LOG_LEVEL_INFO, true);
        m_errText.clear();
        ShowFailure(kAddFailed, e.errorMessage());
        return -1;
    }
}

// Renames the colour and carries the new name into bill items and style data, all in one
// transaction: either all three follow or none does.
int CStyleColorDlg::RenameColor()
{
    CppSQLite3DB& db = m_main.m_db;
    CClothingBLL clothing;
    ScopedTransaction tx(db);
    try {
        // The old name has to be read before the update, since afterwards the identifier leads to
        // the new one, and the two follow-up updates look for the old.
        const QString oldName = clothing.QueryStyleColorNameByID(db, m_nColorID);
        m_errText.clear();
        const int result = clothing.UpdateStyleColor(db, m_strText, m_nColorID, 0, m_errText);
        if (result != 0) {
            // Rolled back before any message box, so the transaction does not stay open while the
            // box waits for the user.
            tx.rollback();
            // A taken name is told by SaveColor at the field, so no box appears here for it.
            if (result != 2)
                ShowFailure(kRenameFailed, m_errText);
            m_errText.clear();
            return result == 2 ? 2 : -1;
        }
        // Mind the argument order: this call takes the old name first, the next one the new name
        // first. Both are plain strings, so the compiler would not notice a swap.
        clothing.UpdateClthSKUBillItemsColor(db, oldName, m_strText);
        clothing.UpdateStyleDataColor(db, m_strText, oldName);
        tx.commit();
    } catch (const CppSQLite3Exception& e) {
        tx.rollback();
        CSuperLog::WriteLog(LogLine(kRenameFailed, e.errorMessage()), LOG_LEVEL_INFO, true);
        ShowFailure(kRenameFailed, e.errorMessage());
        return -1;
    }
    return 0;
}

// ---- button cells -------------------------------------------------------------------

void CStyleColorDlg::TipAtRow(int row, const QString& text)
{
    // Just left of the button cells: the hidden columns end where the name does.
    QRect cell;
    SSGetCellRect(m_grid, kColName, row, &cell);
    m_tip->SetAutoPopDelay(kRowTipDelay);
    // QRect::right() is the last pixel inside, hence the + 1: a cell from 0 with width 200 has
    // right() 199, its edge is 200 and the tip points at 190.
    m_tip->ShowHelpTooltip(m_grid->mapToGlobal(QPoint(cell.right() + 1 - 10, cell.top())), text);
}

void CStyleColorDlg::OnGridButton(int col, int row)
{
    // Relies on the stop, delete and edit columns lying side by side in this order, with no other
    // column between them.
    if (row <= 0 || col < kColStop || col > kColEdit)
        return;
    const QString id = GetGridCellText(m_grid, kColID, row).trimmed();
    m_strText = GetGridCellText(m_grid, kColName, row);
    m_nIsDisable = SSGetText(m_grid, kColIsDisable, row).toInt();
    if (id.isEmpty()) {
        // A button in a blank row leaves -1, which SaveColor treats like 0, as a new colour.
        m_nColorID = -1;
        return;
    }
    m_nColorID = id.toInt();
    switch (col) {
    case kColStop:
        OnStopStart(row);
        break;
    case kColDelete:
        OnDelete(row);
        break;
    default:
        OpenRename(row);
        break;
    }
    SSSetActiveCell(m_grid, 0, row);
}

void CStyleColorDlg::OnStopStart(int row)
{
    m_errText.clear();
    // Sends the opposite of the row's state: 1 becomes 0 and starts the colour again, any other
    // value becomes 1 and stops it.
    const int result = CClothingBLL().StopOrStartStyleColor(m_main.m_db, m_nIsDisable == 1 ? 0 : 1, m_nColorID);
    if (result == 0) {
        // The finished action must not leave its identifier behind, or the next save would rename
        // this colour.
        m_nColorID = 0;
        AfterChange();
    } else if (result == 3) {
        TipAtRow(row, QStringLiteral("此颜色对应货品的数量不全为0，不能停用！"));
    } else {
        // The library keeps the database's words in its log only.
        ShowFailure(kStopFailed);
    }
}

void CStyleColorDlg::OnDelete(int row)
{
    CppSQLite3DB& db = m_main.m_db;
    CClothingBLL clothing;
    int check = 0;
    try {
        // Asked before the user is, so a colour in use is refused with its reason and no
        // confirmation. Codes 2 and 3 have their own tips.
        check = clothing.ColorRemoveCheck(db, m_nColorID);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(LogLine(kDeleteFailed, e.errorMessage()), LOG_LEVEL_INFO, true);
        ShowFailure(kDeleteFailed, e.errorMessage());
        return;
    }
    if (check == 2) {
        TipAtRow(row, QStringLiteral("该颜色在单据中已经使用，不能被删除！"));
        return;
    }
    if (check == 3) {
        TipAtRow(row, QStringLiteral("该颜色在货品库存中已经使用，不能被删除！"));
        return;
    }
    // The question appears only for a check of 0; any other code left over here ends without a
    // box, because || stops at the first true part.
    if (check != 0 || SkinMsgBox(kCaption, QStringLiteral("您确认删除当前选中的颜色吗？"), MsgBox::IconQuestion,
                                 MsgBox::ButtonsOkCancel) != MsgBox::ResultOk)
        return;
    m_errText.clear();
    if (clothing.RemoveStyleColor(db, m_nColorID) != 0) {
        ShowFailure(kDeleteFailed);
        return;
    }
    m_nColorID = 0;
    AfterChange();
    // The panel may have been open for the colour just deleted, so it is closed and saving
    // disabled.
    m_btnSave->setEnabled(false);
    ShowPanel(false);
}

// ---- keys --------------------------------------------------------------------------

bool CStyleColorDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter saves from the name field and the save button; from the other two filtered
            // widgets, the search field and its button, it searches.
            if (watched == m_edName || watched == m_btnSave)
                SaveColor();
            else
                OnSearch();
            // The key ends here, so the focused widget does not handle it a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CStyleColorDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepting without acting keeps Esc and Enter from travelling on to the parent widget,
        // which might close or confirm something.
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
