/*
 * Offers the sizes the caller put in m_sizes as a tick list and removes the ticked ones from the
 * database. The caller fills m_strStyleName and m_sizes before the first show, because that show
 * builds the grid, and does so once. A tick is checked against the database as soon as it is set,
 * and a refused one is taken back with a balloon. OnDelete then works through the ticked rows in
 * one transaction and replaces m_sizes with the removed names; after a cancel m_sizes still holds
 * the offered list.
 */
#include "CDelSizeDlg.h"

#include "StyleSizeNames.h"
#include "StyleSizeSkin.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <C_Grid.h>
#include <CppSQLite3Exception.h>
#include <GridHelpers.h>
#include <GridNotify.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

#include <QKeyEvent>

namespace {
const QString kTicked = QStringLiteral("1");
const QString kUnticked = QStringLiteral("0");
}  // namespace

CDelSizeDlg::CDelSizeDlg(QWidget* parent, CQVMainServices* main)
    : CSkinDlg(parent), m_main(main ? main : g_pMainDlg)
{
    setFixedSize(kWidth, kHeight);
    m_lblPrompt = new CSkinLabel(QStringLiteral("请选择您要删除的尺码！"), this);
    m_lblPrompt->setObjectName(QStringLiteral("ctl_1587"));
    m_grid = new C_Grid(this);
    m_grid->setObjectName(QStringLiteral("ctl_1563"));
    m_btnDelete = MakeSkinButton(QStringLiteral("删除(&D)"), "ctl_2080", QStringLiteral("dialog"), QStringLiteral("btn_h"), this);
    m_btnCancel = MakeSkinButton(QStringLiteral("取消(&C)"), "ctl_1890", QStringLiteral("btn"), QStringLiteral("btn"), this);
    m_btnClose = MakeCloseButton("ctl_1503", this);
    if (m_main)
        m_lblPrompt->SetFont(m_main->PageFont());
    m_tip = new CBalloonTip(this);
    connect(m_btnDelete, &QPushButton::clicked, this, &CDelSizeDlg::OnDelete);
    connect(m_btnCancel, &QPushButton::clicked, this, &CDelSizeDlg::OnCancel);
    connect(m_btnClose, &QPushButton::clicked, this, &CDelSizeDlg::OnCancel);
    connect(m_grid, &C_Grid::TextChanged, this, &CDelSizeDlg::OnTickChanged);
}

CDelSizeDlg::~CDelSizeDlg() = default;

void CDelSizeDlg::showEvent(QShowEvent* event)
{
    // A dialog can be shown more than once; m_initDone keeps a later show from refilling the grid
    // and wiping the ticks.
    CSkinDlg::showEvent(event);
    if (!m_initDone)
        OnInitDialog();
}

void CDelSizeDlg::OnInitDialog()
{
    m_initDone = true;
    setWindowTitle(QStringLiteral("尺码－删除"));
    FillGrid();
}

void CDelSizeDlg::FillGrid()
{
    // Writing the cells would otherwise send change signals to OnTickChanged while the grid is
    // half built.
    const QSignalBlocker quiet(m_grid);
    InitGridStyle(m_grid, true);
    const int n = int(m_sizes.size());
    // At least four data rows are shown, blank ones filling up. With n = 3 there are 5 rows, one
    // of them blank; n = 4 fits exactly; n = 5 gives 6 rows, and the tick column turns narrow.
    const int rows = n > kMinRows - 1 ? n + 1 : kMinRows;
    m_grid->SetCols(3);
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(1);
    m_grid->SetRows(rows);
    m_grid->Cell(0, kColRow).SetText(QStringLiteral("行号"));
    m_grid->Cell(0, kColName).SetText(QStringLiteral("尺码名称"));
    m_grid->Cell(0, kColTick).SetText(QStringLiteral("选择"));
    m_grid->Column(kColRow).SetWidth(50);
    m_grid->Column(kColName).SetWidth(300);
    m_grid->Column(kColName).SetLocked(true);
    m_grid->Column(kColTick).SetWidth(rows > kMinRows ? kNarrowTickWidth : kTickWidth);
    m_grid->Column(kColTick).SetCellType(CGridArg::kKindCheckBox);
    for (int row = 1; row < rows; ++row) {
        m_grid->Cell(row, kColRow).SetText(QString::number(row));
        m_grid->Cell(row, kColName).SetText(row <= n ? m_sizes[size_t(row - 1)] : QString());
        m_grid->Cell(row, kColTick).SetText(kUnticked);
    }
    m_grid->Refresh();
}

int CDelSizeDlg::SizeRelID(const QString& size) const
{
    QString error;
    QString style = m_strStyleName;
    CSysBLL::GetSafeString(style);
    CClothingBLL clothing;
    CppSQLite3Query q = clothing.QueryStyleTypeSizeRelListByStyleTypeName(m_main->m_db, style, 1, error);
    for (; !q.eof(); q.nextRow()) {
        // Of the rows the query returns, the first whose style and size names both match exactly,
        // case included, gives the ID.
        if (q.getStringField(QStringLiteral("StyleName")) == style &&
            q.getStringField(QStringLiteral("SizeName")) == size)
            return q.getIntField(QStringLiteral("ID"));
    }
    return 0;
}

void CDelSizeDlg::OnTickChanged(int row, int col)
{
    // Only a cell that now reads ticked goes on, so an untick, including one written further down,
    // ends here.
    if (row <= 0 || col != kColTick || !m_main || GridCellText(m_grid, row, col) != kTicked)
        return;
    const QString name = GridCellText(m_grid, row, kColName);
    // The blank filler rows have no size, so their tick is taken back without a message.
    if (name.isEmpty()) {
        m_grid->Cell(row, kColTick).SetText(kUnticked);
        return;
    }
    int check = 0;
    try {
        // A result of 0 lets the tick stand; anything else, including the -1 set after an
        // exception, leads to the untick below.
        check = CClothingBLL().StyleTypeSizeRelRemoveCheck(m_main->m_db, SizeRelID(name));
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(StyleSizeNames::kSizeCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
        check = -1;
    }
    if (check == 0)
        return;
    const C_GridCell cell = m_grid->Cell(row, kColTick);
    m_tip->ShowHelpTooltip(m_grid->mapToGlobal(QPoint(cell.Left() + 10, cell.Top() + 10)),
                           QStringLiteral("尺码已经发生业务或者尺码对应的库存不为0，不能删除！"));
    cell.SetText(kUnticked);
}

void CDelSizeDlg::OnDelete()
{
    if (!m_main)
        return;
    CppSQLite3DB& db = m_main->m_db;
    CClothingBLL clothing;
    // Collected apart from m_sizes, so that a rollback leaves the offered list as it was and the
    // dialog open for another try.
    std::vector<QString> deleted;
    ScopedTransaction tx(db);
    try {
        for (int row = 1; row < m_grid->GetRows(); ++row) {
            if (GridCellText(m_grid, row, kColTick) != kTicked)
                continue;
            const QString name = GridCellText(m_grid, row, kColName);
            // ID 0 stands for a row without a name or a size with no live relation; both are
            // passed over without ending the run.
            const int id = name.isEmpty() ? 0 : SizeRelID(name);
            // A size that is no longer there was not deleted here.
            if (id > 0 && clothing.RemoveStyleTypeSizeRel(db, id) >= 0)
                deleted.push_back(name);
        }
        tx.commit();
    } catch (const CppSQLite3Exception& e) {
        tx.rollback();
        SkinMsgBox(StyleSizeNames::kSizeCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    // Only after the commit does m_sizes change from offered to deleted. If three sizes were
    // ticked and one was already gone, it holds two names; if none was removed, the dialog ends as
    // rejected.
    m_sizes = std::move(deleted);
    FreeSkin();
    if (m_sizes.empty())
        reject();
    else
        accept();
}

void CDelSizeDlg::OnCancel()
{
    FreeSkin();
    reject();
}

void CDelSizeDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter acts on the focused button and does nothing when the focus is elsewhere, such as
        // in the grid.
        if (focusWidget() == m_btnDelete)
            OnDelete();
        else if (focusWidget() == m_btnCancel || focusWidget() == m_btnClose)
            OnCancel();
        return;
    // Dropped here, so Escape does not cancel the dialog.
    case Qt::Key_Escape:
        return;
    default:
        CSkinDlg::keyPressEvent(event);
    }
}

void CDelSizeDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_lblPrompt->setGeometry(FromLTRB(10, 40, w, 65));
    // The 45 pixels left at the bottom are for the button row: at height 320 the grid runs from 70
    // to 275.
    m_grid->setGeometry(FromLTRB(0, 70, w, h - 45));
    PlaceDialogButtons(this, m_btnClose, m_btnDelete, m_btnCancel);
}
