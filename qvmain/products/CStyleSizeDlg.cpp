/*
 * Maintains clothing sizes per style on one page: a tree of styles on the left, a grid with the
 * sizes of the chosen style on the right, and an entry area that opens above them. Choosing a tree
 * item sets m_strStyleName, which the size list, the entry area and the style menu all read.
 * m_nEditID steers OnSave: above 0 it updates that size row, otherwise it inserts a new one.
 * Changes go through CClothingBLL, after which the tree or the list is read again from the
 * database. Opening or closing the entry area moves the grid, so it goes through Relayout.
 */
#include "CStyleSizeDlg.h"

#include "CStyleNameDlg.h"
#include "StyleSizeNames.h"
#include "StyleSizeSkin.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CNameListDlg.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSkinMenu.h>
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

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace StyleSizeNames;

namespace {

// COLORREF keeps red in its lowest byte, so the hex digits read blue, green, red: 0x68 is 104,
// 0x49 is 73 and 0x2B is 43.
constexpr COLORREF kTitleText = 0x68492B;    // RGB(43, 73, 104)
constexpr int kTipDelay = 3000;

// GetSafeString changes its argument in place; taking the text by value gives it a copy to work
// on, so a temporary such as text() can be passed.
QString Safe(QString text)
{
    CSysBLL::GetSafeString(text);
    return text;
}

QString SkinPath(const QString& rest)
{
    return ProgramFolder::path() + QStringLiteral("\\Skin2\\") + rest;
}

CSkinBtn* PushButton(const QString& text, const char* name, QWidget* parent)
{
    return MakeSkinButton(text, name, QStringLiteral("btn"), QStringLiteral("btn"), parent);
}

CSkinBtn* StripButton(const QString& picture, const char* name, QWidget* parent)
{
    auto* button = new CSkinBtn(parent);
    button->setObjectName(QString::fromLatin1(name));
    const QString path = SkinPath(QStringLiteral("verbar\\") + picture);
    // The same picture serves all four button states, so the strip looks the same whether or not
    // it is hovered or pressed.
    button->SetBitmaps(path, path, path, path);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The words of a removal: the tips for "used on a bill" (check 2) and "has
// stock" (3), and the question asked when the check passed (0).
struct RemovalWords {
    QString used;
    QString stocked;
    QString caption;
    QString question;
};

// True when the check passed and the operator said OK; a refusal is shown
// through tip, another result ends silently.
bool ConfirmRemoval(int check, const RemovalWords& words, const std::function<void(const QString&)>& tip)
{
    if (check == 2 || check == 3) {
        tip(check == 2 ? words.used : words.stocked);
        return false;
    }
    // The question is asked only when the check returned 0, because && stops before SkinMsgBox for
    // other values.
    return check == 0 &&
           SkinMsgBox(words.caption, words.question, MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) == MsgBox::ResultOk;
}

void LogFailure(const QString& what, const CppSQLite3Exception& e)
{
    CSuperLog::WriteLog(FailureLine(what, e.errorMessage()), LOG_LEVEL_INFO, true);
}

}  // namespace

CStyleSizeDlg::CStyleSizeDlg(CQVMainServices& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    setAutoFillBackground(false);
    m_background = SkinDraw::LoadBitmapFile(SkinPath(QStringLiteral("elseoprate.bmp")));

    m_btnTitle = new CSkinBtn(QStringLiteral("款码资料"), this);
    m_btnTitle->setObjectName(QStringLiteral("ctl_2401"));
    m_btnTitle->SetOwnerDraw(true);
    m_btnTitle->SetFontStyle(800, false);
    m_btnTitle->SetTextColors(kTitleText, kTitleText);
    m_btnTitle->SetAlignLeft(true);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_btnNewSize = PushButton(QStringLiteral("新增码号(&N)"), "ctl_2411", this);
    m_btnShowAll = PushButton(QStringLiteral("显示全部(&S)"), "ctl_2442", this);
    m_lblSize = new CSkinLabel(QStringLiteral("码号(必填)："), this);
    m_edSize = new CSkinEdit(this);
    m_edSize->setObjectName(QStringLiteral("ctl_2406"));
    m_edSize->SetMaxChars(30);
    m_lblStyle = new CSkinLabel(QStringLiteral("款型(必填)："), this);
    m_edStyle = new CSkinEdit(this);
    m_edStyle->setObjectName(QStringLiteral("ctl_2408"));
    m_edStyle->SetMaxChars(30);
    m_btnPick = new CSkinBtn(this);
    m_btnPick->setObjectName(QStringLiteral("ctl_1995"));
    m_btnPick->SetBitmaps(SkinPath(QStringLiteral("droparrow_normal.bmp")), SkinPath(QStringLiteral("droparrow_on.bmp")),
                          SkinPath(QStringLiteral("droparrow_press.bmp")),
                          SkinPath(QStringLiteral("droparrow_disable.bmp")));
    m_btnPick->setFocusPolicy(Qt::NoFocus);
    m_btnSave = PushButton(QStringLiteral("保存(&O)"), "ctl_2080", this);
    m_btnCancel = PushButton(QStringLiteral("取消(&C)"), "ctl_1890", this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("ctl_2400"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_btnNewStyle = PushButton(QStringLiteral("新增款型"), "ctl_2409", this);
    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_2410"));
    m_btnBarUp = StripButton(QStringLiteral("verbar_up.bmp"), "ctl_2189", this);
    m_btnBar = StripButton(QStringLiteral("verbar.bmp"), "ctl_2190", this);
    m_btnBarDown = StripButton(QStringLiteral("verbar_down.bmp"), "ctl_2191", this);

    const QFont& font = m_main.PageFont();
    m_tree->setFont(font);
    m_edSize->setFont(font);
    m_edStyle->setFont(font);

    // Grid: 7 data columns, the three buttons under one "操作" header.
    m_list.Setup(m_grid, m_nRowsFit, QStringLiteral("码号名称"), QStringLiteral("StyleSearchCode"));

    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(2000);

    connect(m_btnNewSize, &QPushButton::clicked, this, &CStyleSizeDlg::OnNewSize);
    connect(m_btnSave, &QPushButton::clicked, this, &CStyleSizeDlg::OnSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &CStyleSizeDlg::OnCancelEdit);
    connect(m_btnNewStyle, &QPushButton::clicked, this, &CStyleSizeDlg::OnNewStyleType);
    connect(m_btnPick, &QPushButton::clicked, this, &CStyleSizeDlg::OnPickStyle);
    connect(m_btnShowAll, &QPushButton::clicked, this, &CStyleSizeDlg::OnShowAll);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CStyleSizeDlg::OnTreeSelChanged);
    // A scroll area reports the context-menu position in viewport coordinates, so the viewport,
    // not the tree, has to map it to the screen.
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnTreeRightClick(m_tree->viewport()->mapToGlobal(pos)); });
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CStyleSizeDlg::OnGridButton);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CStyleSizeDlg::OnGridDblClick);
    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { Highlight(); });
    // The filter sees Enter in the two fields and on the save button, and the loss of focus on the
    // tree, before those widgets do.
    for (QWidget* w : {static_cast<QWidget*>(m_edSize), static_cast<QWidget*>(m_edStyle),
                       static_cast<QWidget*>(m_btnSave), static_cast<QWidget*>(m_tree)})
        w->installEventFilter(this);

    // FillTree may select a style and so run on into FillSizeList and ShowStrip. The grid, m_list
    // and the strip buttons therefore have to exist by now.
    FillTree();
    m_tree->scrollToItem(m_root, QAbstractItemView::PositionAtTop);
    m_tree->setFocus();
    m_btnSave->setEnabled(false);
    Relayout();
}

CStyleSizeDlg::~CStyleSizeDlg() = default;

// ---- layout and paint ----------------------------------------------------------

void CStyleSizeDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A minimized window has no useful size, so the last layout is kept until it is restored.
    if (!isMinimized())
        Relayout();
}

void CStyleSizeDlg::Relayout()
{
    // Right and bottom are exclusive edges here: 15, 5, 118, 30 gives a widget 103 wide and 25
    // high.
    auto place = [](QWidget* w, int l, int t, int r, int b) { w->setGeometry(l, t, r - l, b - t); };
    place(m_btnTitle, 15, 5, 118, 30);
    place(m_btnNewSize, 15, 44, 95, 69);
    place(m_btnShowAll, 110, 44, 190, 69);
    int lastBottom = 69;
    const std::initializer_list<QWidget*> entry = {m_lblSize, m_edSize, m_lblStyle, m_edStyle,
                                                   m_btnPick, m_btnSave, m_btnCancel};
    if (m_bEditArea) {
        place(m_lblSize, 15, 89, 95, 114);
        place(m_edSize, 95, 89, 395, 114);
        place(m_lblStyle, 475, 89, 555, 114);
        place(m_edStyle, 555, 89, 705, 114);
        place(m_btnPick, 705, 89, 723, 114);
        place(m_btnSave, 670, 124, 730, 149);
        place(m_btnCancel, 740, 124, 800, 149);
        lastBottom = 149;
    }
    for (QWidget* w : entry)
        w->setVisible(m_bEditArea);
    m_btnTitle->show();

    // The grid starts at 79 with the entry area closed (69 + 10) and at 159 with it open (149 +
    // 10), so opening it costs the grid 80 pixels of height.
    m_nGridTop = lastBottom + 10;
    // At a height of 600 with the entry area closed, 600 - 79 - 83 leaves 438 pixels to divide
    // into whole rows. The lower bound of 1 keeps a row in a very small window.
    m_nRowsFit = std::max(1, (height() - m_nGridTop - 83) / kRowHeight);
    // The row count only grows here, because the grid may already hold more sizes than fit;
    // FillSizeList sets it anew from the data.
    if (SSGetMaxRows(m_grid) < m_nRowsFit)
        SSSetMaxRows(m_grid, m_nRowsFit);
    const int gridBottom = m_nGridTop + m_nRowsFit * kRowHeight + kHeaderHeight;
    // The left edge is fixed at 200, so the right edge is held at 201 or more to keep the width
    // positive.
    place(m_grid, 200, m_nGridTop, std::max(201, width()), gridBottom);

    const int stripLeft = width() - 15;
    place(m_btnBarUp, stripLeft, m_nGridTop + 1, width(), m_nGridTop + 19);
    // The bar fills the space between the two arrow buttons, which take 18 pixels each at the top
    // and bottom of the strip.
    place(m_btnBar, stripLeft, m_nGridTop + 19, width(), gridBottom - 18);
    place(m_btnBarDown, stripLeft, gridBottom - 18, width(), gridBottom);
    ShowStrip();

    m_list.FitColumns();
    m_grid->show();
    place(m_btnNewStyle, 0, gridBottom - 25, 200, gridBottom);
    place(m_tree, 0, m_nGridTop, 200, gridBottom - 26);
    SSSetActiveCell(m_grid, 1, 1);
    update();
}

void CStyleSizeDlg::ShowStrip()
{
    // The strip stands in for a scroll bar while every row is in view.
    const bool strip = m_nRowsFit >= SSGetMaxRows(m_grid);
    for (CSkinBtn* b : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        b->setVisible(strip);
        // The grid reaches to the right edge of the page and so lies under the strip; raising the
        // buttons keeps them visible on top of it.
        b->raise();
    }
}

void CStyleSizeDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_background.isNull())
        SkinDraw::DrawStretchV(p, m_background, QRect(0, 35, width(), 255 - 35), 0, 255, 4);
    p.setPen(QColor(178, 178, 178));
    // The line ends one pixel short of the strip, whose left edge is at width() - 15.
    p.drawLine(0, m_nGridTop - 1, width() - 16, m_nGridTop - 1);
}

// ---- tree and list ------------------------------------------------------------------

void CStyleSizeDlg::FillTree()
{
    QTreeWidgetItem* chosen = nullptr;
    {
        // clear() and setCurrentItem() would emit currentItemChanged and query sizes while the
        // tree is half built. The signals stay blocked for this scope, and OnTreeSelChanged is
        // called once by hand afterwards.
        const QSignalBlocker quiet(m_tree);
        m_tree->clear();
        m_root = new QTreeWidgetItem(m_tree, QStringList{kAllStyles});
        m_errText.clear();
        m_styleList.clear();
        try {
            CppSQLite3Query q = CClothingBLL().QueryStyleTypeList(m_main.m_db, QString(), m_bShowAll ? 1 : 0, m_errText);
            for (; !q.eof(); q.nextRow()) {
                const QString name = q.getStringField(QStringLiteral("STName"));
                m_styleList.append(CIdNameData(q.getIntField(QStringLiteral("ID")), name));
                auto* item = new QTreeWidgetItem(m_root, QStringList{name});
                // The very first style ever read is preselected. On later fills only the style
                // named in m_strStyleName is selected again, and a match also overrides the
                // first-row choice.
                if (m_bFirstFill) {
                    chosen = item;
                    m_bFirstFill = false;
                }
                if (name == m_strStyleName)
                    chosen = item;
            }
        } catch (const CppSQLite3Exception& e) {
            SkinMsgBox(kStyleCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
        }
        m_root->setExpanded(true);
        // With no match this is a null item and the tree has no current item. m_strStyleName and
        // the size list then stay as they were, so callers that need a fresh list call
        // FillSizeList themselves.
        m_tree->setCurrentItem(chosen);
    }
    if (chosen)
        OnTreeSelChanged();
}

void CStyleSizeDlg::OnTreeSelChanged()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // The current item can be null, for instance after a clear; the style chosen before then stays
    // in force.
    if (!item)
        return;
    item->setExpanded(true);
    m_strStyleName = item->text(0);
    m_edStyle->SetText(m_strStyleName);
    // An open edit belongs to a size of the style being left, so it is closed. With m_nEditID at 0
    // the entry area stays open and simply takes over the newly chosen style.
    if (m_nEditID > 0) {
        m_btnSave->setEnabled(false);
        SetEditArea(false);
    }
    FillSizeList();
}

void CStyleSizeDlg::FillSizeList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list.Clear();
    m_errText.clear();
    CClothingBLL clothing;
    CppSQLite3Query q =
        clothing.QueryStyleTypeSizeRelListByStyleTypeName(m_main.m_db, m_strStyleName, m_bShowAll ? 1 : 0, m_errText);
    // A failed query comes back as a null query with its reason in m_errText; a style without
    // sizes gives a valid query that is at its end at once.
    if (q.isNull()) {
        // The wait cursor is removed before the message box, which would otherwise show it while
        // waiting for an answer.
        QApplication::restoreOverrideCursor();
        SkinMsgBox(kStyleCaption, m_errText, MsgBox::IconWarning, MsgBox::ButtonsOk);
        m_errText.clear();
        return;
    }
    int row = 0;
    for (; !q.eof(); q.nextRow()) {
        // Grid rows count from 1, so row is raised before use and afterwards holds the number of
        // sizes listed.
        m_list.SetRow(++row, q.getStringField(QStringLiteral("SizeName")), QString(),
                      q.getStringField(QStringLiteral("ID")), q.getIntField(QStringLiteral("IsDisable")));
    }
    // The grid keeps at least a full page of rows. With 12 rows fitting, 5 sizes give 12 rows and
    // 20 sizes give 20, and in the second case ShowStrip hides the strip.
    if (row > 0)
        SSSetMaxRows(m_grid, std::max(m_nRowsFit, row));
    ShowStrip();
    QApplication::restoreOverrideCursor();
    m_nHighlightRow = 1;
    Highlight();
}

void CStyleSizeDlg::Highlight()
{
    // m_list gets the row that was marked before and returns the one marked now, which is kept for
    // the next call.
    m_nHighlightRow = m_list.Highlight(m_nHighlightRow);
}

void CStyleSizeDlg::OnShowAll()
{
    m_bShowAll = !m_bShowAll;
    m_btnShowAll->setText(m_bShowAll ? QStringLiteral("隐藏停用(&S)") : QStringLiteral("显示全部(&S)"));
    FillTree();
    // Needed even though FillTree can refresh the list: with the root chosen no style matches, so
    // FillTree selects nothing and the sizes would still follow the old setting.
    FillSizeList();
}

// ---- entry area --------------------------------------------------------------------

void CStyleSizeDlg::SetEditArea(bool open)
{
    m_bEditArea = open;
    Relayout();
}

void CStyleSizeDlg::OnNewSize()
{
    // 0 makes OnSave insert instead of updating the size that was edited last.
    m_nEditID = 0;
    m_edSize->setFocus();
    // EditSize disables the style field and its picker, so both have to be enabled again for a new
    // size.
    m_edStyle->setEnabled(true);
    m_btnPick->setEnabled(true);
    m_edSize->clear();
    // The root entry stands for all styles and is not a style a size can belong to, so the field
    // starts empty; OnSave refuses that name as well.
    m_edStyle->SetText(m_strStyleName == kAllStyles ? QString() : m_strStyleName);
    if (!m_bEditArea) {
        m_btnSave->setEnabled(true);
        SetEditArea(true);
    }
    m_edSize->setFocus();
}

void CStyleSizeDlg::EditSize(int row)
{
    // Taken from the row's ID cell, this is the key SaveEdit updates, so the row must hold a
    // stored size. Both callers test the cell for being empty first.
    m_nEditID = SSGetText(m_grid, kColID, row).toInt();
    m_strSizeName = GetGridCellText(m_grid, kColName, row);
    SetEditArea(true);
    // The style of an existing size is not changed here.
    m_edStyle->setEnabled(false);
    m_btnPick->setEnabled(false);
    m_edSize->SetText(m_strSizeName);
    m_edStyle->SetText(m_strStyleName);
    m_btnSave->setEnabled(true);
}

void CStyleSizeDlg::OnCancelEdit()
{
    m_btnSave->setEnabled(false);
    SetEditArea(false);
}

void CStyleSizeDlg::OnGridDblClick(int col, int row)
{
    if (row <= 0)
        return;
    // Rows without an ID are the blank ones that fill up the page; a double click there starts a
    // new size instead of an edit.
    if (!GetGridCellText(m_grid, kColID, row).isEmpty())
        EditSize(row);
    else {
        OnNewSize();
        m_btnSave->setEnabled(true);
    }
    if (col >= 0) {
        m_edSize->setFocus();
        // The repaint is queued so that it runs after the double click has been handled.
        QTimer::singleShot(1, this, qOverload<>(&QWidget::update));
    }
}

void CStyleSizeDlg::RefuseAt(QWidget* field, const QString& text)
{
    // Focus first: the tree hides the tip when it loses the focus.
    field->setFocus();
    m_tip->SetAutoPopDelay(2000);
    // The tip points 20 pixels into the field and 10 above its lower edge; for a field 25 high
    // that is the point (20, 15).
    m_tip->ShowHelpTooltip(field->mapToGlobal(QPoint(20, field->height() - 10)), text);
}

bool CStyleSizeDlg::OnSave()
{
    // Both names are cleaned before the tests, so the tests see what would be stored.
    // m_strStyleName now holds the typed style, which is also the one FillSizeList lists after a
    // successful save.
    m_strSizeName = Safe(m_edSize->text());
    m_strStyleName = Safe(m_edStyle->text());
    if (m_strSizeName.isEmpty()) {
        RefuseAt(m_edSize, QStringLiteral("码号不能为空！"));
        return false;
    }
    if (m_strStyleName.isEmpty()) {
        RefuseAt(m_edStyle, QStringLiteral("款型不能为空！"));
        return false;
    }
    if (m_strStyleName == kAllStyles) {
        RefuseAt(m_edStyle, QStringLiteral("款型不能为全部款型！"));
        return false;
    }
    const bool saved = m_nEditID > 0 ? SaveEdit() : SaveNew();
    m_edSize->setFocus();
    if (saved)
        FillSizeList();
    else
        m_edSize->selectAll();
    return saved;
}

bool CStyleSizeDlg::SaveEdit()
{
    CppSQLite3DB& db = m_main.m_db;
    CClothingBLL clothing;
    ScopedTransaction tx(db);
    try {
        // The old name has to be read before the update replaces it, since the two calls further
        // down use it to find the records that still carry it.
        const QString oldName = clothing.QueryStyleTypeSizeRelSizeNameByID(db, m_nEditID);
        const int result = clothing.UpdateStyleTypeSizeRel(db, m_nEditID, 0, m_strStyleName, QString(), m_strSizeName,
                                                           QString(), m_errText);
        // UpdateStyleTypeSizeRel reports success as 1 and a taken combination as 2. A result of 0
        // counts as a failure here, unlike in SaveNew.
        if (result == 2) {
            tx.rollback();
            RefuseAt(m_edSize, QStringLiteral("码号和款型组合已经存在，请重新输入！"));
            m_edSize->selectAll();
            return false;
        }
        if (result != 1) {
            // The size row kept its name: its SKUs and bill lines keep theirs.
            tx.rollback();
            SkinMsgBox(kStyleCaption, m_errText, MsgBox::IconWarning, MsgBox::ButtonsOk);
            m_errText.clear();
            return false;
        }
        // The new size name is carried into the style data and the SKU and bill lines within the
        // same transaction, so an exception in either call also undoes the renamed size row.
        clothing.UpdateStyleDataSize(db, m_strStyleName, m_strSizeName, oldName);
        clothing.UpdateClthSKUBillItemsByTypeSize(db, m_strStyleName, m_strSizeName, oldName);
        tx.commit();
    } catch (const CppSQLite3Exception& e) {
        tx.rollback();
        m_errText = FailureLine(QStringLiteral("修改款型码号资料执行失败!"), e.errorMessage());
        CSuperLog::WriteLog(m_errText, LOG_LEVEL_INFO, true);
        return false;
    }
    m_btnSave->setEnabled(false);
    SetEditArea(false);
    return true;
}

bool CStyleSizeDlg::SaveNew()
{
    // With 0 here, the FillTree call below can select the new style without OnTreeSelChanged
    // closing the entry area.
    m_nEditID = 0;
    CppSQLite3DB& db = m_main.m_db;
    CClothingBLL clothing;
    int result = -1;
    bool newStyle = false;
    ScopedTransaction tx(db);
    try {
        CppSQLite3Query found = clothing.getStyleTypeByTypeName(db, m_strStyleName);
        // A style name that is typed but not yet known is created together with its first size.
        newStyle = found.isNull() || found.eof();
        // Ends the lookup's statement before the inserts and the commit run on the same
        // connection.
        found.finalize();
        if (newStyle)
            clothing.AddStyleType(db, m_strStyleName, 0, m_errText);
        m_errText.clear();
        result = clothing.AddStyleTypeSizeRel(db, 0, m_strStyleName, QString(), m_strSizeName, QString(), m_errText);
        // A rollback also removes a style added just above, so a refused size does not leave a new
        // style without sizes behind.
        if (result == 0 || result == 1)
            tx.commit();
        else
            tx.rollback();
    } catch (const CppSQLite3Exception& e) {
        tx.rollback();
        SkinMsgBox(kStyleCaption, e.errorMessage(), MsgBox::IconInfo, MsgBox::ButtonsOk);
        return false;
    }
    if (result == 2) {
        RefuseAt(m_edSize, QStringLiteral("码号和款型组合已经存在，请重新输入！"));
        m_edSize->selectAll();
        return false;
    }
    if (result != 0 && result != 1)
        return false;
    // Only a new style changes the tree. FillTree finds it through m_strStyleName and makes it the
    // current item.
    if (newStyle)
        FillTree();
    // The entry area stays open and keeps the style, so the next size of the same style can be
    // typed straight away.
    m_edSize->clear();
    return true;
}

// ---- button cells -------------------------------------------------------------------

void CStyleSizeDlg::TipAtRow(int row, const QString& text)
{
    QRect cell;
    SSGetCellRect(m_grid, kColName, row, &cell);
    m_tip->SetAutoPopDelay(kTipDelay);
    // QRect::right() is left + width - 1, so adding 1 gives the real edge and the tip sits 10
    // pixels inside it: a cell from 0 with width 100 gives 90.
    m_tip->ShowHelpTooltip(m_grid->mapToGlobal(QPoint(cell.right() + 1 - 10, cell.top())), text);
}

void CStyleSizeDlg::OnGridButton(int col, int row)
{
    if (col <= 0 || row <= 0) {
        m_nEditID = -1;
        return;
    }
    m_strSizeName = GetGridCellText(m_grid, kColName, row);
    const QString id = GetGridCellText(m_grid, kColID, row);
    m_nIsDisable = SSGetText(m_grid, kColIsDisable, row).toInt();
    // A blank filler row has no ID and therefore nothing to stop, delete or edit.
    if (id.isEmpty()) {
        m_nEditID = -1;
        return;
    }
    m_nEditID = id.toInt();
    switch (col) {
    case kColStop:
        OnStopStartSize(row, m_nEditID, m_nIsDisable);
        break;
    case kColDelete:
        OnDeleteSize(row, m_nEditID);
        break;
    case kColEdit:
        EditSize(row);
        break;
    default:
        m_nEditID = -1;
        return;
    }
    // Set last because EditSize runs Relayout, which moves the active cell to 1, 1; this brings it
    // back to the clicked row.
    SSSetActiveCell(m_grid, 0, row);
}

void CStyleSizeDlg::OnStopStartSize(int row, int id, int isDisable)
{
    m_errText.clear();
    // The call is given the state to change to, the opposite of the current one: 1 (stopped)
    // becomes 0, and anything else becomes 1.
    const int result = CClothingBLL().StopOrStartStyleTypeSizeRelByID(m_main.m_db, isDisable == 1 ? 0 : 1, id);
    if (result == 0) {
        FillSizeList();
        m_nEditID = 0;
    } else if (result == 3) {
        TipAtRow(row, QStringLiteral("此码号对应货品的数量不全为0，不能停用！"));
    } else {
        SkinMsgBox(kCodeCaption, m_errText, MsgBox::IconInfo, MsgBox::ButtonsOk);
        m_errText.clear();
    }
}

void CStyleSizeDlg::OnDeleteSize(int row, int id)
{
    CppSQLite3DB& db = m_main.m_db;
    CClothingBLL clothing;
    int check = 0;
    try {
        check = clothing.StyleTypeSizeRelRemoveCheck(db, id);
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(kSizeCaption, e.errorMessage(), MsgBox::IconInfo, MsgBox::ButtonsOk);
        return;
    }
    const RemovalWords words{QStringLiteral("该款型码号已经使用，不能被删除！"),
                             QStringLiteral("该款型码号库存不为零，不能被删除！"), kSizeCaption,
                             QStringLiteral("您确认删除当前选中的码号吗？")};
    // The question is answered before the transaction opens, so the database is not held in one
    // while the box waits.
    if (!ConfirmRemoval(check, words, [this, row](const QString& text) { TipAtRow(row, text); }))
        return;
    m_errText.clear();
    ScopedTransaction tx(db);
    int result = -1;
    try {
        result = clothing.RemoveStyleTypeSizeRel(db, id);
        tx.commit();
    } catch (const CppSQLite3Exception& e) {
        tx.rollback();
        LogFailure(QStringLiteral("删除当前选中的码号执行失败!"), e);
        return;
    }
    if (result == 0) {
        m_grid->setFocus();
        FillSizeList();
        // The entry area may still show the size just deleted, so the edit is ended and the area
        // closed.
        m_nEditID = 0;
        m_btnSave->setEnabled(false);
        SetEditArea(false);
    }
}

// ---- style-type menu ----------------------------------------------------------------

int CStyleSizeDlg::StyleIsDisable()
{
    CppSQLite3Query q = CClothingBLL().getStyleTypeByTypeName(m_main.m_db, m_strStyleName);
    // A style that is not found counts as in use, so the menu offers to stop it.
    if (q.isNull() || q.eof())
        return 0;
    return q.getIntField(QStringLiteral("IsDisable"));
}

bool CStyleSizeDlg::BuildStyleMenu(CSkinMenu& menu)
{
    // The root entry and an empty name are not styles, so no menu is offered for them.
    if (m_strStyleName == kAllStyles || m_strStyleName.isEmpty())
        return false;
    // OnStopStartStyle depends on this value. OnGridButton stores the state of a size row in the
    // same field, so it has to be read afresh for the style each time the menu is built.
    m_nIsDisable = StyleIsDisable();
    if (m_main.HasRight(QStringLiteral("1006")))
        menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdRename, QStringLiteral("修改款型"));
    if (m_main.HasRight(QStringLiteral("1007")))
        menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdStopStart,
                        m_nIsDisable == 1 ? QStringLiteral("启用款型") : QStringLiteral("停用款型"), 0);
    if (m_main.HasRight(QStringLiteral("1008")))
        menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdDelete, QStringLiteral("删除款型"), 1);
    return true;
}

void CStyleSizeDlg::OnTreeRightClick(const QPoint& screenPos)
{
    // Kept for TipAtMenuPoint, so that a refused command is explained where the menu was opened.
    m_menuPoint = screenPos;
    m_tree->setFocus();
    if (QTreeWidgetItem* hit = m_tree->itemAt(m_tree->viewport()->mapFromGlobal(screenPos)))
        m_tree->setCurrentItem(hit);
    CSkinMenu menu(this);
    if (!BuildStyleMenu(menu) || menu.actions().isEmpty())
        return;
    if (const int id = menu.TrackPopupMenu(m_menuPoint))
        OnStyleCommand(id);
}

void CStyleSizeDlg::OnStyleCommand(int id)
{
    switch (id) {
    case kCmdRename:
        OnRenameStyle();
        break;
    case kCmdStopStart:
        OnStopStartStyle();
        break;
    case kCmdDelete:
        OnDeleteStyle();
        break;
    default:
        break;
    }
}

void CStyleSizeDlg::TipAtMenuPoint(const QString& text)
{
    m_tip->SetAutoPopDelay(kTipDelay);
    m_tip->ShowHelpTooltip(m_menuPoint, text);
}

void CStyleSizeDlg::OnRenameStyle()
{
    int id = 0;
    for (const CIdNameData& style : m_styleList)
        if (style.m_strName == m_strStyleName)
            id = style.m_nID;
    if (id <= 0)
        return;
    CStyleNameDlg dlg(this, &m_main);
    dlg.m_nID = id;
    dlg.m_strOldName = m_strStyleName;
    dlg.m_strName = m_strStyleName;
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_strStyleName.clear();
    m_edStyle->clear();
    FillTree();
}

void CStyleSizeDlg::OnStopStartStyle()
{
    const int newState = m_nIsDisable == 1 ? 0 : 1;
    const QString style = m_strStyleName;
    CppSQLite3DB& db = m_main.m_db;
    CClothingBLL clothing;
    m_errText.clear();
    {
        ScopedTransaction tx(db);
        try {
            if (clothing.StopOrStartStyleTypeByTypeName(db, newState, style) == 3) {
                tx.rollback();
                TipAtMenuPoint(QStringLiteral("此款型对应货品的数量不全为0，不能停用！"));
                return;
            }
            clothing.StopOrStartStyleTypeSizeRelByTypeName(db, newState, style);
            tx.commit();
        } catch (const CppSQLite3Exception& e) {
            tx.rollback();
            SkinMsgBox(kStyleCaption, e.errorMessage(), MsgBox::IconInfo, MsgBox::ButtonsOk);
            m_errText.clear();
            return;
        }
    }
    FillTree();
    m_strStyleName = style;
    FillSizeList();
}

void CStyleSizeDlg::OnDeleteStyle()
{
    CppSQLite3DB& db = m_main.m_db;
    CClothingBLL clothing;
    const int check = clothing.StyleTypeSizeRelRemoveCheckBySN(db, m_strStyleName);
    const RemovalWords words{QStringLiteral("此款型已经在单据中使用，不允许被删除！"),
                             QStringLiteral("此款型已经在货品库存中使用，不能删除！"), kStyleCaption,
                             QStringLiteral("您确认删除当前选中的款型吗？")};
    if (!ConfirmRemoval(check, words, [this](const QString& text) { TipAtMenuPoint(text); }))
        return;
    m_errText.clear();
    {
        ScopedTransaction tx(db);
        try {
            clothing.RemoveStyleTypeByName(db, m_strStyleName);
            clothing.RemoveStyleTypeSizeRelByStyleName(db, m_strStyleName);
            tx.commit();
        } catch (const CppSQLite3Exception& e) {
            tx.rollback();
            SkinMsgBox(kStyleCaption, e.errorMessage(), MsgBox::IconInfo, MsgBox::ButtonsOk);
            m_errText.clear();
            return;
        }
    }
    FillTree();
    FillSizeList();
    m_strStyleName.clear();
    m_edStyle->clear();
    m_btnSave->setEnabled(false);
    SetEditArea(false);
}

void CStyleSizeDlg::OnNewStyleType()
{
    CStyleNameDlg dlg(this, &m_main);
    dlg.m_nID = 0;
    if (dlg.exec() == QDialog::Accepted)
        FillTree();
}

void CStyleSizeDlg::OnPickStyle()
{
    if (!m_pickList) {
        m_pickList = new CNameListDlg(this, &m_main);
        connect(m_pickList, &CNameListDlg::NameChosen, this, [this](QWidget*) {
            if (m_pickList)
                m_pickList->HidePopup();
        });
    }
    m_pickList->SetItems(m_styleList, 0);
    m_pickList->ShowBelow(m_edStyle);
}

// ---- keys --------------------------------------------------------------------------

bool CStyleSizeDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched != m_tree) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnSave();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == m_tree && m_tip->IsShown())
        m_tip->HideTooltip();
    return QWidget::eventFilter(watched, event);
}

void CStyleSizeDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
