/*
 * Builds the widgets that ledger pages share, lays out the top row and looks buttons up by
 * identifier. CreateLedgerControls has to run before the rest, because the other methods use the
 * stored pointers without a null check. Those methods are const since they change the widgets, not
 * the pointers.
 */
#include "LedgerControls.h"

#include "CPeriodRow.h"
#include "DebtPageParts.h"

#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <SkinDraw.h>

#include <algorithm>
#include <initializer_list>

namespace P = DebtPageParts;

void LedgerControls::CreateLedgerControls(QWidget* page, CQVMainServices& main, const QString& title,
                                          const QString& prevText, const QString& nextText)
{
    m_childTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    m_title = P::MakeTitle(page, title);
    m_prev = P::MakeButton(page, prevText, P::Skin::Plain);
    m_next = P::MakeButton(page, nextText, P::Skin::Plain);
    m_period = new CPeriodRow(page, main);
    m_stat = P::MakeButton(page, QStringLiteral("统计(&S)"), P::Skin::Statistics);
    m_back = P::MakeButton(page, QStringLiteral("返回(&R)"), P::Skin::Plain);
    m_export = P::MakeButton(page, QStringLiteral("导出(&E)"), P::Skin::Plain);
    m_print = P::MakeButton(page, QStringLiteral("打印(&P)"), P::Skin::PrintLeft);
    m_preview = P::MakeButton(page, QStringLiteral("预览"), P::Skin::PrintRight);
    m_grid = new CSpreadGrid(page);
    P::MakeScrollBar(page, m_barUp, m_bar, m_barDown);
    m_print->setEnabled(false);
    m_preview->setEnabled(false);
}

CSkinBtn* LedgerControls::LedgerButton(int id, const Ids& ids) const
{
    // The table is rebuilt on each call, since identifiers differ from page to page. If two
    // identifiers are equal, the earlier entry wins.
    const std::pair<int, CSkinBtn*> buttons[] = {
        {ids.title, m_title},   {ids.prev, m_prev},     {ids.next, m_next},
        {ids.rangeButton, m_period->ListButton()},      {ids.stat, m_stat},
        {ids.back, m_back},     {ids.exportButton, m_export},
        {ids.print, m_print},   {ids.preview, m_preview}};
    for (const auto& [known, button] : buttons)
        if (known == id)
            return button;
    return nullptr;
}

void LedgerControls::WatchKeys(QObject* filter, bool wordEdit) const
{
    if (wordEdit)
        m_period->WordEdit()->installEventFilter(filter);
    for (QWidget* w : std::initializer_list<QWidget*>{m_prev, m_next, m_period->ListButton(), m_stat, m_back,
                                                      m_export, m_print, m_preview})
        w->installEventFilter(filter);
}

void LedgerControls::PlaceTopRow(int width, int stepWidth) const
{
    m_stat->setGeometry(width - 70, 5, 60, 24);
    const int l = m_period->Place(width - 70, 5, 24);
    // With l = 500 and steps 72 wide the pitch is 82: next starts at 418, previous at 336, and the
    // title reaches its limit of 305.
    const int pitch = stepWidth + 10;
    m_next->setGeometry(l - pitch, 5, stepWidth, 25);
    m_prev->setGeometry(l - 2 * pitch, 5, stepWidth, 25);
    // On a narrow page the title gives way to the steps beside it.
    m_title->setGeometry(15, 5, std::clamp(m_prev->x() - 5 - 15, 0, 305), 24);
}

void LedgerControls::ShowPrinting(bool shown) const
{
    // Only visibility changes here; a disabled print button stays disabled when shown again.
    for (QWidget* c : std::initializer_list<QWidget*>{m_print, m_preview, m_export})
        c->setVisible(shown);
}

// isHidden reads the button's own state, so a hidden page does not by itself make this false, as
// isVisible would.
bool LedgerControls::ScrollBarIsShown() const { return !m_barUp->isHidden(); }
