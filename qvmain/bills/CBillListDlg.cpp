// The bill list page: its controls, grids, layout, conditions, date rules,
// the period and partner lists and the keyboard.
#include "CBillListDlg.h"

#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CQVMainServices.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinDateEdit.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <ExportUi.h>
#include <GridHelpers.h>
#include <SkinDraw.h>
#include <SkinPictures.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Builds the bill list's controls and grids, places them, and turns clicks, keys and date changes
// into calls on the fill, print and export code. The controls come first, then the grids, then the
// opening period and the first fill; a derived page puts its own grid step in the middle.
// Conditions stay in the controls until ReadConditions copies them into members for the queries.
// The m_settingDates flag is shared by the picker handlers and the code that sets the pickers, so
// the date rules do not answer their own changes. Both pop-up lists are made on first use and
// kept.
QString Skin(const QString& name) { return QStringLiteral("\\Skin2\\") + name; }

// The stem carries the folder and the trailing underscore: "droparrow_" gives
// \Skin2\droparrow_normal.bmp and the on, press and disable pictures beside it.
void SetStatePictures(CSkinBtn* b, const QString& stem)
{
    b->SetBitmaps(Skin(stem + QStringLiteral("normal.bmp")), Skin(stem + QStringLiteral("on.bmp")),
                  Skin(stem + QStringLiteral("press.bmp")), Skin(stem + QStringLiteral("disable.bmp")));
}

constexpr unsigned kTotalsStyle = 0x2004A;
constexpr int kCurrencyStyle = 0x10C20000;
// The currency cells of both grids take amounts from minus to plus this limit, so the rows and
// their sums share one range.
constexpr double kMoneyLimit = 1e15;

}  // namespace

// The fill started by FinishOpening is virtual, but from this constructor it is this class's own
// FillBillList that runs, since no derived part exists yet.
CBillListDlg::CBillListDlg(CQVMainServices& main, const QString& kind, QWidget* parent)
    : CBillListDlg(main, BillListKind::Of(kind), parent)
{
    SetupGrids();
    InitBarSkin();
    FinishOpening();
}

// Only SetupGrids sets m_grid, m_totals and m_bar, so they stay null on a page that starts from
// this constructor. Such a page must override FillBillList, which uses the grid without a test;
// the layout code does test for it.
CBillListDlg::CBillListDlg(CQVMainServices& main, const BillListKind& kind, QWidget* parent)
    : QWidget(parent), m_main(main), m_kind(kind), m_exportUi(&StandardExportUi())
{
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // page itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    CreateControls();
    InitSkin();
}

// The dates, the prompt and the tip have to be in place before the last call: the fill reads the
// conditions and uses m_tip without a null test. A derived page calls this from its own
// constructor, so its override of the fill is the one that runs.
void CBillListDlg::FinishOpening()
{
    m_period->SetText(QStringLiteral("本月"));
    const QDate today = CSysBLL::CString2CTime(CSysBLL::GetTimeNowShort()).date();
    // Opened on 2024-05-17, the range is 2024-05-01 to 2024-05-17. SetPickers mutes the date
    // handlers, so the period keeps the word set above.
    SetPickers(QDate(today.year(), today.month(), 1), today);
    if (m_kind.Known()) {
        m_searchEdit->SetPromptText(m_kind.prompt);
        m_title->setText(m_kind.title);
    }
    m_searchEdit->SetMaxChars(100);

    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(3000);
    resize(900, 600);
    FillBillList();
}

CBillListDlg::~CBillListDlg()
{
    // The lists are pop-ups of the page: gone before it.
    delete m_partnerList.data();
    // Both members are QPointers, null if the list was never made or has already been destroyed,
    // and deleting null does nothing.
    delete m_periodList.data();
}

// The order of creation is also Qt's default Tab order, so moving a control here changes the way
// Tab walks through the page.
void CBillListDlg::CreateControls()
{
    auto named = [](QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl_%1").arg(id)); };
    auto button = [&](int id, const QString& text) {
        auto* b = new CSkinBtn(text, this);
        named(b, id);
        return b;
    };
    auto label = [&](int id, const QString& text) {
        auto* l = new CSkinLabel(text, this);
        named(l, id);
        return l;
    };
    auto picker = [&](int id) {
        auto* d = new CSkinDateEdit(this);
        named(d, id);
        // The date rules, not the picker, keep the years in range.
        d->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
        return d;
    };
    m_title = button(kIdTitle, QString());
    m_title->setFocusPolicy(Qt::NoFocus);
    m_partnerLabel = label(kIdPartnerLabel, QStringLiteral("往来:"));
    m_searchEdit = new CSkinEdit(this);
    named(m_searchEdit, kIdSearch);
    m_partnerDrop = button(kIdPartnerDrop, QString());
    // No Tab stop: the search box opens the partner list itself (Down).
    m_partnerDrop->setFocusPolicy(Qt::NoFocus);
    m_dateLabel = label(kIdDateLabel, QStringLiteral("日期"));
    m_period = new CSkinEdit(this);
    named(m_period, kIdPeriod);
    m_period->setReadOnly(true);
    m_periodDrop = button(kIdPeriodDrop, QString());
    m_fromLabel = label(kIdFromLabel, QStringLiteral("从"));
    m_from = picker(kIdFrom);
    m_toLabel = label(kIdToLabel, QStringLiteral("至"));
    m_to = picker(kIdTo);
    m_query = button(kIdQuery, QStringLiteral("查询(&Q)"));
    m_return = button(kIdReturn, QStringLiteral("返回(&R)"));
    m_print = button(kIdPrint, QStringLiteral("打印(&P)"));
    m_preview = button(kIdPreview, QStringLiteral("预览"));
    m_export = button(kIdExport, m_kind.clothing ? QStringLiteral("导出明细(&E)") : QStringLiteral("导出(&E)"));

    connect(m_query, &QPushButton::clicked, this, &CBillListDlg::OnButtonQuery);
    connect(m_return, &QPushButton::clicked, this, &CBillListDlg::OnButtonReturn);
    connect(m_print, &QPushButton::clicked, this, [this] { PreparePrint(2); });
    connect(m_preview, &QPushButton::clicked, this, [this] { PreparePrint(4); });
    connect(m_export, &QPushButton::clicked, this, &CBillListDlg::OnButtonExport);
    connect(m_periodDrop, &QPushButton::clicked, this, &CBillListDlg::OnPeriodDrop);
    connect(m_partnerDrop, &QPushButton::clicked, this, &CBillListDlg::OnPartnerDrop);
    // While the partner list is open it follows the text, typed or committed
    // by an input method; closed, the box is a free search field.
    connect(m_searchEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Qt sends textEdited for the operator's edits but not for setText, so text put in the box
        // by code does not filter the list again.
        if (m_partnerList && m_partnerList->isVisible())
            FilterPartners(text);
    });
    connect(m_from, &QDateEdit::dateChanged, this, [this] {
        // dateChanged also fires when code calls setDate. The flag tells such changes from the
        // operator's own, which alone go through the date rules.
        if (!m_settingDates)
            OnFromDateChange();
    });
    connect(m_to, &QDateEdit::dateChanged, this, [this] {
        if (!m_settingDates)
            OnToDateChange();
    });
    // Keys and focus changes of these three are seen before the controls handle them. Keys that
    // other controls ignore climb to the page and arrive in keyPressEvent.
    for (QWidget* w : {static_cast<QWidget*>(m_searchEdit), static_cast<QWidget*>(m_period),
                       static_cast<QWidget*>(m_periodDrop)})
        w->installEventFilter(this);
}

// Rows and totals are two grids with the same columns, so the cell types are filled once for each
// grid before they are applied there. Column numbers come from the Column enum, and the fill
// relies on the three money columns lying side by side.
void CBillListDlg::SetupGrids()
{
    auto named = [](QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl_%1").arg(id)); };
    for (int i = 0; i < 3; ++i) {
        m_bar[i] = new CSkinBtn(QString(), this);
        named(m_bar[i], i == 0 ? kIdBarUp : i == 1 ? kIdBar : kIdBarDown);
        m_bar[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_grid = new CSpreadGrid(this);
    named(m_grid, kIdGrid);
    m_totals = new CSpreadGrid(this);
    named(m_totals, kIdTotals);
    // The totals row is read, never acted on: no Tab stop.
    m_totals->view().setTabStop(false);

    const QFont& font = m_main.PageFont();
    ::InitGrid(m_grid, true, false, &font);
    ::InitGrid(m_totals, false, false, &font);
    const QString headers[kColCount + 1] = {QStringLiteral("行号"),   QStringLiteral("单据日期"),
                                            QStringLiteral("单据编号"), m_kind.partnerHeader,
                                            m_kind.amountHeader,      QStringLiteral("折后金额"),
                                            m_kind.paidHeader,        QStringLiteral("说明"),
                                            QStringLiteral("制单人"),   QStringLiteral("ID"),
                                            QStringLiteral("操作"),     QStringLiteral("操作")};
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, kMinRows);
    SSSetUserResize(m_grid, 0);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, -1, kRowHeight);
    // Column 0 has a header too, so the loop includes kColCount and the array holds kColCount + 1
    // texts.
    for (int c = 0; c <= kColCount; ++c)
        SSSetText(m_grid, c, 0, headers[c]);
    // The two "操作" headers show as one.
    SSSetRowMerge(m_grid, SpreadArg::kHeader, SpreadArg::kMergeRestricted);

    SpreadCellType text;
    SSSetTypeStaticText(m_grid, &text, 0x49);
    for (int c : {int(kColDate), int(kColCode), int(kColPartner), int(kColRemark)})
        SSSetCellType(m_grid, c, SpreadArg::kAll, &text);
    SpreadCellType money;
    SSSetTypeCurrencyEx(m_grid, &money, kCurrencyStyle, m_main.m_nMoneyDecimals, -kMoneyLimit, kMoneyLimit, u'.',
                        u',', true);
    for (int c : {int(kColAmount), int(kColDiscount), int(kColPaid)})
        SSSetCellType(m_grid, c, SpreadArg::kAll, &money);
    SSSetColor(m_grid, SpreadArg::kAll, SpreadArg::kAll, ListRowLook::kBack, ListRowLook::kText);

    SSSetMaxCols(m_totals, kColCount);
    SSSetMaxRows(m_totals, 1);
    SSSetUserResize(m_totals, 0);
    SSSetColHeaderRows(m_totals, 0);
    SSSetRowHeightInPixels(m_totals, 1, kRowHeight);
    SSSetTypeStaticText(m_totals, &text, int(kTotalsStyle));
    // The text type covers the whole row first and the money columns replace it below; in the
    // other order the sums would lose their currency cells.
    SSSetCellType(m_totals, SpreadArg::kAll, 1, &text);
    SSSetTypeCurrencyEx(m_totals, &money, kCurrencyStyle, m_main.m_nMoneyDecimals, -kMoneyLimit, kMoneyLimit,
                        u'.', u',', true);
    for (int c : {int(kColAmount), int(kColDiscount), int(kColPaid)})
        SSSetCellType(m_totals, c, 1, &money);
    SSSetText(m_totals, kColRowNo, 1, QStringLiteral("合计"));
    // The span joins columns 1 to 3 (date, code, partner), which have no sum, and leaves columns 4
    // to 6 free for the sums.
    SSAddCellSpan(m_totals, kColDate, 1, 3, 1);

    connect(m_grid, &CSpreadGrid::DblClick, this, &CBillListDlg::OnGridDblClk);
    connect(m_grid, &CSpreadGrid::Click, this, &CBillListDlg::OnGridActiveCell);
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CBillListDlg::OnGridButton);
    m_grid->view().setRowActions(kColEdit, kColDelete);
    // No cell of the totals stays selected.
    connect(m_totals, &CSpreadGrid::Click, this, [this](int, int) { SSSetActiveCell(m_totals, 0, 1); });
    connect(m_totals, &CSpreadGrid::DblClick, this, [this](int, int) { SSSetActiveCell(m_totals, 0, 1); });
}

void CBillListDlg::InitSkin()
{
    m_titleStrip = SkinPictures::Picture(Skin(QStringLiteral("childtitle.bmp")));
    m_title->SetBitmaps(QString(), QString(), QString(), QString());
    m_title->SetFontStyle(800, false);
    m_title->SetAlignLeft(true);
    m_title->SetTextColors(SkinColor::Rgb(43, 73, 104), SkinColor::Rgb(43, 73, 104));
    const QFont& font = m_main.PageFont();
    for (QWidget* w : {static_cast<QWidget*>(m_searchEdit), static_cast<QWidget*>(m_period),
                       static_cast<QWidget*>(m_from), static_cast<QWidget*>(m_to)})
        w->setFont(font);
    SetStatePictures(m_periodDrop, QStringLiteral("droparrow_"));
    SetStatePictures(m_partnerDrop, QStringLiteral("droparrow_"));
    SetStatePictures(m_return, QStringLiteral("btn\\btn_"));
    SetStatePictures(m_export, QStringLiteral("btn\\btn_"));
    SetStatePictures(m_query, QStringLiteral("btnl\\btnl_"));
    // The print and preview pictures are named one by one because their files say "nomal", which
    // SetStatePictures would not produce.
    m_print->SetBitmaps(Skin(QStringLiteral("btn\\btn_printl_nomal.bmp")), Skin(QStringLiteral("btn\\btn_printl_on.bmp")),
                        Skin(QStringLiteral("btn\\btn_printl_press.bmp")),
                        Skin(QStringLiteral("btn\\btn_printl_disable.bmp")));
    m_preview->SetBitmaps(Skin(QStringLiteral("btn\\btn_printr_nomal.bmp")),
                          Skin(QStringLiteral("btn\\btn_printr_on.bmp")),
                          Skin(QStringLiteral("btn\\btn_printr_press.bmp")),
                          Skin(QStringLiteral("btn\\btn_printr_disable.bmp")));
}

// Separate from InitSkin because the bar buttons exist only after SetupGrids; called earlier it
// would use null pointers. One picture serves all four states, so the bar looks the same hovered,
// pressed or disabled.
void CBillListDlg::InitBarSkin()
{
    const char* bars[] = {"verbar\\verbar_up.bmp", "verbar\\verbar.bmp", "verbar\\verbar_down.bmp"};
    for (int i = 0; i < 3; ++i) {
        const QString path = Skin(QString::fromLatin1(bars[i]));
        m_bar[i]->SetBitmaps(path, path, path, path);
    }
}

void CBillListDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

// The top row hangs on the right edge, except for the title, and the button row on the left. At a
// width of 900 the search box runs from 235 to 509 and the query button ends at 883. A control
// whose left and right are equal gets width 0 and takes no room on screen, though the code can
// still use it.
void CBillListDlg::LayoutControls()
{
    // A resize that arrives before CreateControls has no controls to place, and a minimized page
    // keeps its last layout.
    if (!m_title || isMinimized())
        return;
    const int W = width();
    const int H = height();
    auto place = [](QWidget* w, int l, int t, int r, int b) { w->setGeometry(l, t, r - l, b - t); };
    place(m_title, 15, 5, 115, 29);
    // The search box shows its whole prompt.
    place(m_partnerLabel, W - 666, 5, W - 666, 29);
    place(m_searchEdit, W - 665, 5, W - 391, 29);
    place(m_partnerDrop, W - 391, 5, W - 391, 29);
    place(m_dateLabel, W - 386, 5, W - 356, 29);
    place(m_period, W - 355, 5, W - 295, 29);
    place(m_periodDrop, W - 295, 5, W - 277, 29);
    place(m_fromLabel, W - 277, 5, W - 277, 29);
    place(m_from, W - 276, 5, W - 186, 29);
    place(m_toLabel, W - 185, 5, W - 173, 29);
    place(m_to, W - 172, 5, W - 82, 29);
    place(m_query, W - 77, 5, W - 17, 29);
    place(m_return, 5, 40, 83, 65);
    place(m_print, 93, 40, 153, 65);
    place(m_preview, 153, 40, 193, 65);
    place(m_export, 203, 40, 281, 65);
    LayoutGrid(W, H);
    m_query->setText(QStringLiteral("查询(&Q)"));
}

// At a height of 600, (600 - 10 - 73 - 51) / 25 gives 18 rows. A grid of 13 rows grows to 18, the
// list ends at 73 + 18 * 25 + 26 = 549 and the totals at 574. With 40 bills listed the count
// becomes 19, and the two end at 574 and 599.
void CBillListDlg::LayoutGrid(int W, int H)
{
    if (!m_grid)
        return;
    auto place = [](QWidget* w, int l, int t, int r, int b) { w->setGeometry(l, t, r - l, b - t); };
    int rows = std::max(kMinRows, (H - kBottomMargin - kGridTop - 51) / kRowHeight);
    const int gridRows = SSGetMaxRows(m_grid);
    if (rows > kMinRows && rows < gridRows)
        ++rows;
    // The grid is only enlarged here, since cutting it to the visible rows would drop listed
    // bills. The next fill sets the count afresh.
    if (rows >= gridRows)
        SSSetMaxRows(m_grid, rows);
    // UpdateScrollPictures below compares with this count and the fill pads the grid to it, so it
    // is stored before either needs it.
    m_visibleRows = rows;
    const int listBottom = kGridTop + rows * kRowHeight + kHeaderHeight;
    place(m_grid, 0, kGridTop, W, listBottom);
    place(m_totals, 0, listBottom, W, listBottom + kRowHeight);
    place(m_bar[0], W - 15, kGridTop, W, 91);
    place(m_bar[1], W - 15, 91, W, listBottom - 18);
    place(m_bar[2], W - 15, listBottom - 18, W, listBottom);
    SetColumnWidths();
    UpdateScrollPictures();
    m_grid->update();
}

// A button column whose right is missing gets a share of 0 and so disappears. Both layout and
// ApplyRights come here, so a changed right shows after the next fill or resize.
void CBillListDlg::SetColumnWidths()
{
    if (!m_grid)
        return;
    const double del = m_main.HasRight(m_kind.rightDelete) ? 0.05 : 0.0;
    const double edit = m_main.HasRight(m_kind.rightEdit) ? 0.05 : 0.0;
    // The user and ID columns have a share of 0 but are still filled: RowBillId reads the bill's
    // ID back from the grid.
    const double shares[kColCount + 1] = {0.05, 0.10, 0.12, -1, 0.12, 0.12, 0.12, 0.10, 0, 0, del, edit};
    SetGridColWidths(m_grid, width(), kColCount + 1, shares);
    // The totals take their widths from the list, which keeps each sum under its own column.
    CopyGridColWidths(m_totals, m_grid, kColCount + 1);
}

// isHidden tells whether the picture itself was hidden. isVisible would also be false whenever the
// page is not on screen.
bool CBillListDlg::ScrollPicturesShown() const { return m_bar[1] && !m_bar[1]->isHidden(); }

void CBillListDlg::UpdateScrollPictures()
{
    // The pictures stand in for a scroll bar while every row fits.
    if (!m_grid)
        return;
    // With 18 visible rows, 5 bills leave the grid at 18 rows and the pictures show; 40 bills make
    // it 40 rows and the pictures go.
    const bool fits = SSGetMaxRows(m_grid) <= m_visibleRows;
    // The grid is created after these buttons and spans the full width, so they must be raised to
    // lie above it.
    for (CSkinBtn* b : m_bar) {
        b->setVisible(fits);
        if (fits)
            b->raise();
    }
}

void CBillListDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_titleStrip.isNull())
        SkinDraw::DrawStretchH(p, m_titleStrip, QRect(0, 0, width(), 33), SkinColor::Rgb(255, 0, 255), 255, 4);
    p.setPen(QColor(178, 178, 178));
    p.drawLine(0, kGridTop - 1, width(), kGridTop - 1);
}

QString CBillListDlg::PeriodName() const { return m_period->text(); }

// setDate sends dateChanged at once. Without the flag, setting the first picker would run
// OnFromDateChange against the old end date and turn the period to 自定义.
void CBillListDlg::SetPickers(const QDate& from, const QDate& to)
{
    m_settingDates = true;
    m_from->setDate(from);
    m_to->setDate(to);
    m_settingDates = false;
}

// An invalid date or a year before 2000 becomes the first day of 2000, so 1999-12-31 turns into
// 2000-01-01.
QDate CBillListDlg::ClampDate(const QDate& date)
{
    if (!date.isValid() || date.year() < 2000)
        return QDate(2000, 1, 1);
    if (date.year() > 2100)
        return QDate(2099, 12, 31);
    return date;
}

// The picker just changed wins and the other follows. With an end of 2024-05-01, a start of
// 2024-05-10 moves the end to 2024-05-10 as well, so the range never runs backwards.
void CBillListDlg::OnFromDateChange()
{
    const QDate from = ClampDate(m_from->date());
    QDate to = m_to->date();
    if (from > to)
        to = from;
    SetPickers(from, to);
    m_period->SetText(QStringLiteral("自定义"));
}

// The mirror of OnFromDateChange: an end before the start pulls the start back to the same day.
void CBillListDlg::OnToDateChange()
{
    const QDate to = ClampDate(m_to->date());
    QDate from = m_from->date();
    if (from > to)
        from = to;
    SetPickers(from, to);
    m_period->SetText(QStringLiteral("自定义"));
}

// Has to run before QueryBills, which takes its conditions from these members and not from the
// controls.
void CBillListDlg::ReadConditions()
{
    QString search = m_searchEdit->text();
    CSysBLL::GetSafeString(search);
    // The prompt and the words for "all" mean no search text. Only the whole text counts: 全部 is
    // cleared, while a longer name that starts with it stays a search.
    const QString empties[] = {m_kind.prompt,
                               CCompanyPickerDlg::AllRowText(CCompanyPickerDlg::kSuppliers),
                               CCompanyPickerDlg::AllRowText(CCompanyPickerDlg::kCustomers),
                               CCompanyPickerDlg::AllRowText(CCompanyPickerDlg::kAllCompanies),
                               QStringLiteral("全部")};
    for (const QString& e : empties)
        if (!e.isEmpty() && search == e)
            search.clear();
    m_search = search;
    m_fromText = m_from->date().toString(QStringLiteral("yyyy-MM-dd"));
    m_toText = m_to->date().toString(QStringLiteral("yyyy-MM-dd"));
}

void CBillListDlg::OnPeriodDrop()
{
    if (!m_periodList) {
        m_periodList = new CQueryCondListDlg(this);
        // The list sets both pickers; the date rules stay out of its way and
        // its word stands. No query until 查询.
        connect(m_periodList, &CQueryCondListDlg::ConditionChosen, this, [this](QWidget*) {});
    }
    // The flag drops as soon as ShowBelow returns, so only date changes made during that call pass
    // by the handlers.
    m_settingDates = true;
    m_periodList->ShowBelow(m_period, m_from, m_to, &m_main, CQueryCondListDlg::kDateRange);
    m_settingDates = false;
}

// Passes an empty filter instead of the text in the box, so the list opens without being narrowed
// by what was typed before.
void CBillListDlg::OnPartnerDrop() { FilterPartners(QString()); }

void CBillListDlg::FilterPartners(const QString& text)
{
    if (!m_partnerList)
        m_partnerList = new CCompanyPickerDlg(this, 0, &m_main, false);
    // The focus has to be in the search box, because HandleKey moves and commits the partner list
    // only for keys pressed there.
    m_searchEdit->setFocus();
    m_partnerList->Fill(text, m_kind.companyType, m_searchEdit, &m_main, true, true);
}

// Each pointer is tested because the lists are made on first use and may not exist yet.
void CBillListDlg::HidePopups()
{
    if (m_partnerList)
        m_partnerList->HidePopup();
    if (m_periodList)
        m_periodList->HidePopup();
    if (m_tip)
        m_tip->HideTooltip();
}

// True means the key is used up and goes no further. The focus is only compared, never
// dereferenced, so null is allowed.
bool CBillListDlg::HandleKey(QWidget* focus, int key)
{
    // A visible list without a current row does not count as shown: there is nothing to commit or
    // to move from.
    const bool partnerShown = m_partnerList && m_partnerList->isVisible() && m_partnerList->CurrentRow() >= 0;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focus == m_searchEdit && partnerShown)
            (void)m_partnerList->CommitSelection();
        else if (focus == m_periodDrop)
            OnPeriodDrop();
        // Enter is used up even when it did nothing, as in the search box with the list closed. It
        // does not start a query.
        return true;
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (focus == m_searchEdit && partnerShown && PartnerKeys()) {
            (void)m_partnerList->MoveSelection(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
        // Down opens the list only while it is closed. If it is open without a current row, the
        // key is left to the search box.
        if (focus == m_searchEdit && key == Qt::Key_Down && PartnerKeys() &&
            !(m_partnerList && m_partnerList->isVisible())) {
            OnPartnerDrop();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool CBillListDlg::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && w) {
        if (HandleKey(w, static_cast<QKeyEvent*>(event)->key())) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && w == m_period) {
        // Entering the period box by mouse or Tab opens its list. The box is read-only, so its
        // text changes only through code.
        OnPeriodDrop();
    } else if (event->type() == QEvent::FocusOut && w == m_searchEdit && m_partnerList) {
        // The list stays while the focus goes into it.
        QWidget* to = QApplication::focusWidget();
        // Qt has already switched focusWidget when it sends FocusOut, so this is the new owner. It
        // is null when the focus leaves the application, and then the list closes too.
        if (!to || (to != m_partnerList && !m_partnerList->isAncestorOf(to)))
            m_partnerList->HidePopup();
    }
    return QWidget::eventFilter(watched, event);
}

// Receives keys that the focused control did not take, and asks HandleKey with the control that
// really has the focus, since the event has climbed to the page.
void CBillListDlg::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(QApplication::focusWidget(), event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
