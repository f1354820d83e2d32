/*
 * Shows the application centre page and turns what the user picks or types into one filter for the
 * tile panel. A filter button clears the search text, becomes the current type and runs a search;
 * the search button and Enter in the edit search within the type already chosen. The main window
 * comes in from outside, by choosing a type or by reporting changed applications. While a tile
 * downloads a package, the panel's signal switches the filter buttons off together, and later on
 * again.
 */
#include "CAppCenterDlg.h"

#include "AppTypes.h"
#include "CAppTilePanelDlg.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <SkinDraw.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

const QString kOnPicture = QStringLiteral("\\Skin2\\app_btn_normal.bmp");
const QString kHoverPicture = QStringLiteral("\\Skin2\\app_btn_on.bmp");
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 24;

}  // namespace

CAppCenterDlg::CAppCenterDlg(CQVMainServices& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    // Qt does not erase the background under this attribute, so paintEvent has to fill the whole
    // page itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_searchFrame = SkinDraw::LoadBitmapFile(m_main.m_strAppFolder + QStringLiteral("Skin2/app_search.bmp"));
    m_titleBand = SkinDraw::LoadBitmapFile(m_main.m_strAppFolder + QStringLiteral("Skin2/childtitle.bmp"));
    m_label = new CSkinLabel(QStringLiteral("类  型:"), this);
    m_label->setGeometry(12, 12, 50, 20);
    const char* types[5] = {"", "1", "2", "3", AppTypes::kMyAppsFilter};
    for (int i = 0; i < 5; ++i) {
        const QString type = QLatin1String(types[i]);
        const AppTypes::Row* row = AppTypes::ByType(type);
        // The first button has a fixed caption; a type without a row in AppTypes takes the caption
        // of the user's own applications.
        const QString caption = i == 0   ? QStringLiteral("全部应用")
                                : row    ? QString::fromUtf8(row->filterCaption)
                                         : QString::fromUtf8(AppTypes::kMyAppsCaption);
        auto* button = new CSkinBtn(caption, this);
        button->setGeometry(64 + i * (kButtonWidth + 6), 10, kButtonWidth, kButtonHeight);
        // The type is captured by value because the loop's variable is gone by the time the button
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, type] { OnFilterButton(type); });
        m_filters[i] = {types[i], button};
    }
    m_edit = new CSkinEdit(this);
    m_edit->setFont(m_main.PageFont());
    m_edit->resize(150, 16);
    m_btnSearch = new CSkinBtn(this);
    m_btnSearch->SetToolTipText(QStringLiteral("查找应用"));
    m_btnSearch->setCursor(Qt::PointingHandCursor);
    connect(m_btnSearch, &QPushButton::clicked, this, &CAppCenterDlg::OnSearch);
    connect(m_edit, &QLineEdit::returnPressed, this, &CAppCenterDlg::OnSearch);
    m_panel = new CAppTilePanelDlg(m_main, this);
    connect(m_panel, &CAppTilePanelDlg::filtersEnabled, this, &CAppCenterDlg::SetFiltersEnabled);
}

CAppCenterDlg::~CAppCenterDlg()
{
    // The panel and its tiles go while the page still takes their signals.
    delete m_panel;
    m_panel = nullptr;
}

CSkinBtn* CAppCenterDlg::FilterButton(const QString& type) const
{
    // An unknown type gives null, which the reset and highlight helpers accept by doing nothing.
    for (const Filter& f : m_filters)
        if (type == QLatin1String(f.type))
            return f.button;
    return nullptr;
}

bool CAppCenterDlg::FiltersEnabled() const
{
    for (const Filter& f : m_filters)
        if (!f.button->isEnabled())
            return false;
    return true;
}

void CAppCenterDlg::SelectAppType(const QString& type)
{
    m_type = type;
    ResetTypeButtons();
    // The panel is filtered by type alone; the edit's text is not read and the search count does
    // not grow.
    if (m_panel)
        m_panel->SetFilter(m_type, QString());
    HighlightTypeButton(m_type);
}

void CAppCenterDlg::OnAppsChanged()
{
    // The exchange reads and clears the flag in one step, so a change flagged after it is kept for
    // the next call.
    if (!m_main.m_bAppDataChanged.exchange(false) || !m_panel)
        return;
    const int loads = m_panel->LoadCount();
    // Passing through the empty filter first makes a chosen type or search text count as a new
    // filter when OnSearch sets it again.
    m_panel->SetFilter(QString(), QString());
    OnSearch();
    // The saved icons change what the tiles show (停用/启用): a filter equal
    // to the loaded one (全部应用, nothing searched) reads them again too.
    if (m_panel->LoadCount() == loads)
        m_panel->LoadApps();
}

void CAppCenterDlg::SetFiltersEnabled(bool on)
{
    for (const Filter& f : m_filters)
        f.button->setEnabled(on);
}

void CAppCenterDlg::OnSearch()
{
    if (!m_panel)
        return;
    m_search = m_edit->text();
    // The call works on the copy in m_search, so the edit keeps the text as it was typed.
    CSysBLL::GetSafeString(m_search);
    ++m_searchCount;
    m_panel->SetFilter(m_type, m_search);
}

void CAppCenterDlg::OnFilterButton(const QString& type)
{
    // Clicking the current type again does nothing, except for the empty type: that button still
    // clears the search and runs it anew.
    if (!type.isEmpty() && m_type == type)
        return;
    // The edit is cleared and m_type set before OnSearch, which reads both.
    m_edit->clear();
    ResetTypeButton(m_type);
    HighlightTypeButton(type);
    m_type = type;
    OnSearch();
}

void CAppCenterDlg::ResetTypeButtons()
{
    for (const Filter& f : m_filters)
        ResetTypeButton(QLatin1String(f.type));
}

void CAppCenterDlg::ResetTypeButton(const QString& type)
{
    if (CSkinBtn* button = FilterButton(type)) {
        button->SetBitmaps(QString(), QString(), QString(), QString());
        button->update();
    }
}

void CAppCenterDlg::HighlightTypeButton(const QString& type)
{
    if (CSkinBtn* button = FilterButton(type)) {
        // The same picture serves the normal, pressed and disabled states, so the chosen filter
        // stays marked while a download disables the buttons.
        button->SetBitmaps(kOnPicture, kHoverPicture, kOnPicture, kOnPicture);
        button->update();
    }
}

void CAppCenterDlg::PlaceSearch()
{
    // The edit and its 22 pixel button end 40 pixels before the right edge: at width 800 the edit
    // starts at 800 - 40 - 150 - 22 = 588 and the button at 738.
    const int editLeft = width() - 40 - m_edit->width() - 22;
    m_edit->setGeometry(editLeft, 12, m_edit->width(), 16);
    m_btnSearch->setGeometry(editLeft + m_edit->width(), 9, 22, 21);
}

void CAppCenterDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceSearch();
    // A page lower than the title band gives the panel height 0 instead of a negative one.
    if (m_panel)
        m_panel->setGeometry(0, kTitleBand, width(), std::max(0, height() - kTitleBand));
}

void CAppCenterDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_titleBand.isNull())
        SkinDraw::DrawStretchH(p, m_titleBand, QRect(0, 0, width(), kTitleBand), SkinColor::kMagenta, 255, 4);
    if (!m_searchFrame.isNull()) {
        // The frame is derived from the edit and the button, so it follows them when PlaceSearch
        // moves them.
        const QRect frame(QPoint(m_edit->x() - 5, m_edit->y() - 3),
                          QPoint(m_btnSearch->geometry().right(), m_edit->y() - 3 + 21));
        SkinDraw::DrawStretchH(p, m_searchFrame, frame, SkinColor::kMagenta, 255, 30);
    }
}

void CAppCenterDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape never close the page.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CAppCenterDlg::wheelEvent(QWheelEvent* event)
{
    // The wheel gives the panel the focus, and accepting the event keeps it from going on to the
    // parent widget.
    if (m_panel)
        m_panel->setFocus();
    event->accept();
}
