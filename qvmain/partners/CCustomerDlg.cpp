// The partner list page: controls, layout, painting and the page's keys.
#include "CCustomerDlg.h"
#include <SysSettings.h>

#include "DebtPageParts.h"
#include "PartnerPageSide.h"

#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CNumEdit.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <ExportUi.h>
#include <GridHelpers.h>
#include <PrintTemplateRequest.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QKeyEvent>
#include <QPainter>

namespace P = DebtPageParts;

namespace {
// The strip painted along the bottom edge. The report icon and link start 47 pixels above that
// edge, 8 below the top of the strip, so a change here has to be matched in LayoutControls.
constexpr int kBottomBand = 55;
// Lower limits for the visible rows: a low window keeps at least this many, even if the grid then
// reaches past the space computed for it. The limit is smaller while the entry form takes part of
// the height.
constexpr int kMinRowsPlain = 13;
constexpr int kMinRowsWithForm = 4;
}  // namespace

// A null side gives the customers page. Setting, captions and rights are taken from m_side, so the
// same code serves the other side.
CCustomerDlg::CCustomerDlg(CQVMainServices& main, const PartnerPageSide* side, QWidget* parent)
    : QWidget(parent),
      m_pMainDlg(&main),
      m_side(side ? *side : PartnerPageSide::Customers()),
      m_exportUi(&StandardExportUi()),
      m_strPrompt(m_side.prompt)
{
    // Qt does not erase the background of such a widget, so paintEvent has to cover the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_childTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    m_elseOperate = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\elseoprate.bmp"));
    try {
        // A stored value below 1 shows all partners, 1 or more hides those with zero debt. It is
        // read before CreateControls because the caption of the toggle button depends on it. After
        // a database error the member keeps its initial value.
        m_bShowAll = SysSettings::ReadInt(main.m_db, *m_side.hideZero) < 1;
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
    }
    CreateControls();
    m_form = std::make_unique<PartnerForm>(this, m_side, main.PageFont(), main.m_nMoneyDecimals);
    connect(m_form->save, &QPushButton::clicked, this, &CCustomerDlg::OnButtonSave);
    connect(m_form->cancel, &QPushButton::clicked, this, &CCustomerDlg::OnButtonCancel);
    connect(m_form->curAmount, &QLineEdit::textChanged, this, &CCustomerDlg::OnCurAmountChange);
    // The form's fields get the page's key handling too: Enter in one of them saves, Escape is
    // swallowed.
    for (QWidget* w : m_form->Edits())
        w->installEventFilter(this);
    m_form->save->installEventFilter(this);
    m_form->cancel->installEventFilter(this);
    SetupGrid();
    m_tooltip = new CBalloonTip(this);
    m_tooltip->SetAutoPopDelay(3000);
    resize(900, 560);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is called
    // directly to place everything before the first search.
    LayoutControls(m_bFormOpen);
    OnButtonSearch();
}

CCustomerDlg::~CCustomerDlg() { DestroyPicker(); }

void CCustomerDlg::CreateControls()
{
    const QFont& font = m_pMainDlg->PageFont();
    m_title = P::MakeTitle(this, m_side.title);
    m_searchLabel = new CSkinLabel(m_side.searchLabel, this);
    m_searchLabel->SetAlignRight(true);
    m_search = new CSkinEdit(this);
    m_search->setFont(font);
    m_search->SetPromptText(m_strPrompt);
    m_dropArrow = P::MakeButton(this, QString(), P::Skin::DropArrow);
    m_find = P::MakeButton(this, QStringLiteral("查找(&F)"), P::Skin::Statistics);
    m_new = P::MakeButton(this, m_side.newButton, P::Skin::Plain);
    m_import = P::MakeButton(this, QStringLiteral("导入(&I)"), P::Skin::Plain);
    m_export = P::MakeButton(this, QStringLiteral("导出(&E)"), P::Skin::Plain);
    m_print = P::MakeButton(this, QStringLiteral("打印(&P)"), P::Skin::PrintLeft);
    m_preview = P::MakeButton(this, QStringLiteral("预览"), P::Skin::PrintRight);
    // The caption names what a click will do, not the present state: while all are shown it offers
    // to hide the zero debts.
    m_hideZero = P::MakeButton(this, m_bShowAll ? QStringLiteral("隐藏零欠款(&S)") : QStringLiteral("显示全部(&S)"),
                               P::Skin::Plain);
    m_total = new CSkinLabel(this);
    m_total->SetFont(font);
    m_total->SetAlignRight(true);
    m_total->hide();
    m_grid = new CSpreadGrid(this);
    P::MakeScrollBar(this, m_barUp, m_bar, m_barDown);
    m_reportIcon = P::MakeButton(this, QString(), P::Skin::Plain);
    m_reportIcon->SetBitmaps(m_side.reportIcon, m_side.reportIcon, m_side.reportIcon, m_side.reportIcon);
    m_reportLink = new CSkinBtn(m_side.reportName, this);
    m_reportLink->setFocusPolicy(Qt::StrongFocus);
    m_reportLink->SetAlignLeft(true);
    m_reportLink->SetTextColors(ListRowLook::kText, SkinColor::Rgb(0, 0, 250));

    connect(m_find, &QPushButton::clicked, this, &CCustomerDlg::OnButtonSearch);
    connect(m_new, &QPushButton::clicked, this, &CCustomerDlg::OnButtonNew);
    connect(m_import, &QPushButton::clicked, this, &CCustomerDlg::OnButtonImport);
    connect(m_export, &QPushButton::clicked, this, &CCustomerDlg::ExportList);
    connect(m_print, &QPushButton::clicked, this, [this] { PrintList(PrintTemplateRequest::kModePrint); });
    connect(m_preview, &QPushButton::clicked, this, [this] { PrintList(PrintTemplateRequest::kModePreview); });
    connect(m_hideZero, &QPushButton::clicked, this, &CCustomerDlg::OnButtonHideZero);
    connect(m_reportIcon, &QPushButton::clicked, this, &CCustomerDlg::OnButtonReport);
    connect(m_reportLink, &QPushButton::clicked, this, &CCustomerDlg::OnButtonReport);
    // The arrow opens the list with an empty search, while typing passes on the text so far.
    // textEdited is sent for the operator's input only, so text set by the program does not open
    // the list.
    connect(m_dropArrow, &QPushButton::clicked, this, [this] { OpenPicker(QString()); });
    connect(m_search, &QLineEdit::textEdited, this, &CCustomerDlg::OpenPicker);
    // Controls in this list get Enter and Escape through eventFilter; a new button left out of it
    // would miss OnEnter.
    for (QWidget* w : std::initializer_list<QWidget*>{m_search, m_dropArrow, m_find, m_new, m_import, m_export,
                                                      m_print, m_preview, m_hideZero, m_reportIcon, m_reportLink})
        w->installEventFilter(this);
}

// Returns null for an unknown id, so a caller has to check the result unless it passes one of the
// ids listed here.
CSkinBtn* CCustomerDlg::Button(int id) const
{
    switch (id) {
    case kIdTitle: return m_title;
    case kIdFind: return m_find;
    case kIdDropArrow: return m_dropArrow;
    case kIdNew: return m_new;
    case kIdImport: return m_import;
    case kIdExport: return m_export;
    case kIdPrint: return m_print;
    case kIdPreview: return m_preview;
    case kIdHideZero: return m_hideZero;
    case kIdReportIcon: return m_reportIcon;
    case kIdReportLink: return m_reportLink;
    case kIdBarUp: return m_barUp;
    case kIdBar: return m_bar;
    case kIdBarDown: return m_barDown;
    default: return nullptr;
    }
}

void CCustomerDlg::ShowDbError(const QString& text)
{
    SkinMsgBox(m_side.boxTitle, text, MsgBox::IconWarning, MsgBox::ButtonsOk);
}

// isHidden tells whether the button itself was hidden; isVisible would also be false while the
// page is not on screen.
bool CCustomerDlg::ScrollBarShown() const { return !m_barUp->isHidden(); }

// ---- Layout -------------------------------------------------------------------

void CCustomerDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        LayoutControls(m_bFormOpen);
}

void CCustomerDlg::LayoutControls(bool showForm)
{
    const int W = width();
    const int H = height();
    if (W <= 0 || H <= 0)
        return;
    // Set before the grid is laid out, because LayoutGrid picks its minimum row count by it;
    // paintEvent reads it later for the form's background.
    m_bFormVisible = showForm;
    LayoutToolbar();
    LayoutGrid(showForm ? kGridTopWithForm : kGridTopPlain);
    // Runs on each layout, so a resize also puts the active cell back to row 1, column 1.
    SSSetActiveCell(m_grid, 1, 1);
    m_form->Place();
    m_form->SetVisible(showForm);
    const bool report = m_pMainDlg->HasRight(m_side.rightReport);
    m_reportIcon->setGeometry(10, H - 47, 35, 35);
    m_reportLink->setGeometry(55, H - 47, 80, 35);
    m_reportIcon->setVisible(report);
    m_reportLink->setVisible(report);
    // Repaints from below the toolbar to the end of the grid, where the form's background appears
    // or goes when the form is switched.
    update(0, kToolBottom, W, m_grid->geometry().bottom() - kToolBottom + 1);
    // LayoutToolbar only sets positions; which of the buttons that need a right are seen is
    // decided here.
    ApplyRights();
}

void CCustomerDlg::LayoutToolbar()
{
    const int W = width();
    const CQVMainServices& main = *m_pMainDlg;
    const bool fixed = m_side.fixedToolbar;
    // The suppliers page sits its search row five pixels further left.
    const int shift = fixed ? 5 : 0;
    m_title->setGeometry(15, 5, (fixed ? 147 : 119) - 15, 25);
    // Both pages end this button 10 pixels from the right edge. At a width of 900 it runs from 830
    // for 60 pixels, or from 825 for 65 with the shift.
    m_find->setGeometry(W - 70 - shift, 5, 60 + shift, 24);
    m_dropArrow->setGeometry(W - 98 - shift, 5, 18, 24);
    m_search->setGeometry(W - 278 - shift, 5, 180, 24);
    m_searchLabel->setGeometry(W - 318 - shift - (fixed ? 10 : 0), 5, 40 + (fixed ? 10 : 0), 24);

    // Each button 10 pixels after the previous one; one the operator has no
    // right to gets no width (the customers page) or keeps its place empty
    // (the suppliers page).
    const int h = kToolBottom - kToolTop;
    // The right edge of the last placed button. Without the import right the customers page has
    // New at 10 to 90, Import at 90 with no width and Export at 100 to 160. The suppliers page has
    // New at 10 to 100, leaves 110 to 170 empty and puts Export at 180 to 240.
    int right = 0;
    auto place = [&](QWidget* w, int gap, int widthPx, bool present) {
        if (present || fixed) {
            w->setGeometry(right + gap, kToolTop, widthPx, h);
            right += gap + widthPx;
        } else {
            w->setGeometry(right, kToolTop, 0, h);
        }
    };
    const bool print = main.HasRight(m_side.rightPrint);
    place(m_new, 10, fixed ? 90 : 80, main.HasRight(m_side.rightNew));
    place(m_import, 10, 60, main.HasRight(m_side.rightImport));
    place(m_export, 10, 60, main.HasRight(m_side.rightExport));
    place(m_print, 10, 60, print);
    // No gap before this one: print and preview join into one double button and depend on the same
    // right.
    place(m_preview, 0, 40, print);
    place(m_hideZero, 10, 85, true);
    // The total takes what is left of the row up to 10 pixels from the edge; the lower limit of 0
    // avoids a negative width in a narrow window.
    m_total->setGeometry(right, kToolTop, qMax(0, W - 10 - right), h);
}

void CCustomerDlg::LayoutGrid(int top)
{
    const int W = width();
    const int H = height();
    const int rowCount = SSGetMaxRows(m_grid);
    // Counts the whole rows that fit above the bottom strip, less one.
    int rows = (H - 57 - top - kHeaderHeight) / kRowHeight - 1;
    rows = qMax(rows, m_bFormVisible ? kMinRowsWithForm : kMinRowsPlain);
    // Gives the withheld row back in a tall window with more rows than fit: 16 becomes 17 if the
    // list has 40 rows, while 15 stays 15.
    if (rows > 15 && rows < rowCount)
        ++rows;
    // The row count is only ever raised here, so a short list is filled up with blank rows and a
    // long one loses none.
    if (rows >= rowCount)
        SSSetMaxRows(m_grid, rows);
    m_nVisibleRows = rows;
    const int height = rows * kRowHeight + kHeaderHeight;
    m_grid->setGeometry(0, top, W, height);
    const CQVMainServices& main = *m_pMainDlg;
    const double button = 0.06;
    // One share per column from 0 on. The last three belong to delete, edit and pay, and a missing
    // right shrinks its column to nothing while the column numbers stay the same. Apart from the
    // column marked -1 they add up to 0.74 with all three rights and 0.56 with none.
    const double shares[kColCount + 1] = {0.05,
                                          0.0,
                                          -1.0,
                                          0.15,
                                          0.15,
                                          0.0,
                                          0.15,
                                          0.06,
                                          0.0,
                                          main.HasRight(m_side.rightDelete) ? button : 0.0,
                                          main.HasRight(m_side.rightEdit) ? button : 0.0,
                                          main.HasRight(m_side.rightPay) ? button : 0.0};
    SetGridColWidths(m_grid, W, kColCount + 1, shares);
    // The last argument says whether all rows fit into the visible part.
    P::PlaceScrollBar(m_barUp, m_bar, m_barDown, W, top + 1, top + height, rows >= SSGetMaxRows(m_grid));
}

void CCustomerDlg::ApplyRights()
{
    const CQVMainServices& main = *m_pMainDlg;
    // On the suppliers page the toolbar keeps the place of a button without its right at full
    // width, so hiding it here is what leaves the place empty.
    m_new->setVisible(main.HasRight(m_side.rightNew));
    m_import->setVisible(main.HasRight(m_side.rightImport));
    m_export->setVisible(main.HasRight(m_side.rightExport));
    const bool print = main.HasRight(m_side.rightPrint);
    m_print->setVisible(print);
    m_preview->setVisible(print);
}

// ---- Painting -----------------------------------------------------------------

void CCustomerDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int W = width();
    const int H = height();
    // White also stands in for a bitmap that could not be loaded, as each drawing below is skipped
    // for a null one.
    p.fillRect(rect(), Qt::white);
    const COLORREF key = SkinColor::Rgb(255, 0, 255);
    if (!m_childTitle.isNull())
        SkinDraw::DrawStretchH(p, m_childTitle, QRect(0, 0, W, 33), key, 255, 0);
    if (!m_elseOperate.isNull()) {
        if (m_bFormVisible)
            SkinDraw::DrawStretchH(p, m_elseOperate, QRect(0, kGridTopPlain, W, kGridTopWithForm - kGridTopPlain),
                                   key, 255, 0);
        SkinDraw::DrawStretchH(p, m_elseOperate, QRect(0, H - kBottomBand, W, kBottomBand), key, 255, 0);
    }
    // The line lies one pixel above the grid, so it follows the grid down when the form opens, and
    // it stops 16 pixels short of the right edge.
    const int top = m_grid->geometry().top() - 1;
    p.setPen(QColor(178, 178, 178));
    p.drawLine(0, top, qMax(0, W - 16), top);
}

// ---- Showing and hiding -----------------------------------------------------

void CCustomerDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tab strip showing the page again refreshes it; the first show
    // follows the start-up's own search, a window back from minimised none.
    if (event->spontaneous())
        return;
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        return;
    }
    OnButtonSearch();
}

void CCustomerDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised; the popups
    // are closed only when the program hides the page.
    if (!event->spontaneous())
        HidePopups();
}

void CCustomerDlg::HidePopups()
{
    // The picker is hidden here and not destroyed, and it may not exist at all, hence the check.
    m_tooltip->HideTooltip();
    if (m_pCompanyPicker)
        m_pCompanyPicker->HidePopup();
}

void CCustomerDlg::mousePressEvent(QMouseEvent* event)
{
    // A press on the page's own surface need not move the focus out of the search edit, so the
    // list is closed here as well as in eventFilter.
    DestroyPicker();
    QWidget::mousePressEvent(event);
}

// ---- Keys -----------------------------------------------------------------------

bool CCustomerDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::FocusOut) {
        // The list never takes the focus: a focus that left the edit left
        // the list too.
        DestroyPicker();
        // The event is passed on, so the edit still handles its own loss of focus.
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true keeps Escape from the control and from anything behind it, so the key does
    // nothing in the filtered controls.
    if (key == Qt::Key_Escape)
        return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return OnEnter(watched);
    return QWidget::eventFilter(watched, event);
}

bool CCustomerDlg::OnEnter(QObject* watched)
{
    // Enter never ends the page: in the search edit it searches (the open
    // drop-down too), on a button it runs that button.
    if (watched == m_search) {
        OnButtonSearch();
        return true;
    }
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        // The form's save and cancel buttons come through here too, so Enter on cancel cancels and
        // does not save. A disabled button ignores click().
        b->click();
        return true;
    }
    // In a form field Enter saves the whole form. For an object that is no widget the cast gives
    // null, which is not among the edits.
    if (m_form->Edits().contains(qobject_cast<QWidget*>(watched)))
        OnButtonSave();
    // The key counts as handled even if nothing matched, so Enter goes no further.
    return true;
}
