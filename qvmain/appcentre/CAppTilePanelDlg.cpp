/*
 * Fills a scrolling panel with one tile per application. LoadApps drops the old tiles, queries the
 * function list with the stored filter, skips rows the operator has no right to, and builds a
 * record and a tile for each row that is left, in step, so that listIndex is the index into both
 * lists. Scrolling counts in whole tiles: wheel, line and scroll bar requests end in ScrollTo,
 * which clamps the position and moves the tile widgets. Loading and resizing go through
 * LayoutTiles and so return to the top.
 */
#include "CAppTilePanelDlg.h"

#include "CAppInfo.h"
#include "CAppItemDlg.h"
#include "FuncRecordFromQuery.h"

#include <CQVMainServices.h>
#include <CSkinScrollBar.h>
#include <SkinScrollTarget.h>
#include <CSuperLog.h>
#include <CSysBLL.h>

#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

CAppTilePanelDlg::CAppTilePanelDlg(CQVMainServices& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    // The attribute tells Qt that no background is needed, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_scrollBar = new CSkinScrollBar(Qt::Vertical, this);
    m_scrollBar->SetPage(kPageHeight / kLineHeight);
    connect(m_scrollBar, &CSkinScrollBar::scrolled, this, &CAppTilePanelDlg::OnScrollBar);
    LoadApps();
}

// Left to QWidget, the child tiles would die after m_records and hold dangling record pointers
// meanwhile.
CAppTilePanelDlg::~CAppTilePanelDlg()
{
    // The tiles first, while the panel still forwards what they say.
    ClearTiles();
}

void CAppTilePanelDlg::ClearTiles()
{
    // The list is emptied before the deletes, so code reached from a dying tile finds no
    // half-deleted entries; the records go last because tiles point into them.
    const QList<CAppItemDlg*> tiles = std::exchange(m_tiles, {});
    qDeleteAll(tiles);
    m_records.clear();
}

void CAppTilePanelDlg::SetFilter(const QString& type, const QString& search)
{
    if (type == m_type && search == m_search)
        return;
    m_type = type;
    m_search = search;
    LoadApps();
}

void CAppTilePanelDlg::LoadApps()
{
    ClearTiles();
    ++m_loadCount;
    try {
        CppSQLite3Query q = CSysBLL().GetFuncList(m_main.m_db, m_type, m_search, true);
        for (; !q.eof(); q.nextRow()) {
            auto record = std::make_unique<CAppInfo>();
            FuncRecordFromQuery(record.get(), q);
            // Skipped rows take no index: with the second of three rows refused, the others get 0
            // and 1.
            if (!m_main.HasRight(record->ResCode))
                continue;
            record->listIndex = int(m_records.size());
            auto* tile = new CAppItemDlg(m_main, this);
            // The tile keeps a raw pointer. It stays valid when the unique_ptr moves into the
            // vector, since the record itself does not move.
            tile->SetRecord(record.get());
            tile->UpdateButtons();
            connect(tile, &CAppItemDlg::clicked, this, &CAppTilePanelDlg::OnTileClicked);
            connect(tile, &CAppItemDlg::filtersEnabled, this, &CAppTilePanelDlg::filtersEnabled);
            connect(tile, &CAppItemDlg::wantsPanelFocus, this, [this] { setFocus(); });
            m_records.push_back(std::move(record));
            m_tiles.append(tile);
        }
    } catch (const CppSQLite3Exception& e) {
        // A failure halfway keeps the tiles made so far, and they are still laid out.
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    LayoutTiles();
}

int CAppTilePanelDlg::OnTileClicked(int listIndex)
{
    if (listIndex < 0)
        return int(m_records.size());
    for (CAppItemDlg* tile : std::as_const(m_tiles))
        if (tile->Record() && tile->Record()->listIndex != listIndex)
            tile->ClearSelection();
    return int(m_records.size());
}

void CAppTilePanelDlg::LayoutTiles()
{
    m_position = 0;
    const int tilesHeight = int(m_tiles.size()) * kTileHeight;
    // The extra step lets a cut-off last tile come fully into view: 10 tiles (870) in a height of
    // 400 give 470 / 87 + 1 = 6.
    m_highest = std::max(0, (tilesHeight - height()) / kLineHeight + 1);
    if (m_tiles.isEmpty())
        m_highest = 0;
    PlaceTiles();
    UpdateScrollBar();
}

void CAppTilePanelDlg::PlaceTiles()
{
    const int right = width() - m_scrollBar->width();
    for (int i = 0; i < m_tiles.size(); ++i) {
        // Tiles above the position get a negative y: at position 2, tile 0 lies at -174 and tile 3
        // at 87.
        m_tiles[i]->setGeometry(1, (i - m_position) * kTileHeight, std::max(0, right - 1), kTileHeight);
        m_tiles[i]->show();
    }
    m_scrollBar->setGeometry(width() - m_scrollBar->width(), 0, m_scrollBar->width(), height());
    // Tiles are created after the bar and would otherwise be stacked over it.
    m_scrollBar->raise();
}

void CAppTilePanelDlg::UpdateScrollBar()
{
    m_scrollBar->SetRange(0, m_highest);
    m_scrollBar->SetPos(m_position);
}

void CAppTilePanelDlg::ScrollTo(int position)
{
    const int clamped = std::clamp(position, 0, m_highest);
    if (clamped != m_position) {
        m_position = clamped;
        PlaceTiles();
    }
    m_scrollBar->SetPos(m_position);
}

void CAppTilePanelDlg::ScrollLines(int lines) { ScrollTo(m_position + lines); }

// Only the sign counts: a delta of 120 or 240 moves one tile up.
void CAppTilePanelDlg::Wheel(int delta) { ScrollLines(delta <= 0 ? 1 : -1); }

void CAppTilePanelDlg::OnScrollBar(int action, int pos)
{
    // A line and a page are both one tile.
    if (const auto target = SkinScrollTarget(action, pos, m_position, 1, 1))
        ScrollTo(*target);
}

void CAppTilePanelDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutTiles();
}

void CAppTilePanelDlg::wheelEvent(QWheelEvent* event)
{
    Wheel(event->angleDelta().y());
    event->accept();
}

void CAppTilePanelDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}
