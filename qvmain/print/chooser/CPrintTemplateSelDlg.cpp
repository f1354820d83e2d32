/*
 * Shows two lists of print kinds as icon grids stacked in one scrolled column and opens the
 * template designer for the kind that was clicked. Loading fills the lists, lends the grids
 * pointers to the records and runs the layout, which settles items per row, the bar and the scroll
 * range. Scrolling then just moves the two grids: wheel, bar and callers meet in ScrollTo, which
 * holds the position between 0 and the range. The records must outlive the grids' pointers, so the
 * grids are emptied before a list is replaced or destroyed.
 */
#include "CPrintTemplateSelDlg.h"

#include "CPrintFuncIconDlg.h"
#include "NoteTypeRecords.h"
#include "PrintChooserTexts.h"

#include <CAppInfo.h>
#include <CQVMainServices.h>
#include <CSkinScrollBar.h>
#include <SkinScrollTarget.h>
#include <CSysBLL.h>
#include <PrintTemplateRequest.h>

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The pointers are borrowed and in list order; they hold until the list is reassigned or
// destroyed.
std::vector<CAppInfo*> Pointers(const std::vector<std::unique_ptr<CAppInfo>>& records)
{
    std::vector<CAppInfo*> list;
    list.reserve(records.size());
    for (const auto& r : records)
        list.push_back(r.get());
    return list;
}

}  // namespace

CPrintTemplateSelDlg::CPrintTemplateSelDlg(CQVMainServices& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("CPrintTemplateSelDlg"));
    // Qt no longer clears the background with this set, so paintEvent has to fill the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_grid1 = new CPrintFuncIconDlg(main, this);
    m_grid2 = new CPrintFuncIconDlg(main, this);
    for (CPrintFuncIconDlg* grid : {m_grid1, m_grid2})
        connect(grid, &CPrintFuncIconDlg::IconClicked, this, &CPrintTemplateSelDlg::OpenTemplate, Qt::QueuedConnection);
    m_scrollBar = new CSkinScrollBar(Qt::Vertical, this);
    m_scrollBar->SetPage(kPage);
    m_scrollBar->hide();
    connect(m_scrollBar, &CSkinScrollBar::scrolled, this, &CPrintTemplateSelDlg::OnScrollBar);
    // Comes last because it fills both grids and its layout sets the scroll bar, so all three must
    // exist.
    LoadNoteTypes();
}

CPrintTemplateSelDlg::~CPrintTemplateSelDlg()
{
    // The grids hold pointers into the lists, which go before the children.
    m_grid1->SetIconList(CPrintFuncIconDlg::kNeverEdited, {});
    m_grid2->SetIconList(CPrintFuncIconDlg::kEdited, {});
}

void CPrintTemplateSelDlg::LoadNoteTypes()
{
    // Assigning the lists below deletes the old records, so the grids let go of their pointers
    // first.
    m_grid1->SetIconList(CPrintFuncIconDlg::kNeverEdited, {});
    m_grid2->SetIconList(CPrintFuncIconDlg::kEdited, {});
    m_list1 = LoadNoteTypeRecords(m_main.m_db, 0);
    m_list2 = LoadNoteTypeRecords(m_main.m_db, 1);
    m_grid1->SetIconList(CPrintFuncIconDlg::kNeverEdited, Pointers(m_list1));
    m_grid2->SetIconList(CPrintFuncIconDlg::kEdited, Pointers(m_list2));
    m_grid1->show();
    m_grid2->show();
    LayoutGrids();
}

void CPrintTemplateSelDlg::OpenTemplate(const QString& noteType, const QString& templateFile)
{
    // Copies: a reload below deletes the records the texts came from.
    const QString type = noteType;
    const QString file = templateFile;
    // Without sample rows there is nothing to fill the template with, and the click ends here.
    if (CSysBLL().CountPrintTestData(m_main.m_db, type) == 0)
        return;
    PrintTemplateRequest request;
    request.type = type;
    request.templateFile = file;
    // Only the caption takes the display name: 应收欠款 is captioned 客户与欠款打印模板编辑, while request.type
    // keeps 应收欠款.
    request.caption = PrintChooserTexts::DisplayName(type) + PrintChooserTexts::kCaptionSuffix;
    request.entries = 1;
    request.copies = 1;
    request.mode = PrintTemplateRequest::kModeEdit;
    request.sampleData = 1;
    m_main.RunPrintTemplate(request);
    // The request is read again after the call, as it carries back whether the template was
    // edited.
    if (request.noteEdited)
        LoadNoteTypes();
}

void CPrintTemplateSelDlg::LayoutGrids()
{
    const int count1 = int(m_list1.size());
    const int count2 = int(m_list2.size());
    // First pass at full width, to learn whether scrolling is needed at all.
    m_layout = ChooserLayout::Compute(width(), height(), count1, count2);
    // The bar takes its width from the grids only while there is
    // something to scroll; fewer items per row only make the range larger.
    const bool bar = m_layout.range > 0;
    if (bar)
        m_layout = ChooserLayout::Compute(width() - CSkinScrollBar::kArrow, height(), count1, count2);
    m_scrollBar->setVisible(bar);
    m_grid1->SetItemsPerRow(m_layout.itemsPerRow);
    m_grid2->SetItemsPerRow(m_layout.itemsPerRow);
    // A reload or a larger window can shorten the range below the old position. Compute never
    // gives a negative range, which clamp relies on.
    m_position = std::clamp(m_position, 0, m_layout.range);
    // The end of the bar's range includes a page less one: a layout range of 100 gives 0 to 124,
    // and 124 - 25 + 1 is 100 again.
    m_scrollBar->SetRange(0, m_layout.range + kPage - 1);
    m_scrollBar->SetPos(m_position);
    PlaceGrids();
}

void CPrintTemplateSelDlg::PlaceGrids()
{
    // isVisibleTo, not isVisible: during construction the chooser is not on screen yet, and
    // isVisible would be false even for a bar that is going to show.
    const int barWidth = m_scrollBar->isVisibleTo(this) ? CSkinScrollBar::kArrow : 0;
    const int gridWidth = std::max(0, width() - barWidth);
    m_grid1->setGeometry(0, -m_position, gridWidth, m_layout.grid1Height);
    // The second grid starts where the first ends, both shifted up by the position: with a first
    // grid of 200 and a position of 30 it begins at 170.
    m_grid2->setGeometry(0, m_layout.grid1Height - m_position, gridWidth, m_layout.grid2Height);
    m_scrollBar->setGeometry(width() - CSkinScrollBar::kArrow, 0, CSkinScrollBar::kArrow, height());
}

void CPrintTemplateSelDlg::ScrollTo(int position)
{
    const int clamped = std::clamp(position, 0, m_layout.range);
    if (clamped != m_position) {
        m_position = clamped;
        PlaceGrids();
    }
    // Set even when the position stays the same, so the bar agrees with the clamped value after a
    // request past either end.
    m_scrollBar->SetPos(m_position);
}

void CPrintTemplateSelDlg::ScrollBy(int pixels) { ScrollTo(m_position + pixels); }

// The sign alone counts: deltas of 120 and 240 both move by kWheelStep. Zero would count as down,
// so wheelEvent filters it out.
void CPrintTemplateSelDlg::Wheel(int delta) { ScrollBy(delta > 0 ? -kWheelStep : kWheelStep); }

void CPrintTemplateSelDlg::OnScrollBar(int action, int pos)
{
    // No target means the action asks for no move, and the position stays.
    if (const auto target = SkinScrollTarget(action, pos, m_position, kLine, kPage))
        ScrollTo(*target);
}

void CPrintTemplateSelDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutGrids();
}

void CPrintTemplateSelDlg::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        Wheel(delta);
    event->accept();
}

void CPrintTemplateSelDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc means nothing on the chooser and goes no further up.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CPrintTemplateSelDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}
