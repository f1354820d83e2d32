/*
 * Shows one page of product prices as a painted table, with real widgets just for the labels, the
 * buttons and the row editor. A search resets the pager, and QueryPage fills m_rows with text
 * records that painting, hit testing and editing read. m_hoverIndex is the row that the modify
 * button and a double click act on. The editor exists only while a row is being edited; when it
 * reports a save, it is closed and that one record is read again. Hover starts once the short
 * timer after a search has fired.
 */
#include "CPriceSearchDlg.h"

#include "CLibProdEditDlg.h"
#include "PriceSearchNames.h"
#include "PriceSearchRow.h"
#include "ProductNames.h"

#include <CBalloonTip.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <IniFile.h>
#include <ShellNames.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>
#include <WaitCursor.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace PN = PriceSearchNames;
namespace Row = PriceSearchRow;

namespace {

constexpr COLORREF kHeaderBack = 0xF3F3F3;
// COLORREF holds red in its low byte, so this is red 0xB0, green 0xCE, blue 0xEB: a light blue.
constexpr COLORREF kHighlight = 0xEBCEB0;
constexpr COLORREF kStripe = 0xFFFDFA;
constexpr COLORREF kLine = 0xDCDCDC;
constexpr int kColumnGap = 5;

const QString kPageNormal = QStringLiteral("\\Skin2\\page_normal.bmp");
const QString kPageOn = QStringLiteral("\\Skin2\\page_on.bmp");

// A rectangle given by its edges, as the layout tables give them.
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

void SetupBalloon(CBalloonTip* tip)
{
    tip->SetDirection(CBalloonTip::BelowRight);
    tip->SetBorder(CBalloonTip::kBorder, 1);
    tip->SetColorBk(CBalloonTip::kBackTop, CBalloonTip::kBackMiddle, CBalloonTip::kBackBottom);
    tip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);
}

}  // namespace

CPriceSearchDlg::CPriceSearchDlg(CQVMainServices& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    // Without tracking, mouse moves arrive only while a button is held, and the hover row would
    // not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setFont(main.PageFont());
    m_title = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));

    m_summary = new CSkinLabel(this);
    // A reference to the pointer, so that the new label is stored in the array itself.
    for (CSkinLabel*& line : m_noResult)
        line = new CSkinLabel(this);
    m_info = new CSkinBtn(this);
    m_info->SetIcon(QStringLiteral("\\Skin2\\info.bmp"), QStringLiteral("\\Skin2\\info.bmp"), 0, 0, false);
    m_info->setFocusPolicy(Qt::NoFocus);
    m_rowButton = new CSkinBtn(PN::kModify, this);
    m_rowButton->SetBitmaps(QStringLiteral("\\Skin2\\dialog\\btn_l_normal.bmp"),
                            QStringLiteral("\\Skin2\\dialog\\btn_l_on.bmp"),
                            QStringLiteral("\\Skin2\\dialog\\btn_l_press.bmp"),
                            QStringLiteral("\\Skin2\\dialog\\btn_l_disable.bmp"));
    // Lets eventFilter turn Enter on the focused button into the action and swallow Esc.
    m_rowButton->installEventFilter(this);
    connect(m_rowButton, &QPushButton::clicked, this, &CPriceSearchDlg::OnModify);

    for (int slot = 0; slot < CPricePager::kButtons; ++slot) {
        auto* button = new CSkinBtn(this);
        if (slot == CPricePager::kPrev)
            button->SetBitmaps(QStringLiteral("\\Skin2\\prev_normal.bmp"), QStringLiteral("\\Skin2\\prev_on.bmp"),
                               QStringLiteral("\\Skin2\\prev_on.bmp"), QStringLiteral("\\Skin2\\prev_on.bmp"));
        else if (slot == CPricePager::kNext)
            button->SetBitmaps(QStringLiteral("\\Skin2\\next_normal.bmp"), QStringLiteral("\\Skin2\\next_on.bmp"),
                               QStringLiteral("\\Skin2\\next_on.bmp"), QStringLiteral("\\Skin2\\next_on.bmp"));
        button->installEventFilter(this);
        // The slot is captured by value, as the loop variable is gone by the time of the click.
        connect(button, &QPushButton::clicked, this, [this, slot] { OnPagerButton(slot); });
        m_pagerButtons[slot] = button;
    }
    // Must follow the loop: it sets the pictures of the numbered buttons and would meet missing
    // ones before it.
    HighlightPageButton(1);
    // Hides the labels and buttons until a search has something to show. The balloon tips are
    // created afterwards and are not touched.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->hide();

    m_tipA = new CBalloonTip(this);
    m_tipB = new CBalloonTip(this);
    SetupBalloon(m_tipA);
    SetupBalloon(m_tipB);
    connect(m_tipB, &CBalloonTip::LinkClicked, this, [this](const QString& msg, int) { OnTipLink(msg); });
    connect(m_tipA, &CBalloonTip::LinkClicked, this, [this](const QString& msg, int) { OnTipLink(msg); });

    m_hintTimer.setSingleShot(true);
    m_hintTimer.setInterval(100);
    connect(&m_hintTimer, &QTimer::timeout, this, &CPriceSearchDlg::OnHintTimer);
}

CPriceSearchDlg::~CPriceSearchDlg() { CloseEditor(); }

// Never below one, so the query gets a usable page size even for a very low window.
int CPriceSearchDlg::RowsForHeight(int height)
{
    return std::max(1, (height - 98) / kRowHeight);
}

// Twelve characters stay as they are; thirteen or more become the first ten and three dots, so the
// result is at most 13 long.
QString CPriceSearchDlg::DisplayKeyword(const QString& keyword)
{
    return keyword.size() > 12 ? keyword.left(10) + QStringLiteral("...") : keyword;
}

void CPriceSearchDlg::SearchPrice(const QString& keyword)
{
    SetKeyword(keyword);
    OnButtonSearch();
}

void CPriceSearchDlg::ClosePopups()
{
    CloseEditor();
    HideTips();
}

void CPriceSearchDlg::OnButtonSearch()
{
    if (m_keyword == PN::kCueText)
        m_keyword.clear();
    // Set before StartSearch, because LayoutControls places nothing but the summary label until a
    // search has been made.
    m_searchDone = true;
    StartSearch();
    Redraw();
}

void CPriceSearchDlg::Redraw()
{
    m_main.ClearQuickSearchList();
    update();
}

void CPriceSearchDlg::HideTips()
{
    m_tipA->HideTooltip();
    m_tipB->HideTooltip();
}

// Order matters: the pager goes back to page 1 and the page size is taken from the current height
// before the query uses both. The pager buttons are updated after it, since the query can change
// the page and the page count.
void CPriceSearchDlg::StartSearch()
{
    if (m_main.m_bSmallScreen)
        m_nameWidth = 180;
    m_pager.Reset();
    m_summary->show();
    m_rowButton->hide();
    m_rowsPerPage = RowsForHeight(height());
    QueryPage();
    if (!m_rows.isEmpty()) {
        m_summary->SetFontStyle(14, 0, false, false);
        for (CSkinLabel* line : m_noResult)
            line->hide();
        m_info->hide();
    } else {
        ShowNoResult(true);
    }
    UpdatePager();
    HighlightPageButton(1);
    LayoutControls();
    update();
    m_hintTimer.start();
}

void CPriceSearchDlg::QueryPage()
{
    // The wait cursor is tied to this object and lasts until the function is left, by an exception
    // as well.
    WaitCursor wait;
    m_rows.clear();
    try {
        CppSQLite3Query q = CProductsBLL().GetProductByPage(m_main.m_db, m_keyword, m_rowsPerPage, m_pager.total,
                                                            m_pager.currentPage, m_pager.pageCount, true, false);
        // The rows are copied into text records here, so nothing later depends on the open query.
        for (; !q.eof(); q.nextRow())
            m_rows.append(Row::Make(q, m_main));
    } catch (const CppSQLite3Exception& e) {
        // The search failed as a whole: say why and show it as no result,
        // rather than a half-filled page.
        m_rows.clear();
        m_pager.total = 0;
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        SkinMsgBox(ProductNames::kMsgCaption, e.errorMessage(), MsgBox::IconNotice, MsgBox::ButtonsOk);
    }
}

// The summary is hidden whatever the argument is, as it shares the page with these lines only in
// the case of results.
void CPriceSearchDlg::ShowNoResult(bool show)
{
    const QString shown = DisplayKeyword(m_keyword);
    m_noResult[0]->SetFontStyle(16, 0, false, false);
    m_noResult[0]->setText(PN::kNoResult1.arg(shown));
    m_noResult[1]->setText(PN::kNoResult2);
    m_noResult[2]->setText(PN::kNoResult3.arg(shown));
    m_summary->hide();
    for (CSkinLabel* line : m_noResult)
        line->setVisible(show);
    m_info->setVisible(show);
}

// Called after a search, a page change, a save and a resize. It picks between the two faces of the
// page, the no-result lines or the summary, from m_rows alone, so m_rows must be up to date first.
void CPriceSearchDlg::LayoutControls()
{
    const int w = width();
    m_summary->setGeometry(Edges(10, 5, 660, 30));
    if (m_searchDone && m_rows.isEmpty()) {
        m_noResult[0]->setGeometry(Edges(w / 2 - 125, 224, w / 2 + 625, 249));
        m_noResult[1]->setGeometry(Edges(w / 2 - 125, 254, w / 2 + 575, 279));
        m_noResult[2]->setGeometry(Edges(w / 2 - 125, 281, w / 2 + 615, 306));
        m_info->setGeometry(Edges(w / 2 - 210, 225, w / 2 - 130, 305));
    }
    if (!m_searchDone)
        return;
    if (m_rows.isEmpty()) {
        ShowNoResult(true);
    } else {
        for (CSkinLabel* line : m_noResult)
            line->hide();
        m_info->hide();
        QString text = PN::kSummary.arg(m_pager.total).arg(m_pager.currentPage).arg(m_pager.pageCount);
        // The keyword is put in front after the numbers were filled in; as part of the pattern, a
        // "%1" typed by the user would be taken for a placeholder.
        if (!m_keyword.isEmpty())
            text = QLatin1Char('"') + m_keyword + QStringLiteral("\" ") + text;
        m_summary->setText(text);
        m_summary->show();
    }
    UpdatePager();
}

// With no rows the pager marks no slot as shown, so this also hides the whole bar.
void CPriceSearchDlg::UpdatePager()
{
    const CPricePager::Layout layout = m_pager.Update(!m_rows.isEmpty(), width(), height());
    for (int slot = 0; slot < CPricePager::kButtons; ++slot) {
        CSkinBtn* button = m_pagerButtons[slot];
        if (!layout.shown[slot]) {
            button->hide();
            continue;
        }
        button->setText(layout.captions[slot]);
        button->setGeometry(layout.rects[slot]);
        button->show();
    }
}

// Also stores k in the pager, so that Marked() and the pictures agree. The two group buttons keep
// their own pictures.
void CPriceSearchDlg::HighlightPageButton(int k)
{
    m_pager.Mark(k);
    for (int slot = 1; slot <= 10; ++slot) {
        if (slot == k)
            m_pagerButtons[slot]->SetBitmaps(kPageOn, kPageOn, kPageOn, kPageOn);
        else
            m_pagerButtons[slot]->SetBitmaps(kPageNormal, kPageOn, kPageOn, kPageNormal);
    }
}

// The pager first works out the page and the button to mark, then the query fetches that page.
// Labels and pager come last because they show the counts the query wrote back.
void CPriceSearchDlg::OnPagerButton(int slot)
{
    m_pager.OnButton(slot);
    QueryPage();
    HighlightPageButton(m_pager.Marked());
    m_rowButton->hide();
    // Forgets the row under the pointer, so the next mouse move shows the modify button again even
    // on the same row of the new page.
    m_lastHit = -1;
    LayoutControls();
    update();
}

bool CPriceSearchDlg::ShowCodes() const { return m_main.m_bIsProdCode != 0; }

QRect CPriceSearchDlg::RowRect(int index) const
{
    return QRect(0, kTableTop + kRowHeight * index, width(), kRowHeight);
}

std::array<CPriceSearchDlg::Column, 7> CPriceSearchDlg::HeaderColumns() const
{
    const int c = ShowCodes() ? 108 : 0;
    std::array<Column, 7> cols{};
    cols[0] = {12, 108, Qt::AlignLeft};
    // The name column gives up what the code column takes, so the columns after it stay put. With
    // a name width of 250 it runs from 12 to 387 without codes and from 120 to 387 with them; the
    // stock column starts at 392 both times.
    cols[1] = {12 + c, m_nameWidth + 125 - c, Qt::AlignLeft};
    const int widths[] = {80, 25, 80, 80, 80};
    const Qt::Alignment aligns[] = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
    for (int i = 0; i < 5; ++i)
        cols[2 + i] = {cols[1 + i].x + cols[1 + i].width + kColumnGap, widths[i], aligns[i]};
    return cols;
}

// The cells have offsets of their own, separate from HeaderColumns, so a changed column width has
// to be entered in both.
std::array<CPriceSearchDlg::Column, 7> CPriceSearchDlg::RowColumns() const
{
    const bool codes = ShowCodes();
    const int c = codes ? 110 : 0;
    const int d = codes ? 100 : 0;
    std::array<Column, 7> cols{};
    cols[0] = {10, 100, Qt::AlignLeft};
    cols[1] = {10 + c, m_nameWidth + 125 - d, Qt::AlignLeft};
    const int widths[] = {80, 25, 80, 80, 80};
    const Qt::Alignment aligns[] = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
    for (int i = 0; i < 5; ++i)
        cols[2 + i] = {cols[1 + i].x + cols[1 + i].width + kColumnGap, widths[i], aligns[i]};
    return cols;
}

// Gives six texts, or seven with the code in front, in the order in which paintEvent walks the
// columns. An empty list means a slot without a usable record, which is painted blank.
QStringList CPriceSearchDlg::CellTexts(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    const QStringList f = Row::Fields(m_rows.at(index));
    if (f.size() < Row::kFieldCount)
        return {};
    // The price is masked for display only; the record in m_rows still holds the real one.
    const bool seesPrice = m_main.HasRight(PN::kRightInPrice);
    QStringList cells;
    if (ShowCodes())
        cells << f.at(Row::kCode);
    cells << f.at(Row::kName) << f.at(Row::kStock) << f.at(Row::kUnit)
          << (seesPrice ? f.at(Row::kInPrice) : PN::kHiddenPrice) << f.at(Row::kWholesale) << f.at(Row::kRetail);
    return cells;
}

void CPriceSearchDlg::paintEvent(QPaintEvent*)
{
    const int w = width();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setFont(m_main.PageFont());
    if (!m_title.isNull())
        SkinDraw::DrawStretchH(p, m_title, QRect(0, 0, w, m_title.height()), SkinColor::kMagenta, 255, 4);
    // Before a search, and when nothing was found, the title strip is all that is painted; the
    // labels do the rest.
    if (!m_searchDone || m_rows.isEmpty())
        return;

    const QFontMetrics fm(p.font());
    auto cell = [&](const Column& col, int top, int height, const QString& text) {
        const QRect r(col.x, top, col.width, height);
        p.drawText(r, int(col.align | Qt::AlignVCenter) | Qt::TextSingleLine,
                   fm.elidedText(text, Qt::ElideRight, col.width));
    };
    const QPen line(SkinColor::ToQColor(kLine), 1);

    // Header.
    p.fillRect(QRect(0, kHeaderTop, w, kHeaderHeight), SkinColor::ToQColor(kHeaderBack));
    p.setPen(Qt::black);
    const auto head = HeaderColumns();
    const QString titles[] = {QStringLiteral("货品代码"), QStringLiteral("品名规格"), QStringLiteral("库存"),
                              QString(), QStringLiteral("进货价"), QStringLiteral("批发价"), QStringLiteral("零售价")};
    for (int i = ShowCodes() ? 0 : 1; i < 7; ++i)
        cell(head[i], kHeaderTop, kHeaderHeight, titles[i]);
    p.setPen(line);
    p.drawLine(0, kTableTop, w, kTableTop);

    // Rows, every slot of the page, striped.
    const auto cols = RowColumns();
    const QColor textColour = palette().color(QPalette::Text);
    // Runs over the page size and not over the records, so a short last page keeps its stripes and
    // lines down to the end.
    for (int i = 0; i < m_rowsPerPage; ++i) {
        const QRect r = RowRect(i);
        // The highlight starts one pixel lower to spare the line at the top of the row, which was
        // drawn as the lower line of the row above.
        if (i == m_hoverIndex)
            p.fillRect(QRect(0, r.top() + 1, w, kRowHeight - 1), SkinColor::ToQColor(kHighlight));
        else if (i % 2 == 1)
            p.fillRect(r, SkinColor::ToQColor(kStripe));
        const QStringList cells = CellTexts(i);
        if (!cells.isEmpty()) {
            p.setPen(textColour);
            // Counts texts while col counts columns: without codes, column 1 takes text 0.
            int c = 0;
            for (int col = ShowCodes() ? 0 : 1; col < 7; ++col)
                cell(cols[col], r.top(), kRowHeight, cells.at(c++));
        }
        p.setPen(line);
        p.drawLine(0, r.bottom() + 1, w, r.bottom() + 1);
    }
}

// A new height changes how many rows make a page, so the page is queried again. That is skipped
// while the widget is hidden or has no rows.
void CPriceSearchDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_rowsPerPage = RowsForHeight(height());
    if (m_searchDone && !m_rows.isEmpty() && isVisible())
        QueryPage();
    LayoutControls();
    update();
}

// Changes state as well: a hit becomes m_hoverIndex, while a miss leaves the earlier one in place.
// The hit can be a blank slot below the last record, so callers compare it with m_rows.size().
int CPriceSearchDlg::HitTestRow(const QPoint& pos)
{
    for (int i = 0; i < m_rowsPerPage; ++i)
        if (RowRect(i).contains(pos)) {
            m_hoverIndex = i;
            return i;
        }
    return -1;
}

void CPriceSearchDlg::PlaceRowButton(int index)
{
    const int top = RowRect(index).top();
    m_rowButton->setText(PN::kModify);
    m_rowButton->SetToolTipText(PN::kModifyTip);
    m_rowButton->setGeometry(Edges(width() - 55, top, width() - 5, top + 25));
    m_rowButton->show();
    // Keeps the button above its sibling widgets.
    m_rowButton->raise();
}

void CPriceSearchDlg::InvalidateTable()
{
    update(Edges(0, kTableTop, width(), kTableTop + kRowHeight * m_rowsPerPage));
}

void CPriceSearchDlg::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // Hover waits for the timer started by the search and rests while the editor is open, so the
    // row being edited stays the current one.
    if (!m_hoverArmed || m_rows.isEmpty() || m_editor)
        return;
    const int hit = HitTestRow(event->position().toPoint());
    // Moves within one row end here, which avoids a repaint for every pixel.
    if (hit == m_lastHit)
        return;
    m_lastHit = hit;
    m_rowButton->hide();
    if (hit >= 0 && hit < m_rows.size())
        PlaceRowButton(hit);
    InvalidateTable();
}

void CPriceSearchDlg::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_searchDone)
        return;
    // A click on the page ends an edit in progress before the clicked row becomes the current one.
    CloseEditor();
    const int hit = HitTestRow(event->position().toPoint());
    if (hit >= 0 && hit < m_rows.size()) {
        PlaceRowButton(hit);
        InvalidateTable();
    }
}

// Qt delivers a press before the double click, so HitTestRow has already set the row that OnModify
// opens.
void CPriceSearchDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnModify();
}

void CPriceSearchDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc never closes the page, and Enter on the page itself does nothing.
    if (event->key() == Qt::Key_Escape || IsEnter(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Serves the row button and the pager buttons. Enter runs the action here and is then swallowed,
// so the button does not handle it too; Esc is dropped, and other keys pass through.
bool CPriceSearchDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape)
        return true;
    if (!IsEnter(key))
        return QWidget::eventFilter(watched, event);
    if (watched == m_rowButton) {
        OnModify();
        return true;
    }
    for (int slot = 0; slot < CPricePager::kButtons; ++slot)
        if (watched == m_pagerButtons[slot]) {
            OnPagerButton(slot);
            return true;
        }
    return true;
}

// Opens the editor over the row in m_hoverIndex. The checks run from cheap to costly: a valid row,
// the right to edit, a usable product number, and last LoadRow, which returns 0 when the product
// is gone.
void CPriceSearchDlg::OnModify()
{
    if (m_hoverIndex < 0 || m_hoverIndex >= m_rows.size())
        return;
    if (!m_main.HasRight(PN::kRightEdit)) {
        m_tipA->SetAutoPopDelay(CBalloonTip::kDefaultDelay);
        m_tipA->ShowHelpTooltip(QCursor::pos(), PN::kNoEditRight);
        return;
    }
    const QString record = m_rows.at(m_hoverIndex);
    if (Row::ProductId(record) < 1) {
        SkinMsgBox(PN::kPromptCaption, PN::kChooseProduct, MsgBox::IconNotice, MsgBox::ButtonsOk);
        return;
    }
    // An editor that is already open is loaded with the new row. The signals are connected only on
    // creation; connecting on each call would handle one save several times.
    if (!m_editor) {
        m_editor = new CLibProdEditDlg(m_main, this);
        m_editor->hide();
        connect(m_editor, &CLibProdEditDlg::Saved, this, &CPriceSearchDlg::OnEditorSaved);
        // A stopped product came back: it may belong on this page now.
        connect(m_editor, &CLibProdEditDlg::ProductEnabled, this, [this] { QueryPage(); });
    }
    if (!m_editor->LoadRow(record)) {
        m_tipA->SetAutoPopDelay(CBalloonTip::kDefaultDelay);
        m_tipA->ShowHelpTooltip(QCursor::pos(), PN::kRowGone);
        CloseEditor();
        return;
    }
    m_editor->setGeometry(0, RowRect(m_hoverIndex).top(), width(), CLibProdEditDlg::kHeight);
    m_editor->show();
    m_editor->raise();
    // isVisibleTo asks whether the code field is hidden within the editor, whatever the state of
    // the page. Focus is set after show(), as the strip closes once the focus lies outside it.
    QWidget* first = m_editor->CodeEdit()->isVisibleTo(m_editor) ? static_cast<QWidget*>(m_editor->CodeEdit())
                                                                 : static_cast<QWidget*>(m_editor->NameEdit());
    first->setFocus();
}

void CPriceSearchDlg::CloseEditor()
{
    if (!m_editor)
        return;
    CLibProdEditDlg* editor = m_editor;
    // Cleared before hide(), which can move the focus: a nested call then finds no editor and
    // returns.
    m_editor = nullptr;
    editor->hide();
    // The editor may be the one calling (its save ends here).
    editor->deleteLater();
}

// The signal also comes when nothing was saved, so the row is read back from the database and not
// taken from the editor's fields.
void CPriceSearchDlg::OnEditorSaved(int productId)
{
    CloseEditor();
    m_rowButton->hide();
    m_lastHit = -1;
    if (productId > 0) {
        RefreshRow(productId);
        LayoutControls();
        update();
    }
}

// Replaces the record in place, so the row keeps its position even if its new name would sort
// elsewhere. When the product is no longer found, the old record stays.
void CPriceSearchDlg::RefreshRow(int productId)
{
    CppSQLite3Query q = CProductsBLL().GetProductsByID(m_main.m_db, productId);
    if (q.eof())
        return;
    const QString record = Row::Make(q, m_main);
    for (QString& row : m_rows)
        if (Row::ProductId(row) == productId) {
            row = record;
            return;
        }
}

QString CPriceSearchDlg::HintIni() const { return m_main.m_strAppFolder + ShellNames::kMainIni; }

void CPriceSearchDlg::OnHintTimer()
{
    // Set before the checks below, because hover must work even when the hint is not shown.
    m_hoverArmed = true;
    // The default of 1 shows the hint as long as the key is absent; OnTipLink writes 0 to end
    // that.
    if (IniFile::readInt(HintIni(), PN::kHintSection, PN::kHintKey, 1) != 1 || m_rows.isEmpty() ||
        !m_main.HasRight(PN::kRightEdit))
        return;
    m_tipB->SetAutoPopDelay(CBalloonTip::kDefaultDelay);
    m_tipB->ShowHelpTooltip(mapToGlobal(QPoint(width() - 507, 60)), PN::kHintText);
}

// Both tips report their links here, so messages other than the hint's own link are ignored.
void CPriceSearchDlg::OnTipLink(const QString& msg)
{
    if (msg != PN::kHintLink)
        return;
    IniFile::writeString(HintIni(), PN::kHintSection, PN::kHintKey, QStringLiteral("0"));
    m_tipB->HideTooltip();
}
