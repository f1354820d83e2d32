// The waybill list: its controls, layout, rows and detail block.
#include "CWaybillListDlg.h"

#include "CDBAdapter.h"
#include "CWaybillEditDlg.h"
#include "CWaybillTemplateDlg.h"
#include "WaybillListModel.h"

#include <CGrapChexBox.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinLabel.h>
#include <ProgramFolder.h>
#include <SkinDraw.h>
#include <SkinFont.h>
#include <SkinPictures.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>

namespace {

constexpr COLORREF kHeadingColor = 0xA96400;  // RGB(0, 100, 169)
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr int kTitleStripHeight = 25;

// The index is the field number shared with m_values, DetailText, the texts in ShowBillDetail and
// the places in resizeEvent; a change of order has to be made in all of them.
const char* const kCaptions[7] = {"发货人：", "电话：", "手机号码：", "地址：", "邮政编码：", "单位名称：", "物流公司："};

// Derives the four state pictures from one stem: "btns" gives btns_normal.bmp, btns_on.bmp,
// btns_press.bmp and btns_disable.bmp under Skin2\btn.
void SkinButton(CSkinBtn* button, const QString& stem)
{
    const QString dir = ProgramFolder::path() + QStringLiteral("\\Skin2\\btn\\") + stem;
    button->SetBitmaps(dir + QStringLiteral("_normal.bmp"), dir + QStringLiteral("_on.bmp"),
                       dir + QStringLiteral("_press.bmp"), dir + QStringLiteral("_disable.bmp"));
    // Enter is the list's to route, never a default button's.
    button->setAutoDefault(false);
    button->setDefault(false);
}

// QRect wants a width and a height, so edges are converted here; ltrb(5, 5, 100, 25) is 95 wide
// and 20 high.
QRect ltrb(int left, int top, int right, int bottom) { return {left, top, right - left, bottom - top}; }

}  // namespace

// The order of the calls matters. BuildList comes before BuildControls, whose tab order starts at
// m_list, and both come before FillCourierBox and CheckIniUpdate, which may fill the courier box a
// second time. The store is already read here, so it has to be open before this object is made.
CWaybillListDlg::CWaybillListDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("waybillList"));
    setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);
    // Room for the detail block, and for the bottom row's courier box and
    // check boxes beside its four buttons.
    setMinimumSize(kMinWidth, kMinHeight);
    m_runEditor = [](CWaybillTemplateDlg& dlg) { return dlg.DoModal(); };
    m_runEdit = [](CWaybillEditDlg& dlg) { return dlg.exec(); };
    // Single shot, and start() on a running timer begins the delay again, so several refreshes in
    // quick succession end in one selection of the first row.
    m_selectFirst.setSingleShot(true);
    m_selectFirst.setInterval(kSelectFirstDelayMs);
    connect(&m_selectFirst, &QTimer::timeout, this, &CWaybillListDlg::OnTimer);
    BuildList();
    BuildControls();
    m_titleStrip = SkinPictures::Picture(QStringLiteral("\\Skin2\\welcome\\titlebg.bmp"));
    FillCourierBox();
    RegisterAppPath();
    CheckIniUpdate();
}

CWaybillListDlg::~CWaybillListDlg() = default;

void CWaybillListDlg::BuildList()
{
    m_model = new WaybillListModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ctl_1035"));
    m_list->setModel(m_model);
    m_list->setFont(SkinFont::Default());
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalHeader()->hide();
    // Every row the same height: the view lays out 20,000 rows at once.
    m_list->verticalHeader()->setMinimumSectionSize(1);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = m_list->horizontalHeader();
    header->setMinimumSectionSize(1);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int col = 0; col < WaybillListModel::kColumns; ++col) {
        const int width = WaybillListModel::Width(col);
        // A width of zero or less marks a column that holds data but is not shown; FitColumns
        // passes over it later.
        if (width <= 0)
            m_list->setColumnHidden(col, true);
        else
            m_list->setColumnWidth(col, width);
    }
    // The check box column cannot be dragged to another width, and FitColumns starts at the column
    // after it.
    header->setSectionResizeMode(WaybillListModel::ColCheck, QHeaderView::Fixed);
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& index) { OnClickList(index.row()); });
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { OnDblclkList(index.row()); });
}

void CWaybillListDlg::BuildControls()
{
    m_heading = new CSkinLabel(QStringLiteral("发货人信息"), this);
    QFont bold = SkinFont::Make(QStringLiteral("宋体"), 12, 800);
    m_heading->SetFont(bold);
    m_heading->SetTextColor(kHeadingColor);
    for (int i = 0; i < 7; ++i) {
        m_captions[i] = new CSkinLabel(QString::fromUtf8(kCaptions[i]), this);
        m_captions[i]->SetAlignRight(true);
        m_values[i] = new CSkinLabel(this);
        m_values[i]->setObjectName(QStringLiteral("detail_%1").arg(i));
    }
    m_courierCaption = new CSkinLabel(QStringLiteral("默认快递："), this);
    m_courierBox = new CSkinComboBox(this);
    m_courierBox->setObjectName(QStringLiteral("ctl_1122"));
    m_courierBox->setFont(SkinFont::Default());
    m_showAll = new CGrapChexBox(QStringLiteral("显示所有"), CGrapChexBox::KindCheck, this);
    m_selectAll = new CGrapChexBox(QStringLiteral("全选"), CGrapChexBox::KindCheck, this);
    m_btnDelete = new CSkinBtn(QStringLiteral("删除(&D)"), this);
    m_btnNew = new CSkinBtn(QStringLiteral("新增快递单"), this);
    m_btnPrintEdit = new CSkinBtn(QStringLiteral("打印编辑(&E)"), this);
    m_btnBatchPrint = new CSkinBtn(QStringLiteral("批量打印(&P)"), this);
    m_btnUpdate = new CSkinBtn(QStringLiteral("更新(&U)"), this);
    m_btnUpdate->hide();
    SkinButton(m_btnPrintEdit, QStringLiteral("btns"));
    for (CSkinBtn* b : {m_btnBatchPrint, m_btnUpdate, m_btnDelete, m_btnNew})
        SkinButton(b, QStringLiteral("btn"));
    // The check boxes are push buttons too, so inside a dialog they would otherwise take Enter as
    // auto-default buttons.
    for (CGrapChexBox* box : {m_showAll, m_selectAll})
        box->setAutoDefault(false);
    setTabOrder(m_list, m_courierBox);
    setTabOrder(m_courierBox, m_showAll);
    setTabOrder(m_showAll, m_selectAll);
    setTabOrder(m_selectAll, m_btnDelete);
    setTabOrder(m_btnDelete, m_btnNew);
    setTabOrder(m_btnNew, m_btnPrintEdit);
    setTabOrder(m_btnPrintEdit, m_btnBatchPrint);
    connect(m_btnPrintEdit, &QPushButton::clicked, this, &CWaybillListDlg::OnButtonPrintEdit);
    connect(m_btnBatchPrint, &QPushButton::clicked, this, &CWaybillListDlg::OnButtonBatchPrint);
    connect(m_btnNew, &QPushButton::clicked, this, &CWaybillListDlg::OnButtonNew);
    connect(m_btnDelete, &QPushButton::clicked, this, &CWaybillListDlg::OnButtonDelete);
    connect(m_selectAll, &QPushButton::clicked, this, &CWaybillListDlg::OnButtonSelectAll);
    connect(m_showAll, &QPushButton::clicked, this, &CWaybillListDlg::OnButtonShowAll);
    // activated comes only from a choice by the user, not from setCurrentIndex, so selecting an
    // entry in code does not run the handler again.
    connect(m_courierBox, &QComboBox::activated, this, &CWaybillListDlg::OnSelchangeDefaultCourier);
}

// Fills the box from the store, then selects the stored default. Without a default
// m_defaultCourier keeps its old value, which is why CheckIniUpdate clears it before calling this
// again.
void CWaybillListDlg::FillCourierBox()
{
    CDBAdapter& store = CDBAdapter::GetInstance();
    store.InitGdsComBox(m_courierBox);
    QString name;
    QString code;
    if (store.GetDefaultNoteType(name, code) > 0) {
        m_defaultCourier = name;
        // findText gives -1 for a name that is not in the box, and the box then shows no
        // selection.
        m_courierBox->setCurrentIndex(m_courierBox->findText(name));
    }
}

void CWaybillListDlg::RefreshList(bool selectFirst)
{
    LoadBillList();
    if (selectFirst)
        m_selectFirst.start();
}

// The state of the show-all box decides which bills the store returns. The columns are fitted
// after the load because their widths are measured from the new rows.
void CWaybillListDlg::LoadBillList()
{
    CppSQLite3Query rows = CDBAdapter::GetInstance().GetExpressBillforPrint(m_showAll->GetCheck() != 0);
    m_model->Load(rows);
    FitColumns();
}

void CWaybillListDlg::FitColumns()
{
    // The set widths are the least; a courier name or a mobile number wider
    // than its column widens it rather than being cut (the view measures
    // the rows it would show, not all of them).
    for (int col = WaybillListModel::ColCheck + 1; col < WaybillListModel::kColumns; ++col) {
        if (m_list->isColumnHidden(col))
            continue;
        // The measured width is read back on the next line and raised to the set minimum: with a
        // set width of 100, contents of 130 give 130 and contents of 60 give 100.
        m_list->resizeColumnToContents(col);
        m_list->setColumnWidth(col, qMax(WaybillListModel::Width(col), m_list->columnWidth(col)));
    }
}

// Stops the timer itself because the method is public: a direct call also cancels a selection
// still pending. The list takes the focus even when it has no rows.
void CWaybillListDlg::OnTimer()
{
    m_selectFirst.stop();
    m_list->setFocus();
    if (m_model->rowCount() == 0)
        return;
    SelectRow(0);
    const QString id = m_model->Row(0).id;
    if (!id.isEmpty())
        ShowBillDetail(id);
}

// A row out of range is ignored. OnDblclkList relies on this, as it passes the row number from
// before a reload that may have shortened the list.
void CWaybillListDlg::SelectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex cell = m_model->index(row, WaybillListModel::ColCourier);
    m_list->setCurrentIndex(cell);
    m_list->scrollTo(cell);
}

// Looks the bill up among the loaded rows; an id that is not there leaves the block and the
// current courier untouched.
void CWaybillListDlg::ShowBillDetail(const QString& id)
{
    const WaybillListRow* row = m_model->Find(id);
    if (!row)
        return;
    const WaybillRecord& b = row->bill;
    // This is also the courier whose template OnButtonPrintEdit opens, so showing a bill chooses
    // the template to edit.
    m_currentCourier = b.GdsCompany;
    // The address as the edit form holds it: province, city, district, street.
    const QString address = b.FromState + b.FromCity + b.FromDistrict + b.SellerAddr;
    const QString texts[7] = {b.SellerName, b.SellerPhone, b.SellerMobile, address,
                              b.SellerPostCode, b.SellerCompany, m_currentCourier};
    for (int i = 0; i < 7; ++i)
        m_values[i]->setText(texts[i]);
}

QString CWaybillListDlg::DetailText(int field) const
{
    return field >= 0 && field < 7 ? m_values[field]->text() : QString();
}

// Connected to clicked, which a double click sends as well, so the row is already selected and
// shown when OnDblclkList runs.
void CWaybillListDlg::OnClickList(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A click on the check box selects the row as well.
    SelectRow(row);
    const QString id = m_model->Row(row).id;
    if (!id.isEmpty())
        ShowBillDetail(id);
}

// Stores the chosen courier as the default and gives it to the bills in the loaded list that have
// none, in the model and in the store alike. Bills the list does not show at the moment are not
// touched by this loop.
void CWaybillListDlg::OnSelchangeDefaultCourier()
{
    const QString name = m_courierBox->currentText();
    // Choosing the present default again does nothing, so it does not fill bills that have come in
    // without a courier since.
    if (name.isEmpty() || name == m_defaultCourier)
        return;
    m_defaultCourier = name;
    CDBAdapter& store = CDBAdapter::GetInstance();
    if (store.SetDefaultNoteType(name) >= 0)
        m_courierBox->setCurrentIndex(m_courierBox->findText(name));
    // Only bills without a courier take the default.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const WaybillListRow& r = m_model->Row(row);
        if (r.id.isEmpty() || !r.bill.GdsCompany.isEmpty())
            continue;
        m_model->SetCourier(row, name);
        store.UpdateBillCourier(name, QString(), r.id);
    }
}

void CWaybillListDlg::OnButtonSelectAll()
{
    // The box is switched here, before its state is read, so the rows follow the new state and not
    // the old one.
    m_selectAll->ToggleCheck();
    m_model->SetAllChecked(m_selectAll->GetCheck() != 0);
}

void CWaybillListDlg::OnButtonShowAll()
{
    // Switched before the reload, because LoadBillList reads this box to decide what to fetch.
    m_showAll->ToggleCheck();
    LoadBillList();
    // With the box cleared, the next click on it checks all the rows now listed instead of
    // unchecking them.
    m_selectAll->SetCheck(0);
}

// Auto-fill is off for this widget, so the white ground has to be painted here, and before the
// title strip that lies on it.
void CWaybillListDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_titleStrip.isNull())
        SkinDraw::DrawTransBitmap(p, m_titleStrip, QRect(0, 0, width(), kTitleStripHeight), kMagenta, 255);
}

// Places everything from the current size: the detail block on top at fixed places, the list
// taking the height left over, and the controls in a row along the bottom. With a height of 600
// the list runs from 120 to 560 and the buttons from 565 to 590.
void CWaybillListDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_heading->setGeometry(ltrb(5, 5, 100, 25));
    // Three rows: caption 70 wide, value 140 (address and company 356).
    const struct {
        int field;
        int x;
        int y;
        int valueWidth;
    } place[7] = {{0, 5, 30, 140}, {1, 221, 30, 140}, {2, 437, 30, 140}, {3, 5, 60, 356},
                  {4, 437, 60, 140}, {5, 5, 90, 356}, {6, 437, 90, 140}};
    // The widths keep the columns clear of each other: the address value starts at 5 + 70 = 75 and
    // ends at 431, as does the telephone value above it, just short of the next caption at 437.
    for (const auto& at : place) {
        m_captions[at.field]->setGeometry(at.x, at.y, 70, 25);
        m_values[at.field]->setGeometry(at.x + 70, at.y, at.valueWidth, 25);
    }
    m_list->setGeometry(ltrb(0, 120, w, h - 40));
    const int top = h - 35;
    int right = w - 10;
    // Laid out from the right, so the first in the list is the rightmost. At the least width of
    // 740 the left edges are 653, 566, 479 and 392, which leaves 12 beside the select-all box
    // ending at 380; a wider button or another one needs a larger kMinWidth.
    for (CSkinBtn* b : {m_btnBatchPrint, m_btnPrintEdit, m_btnNew, m_btnDelete}) {
        b->setGeometry(ltrb(right - 77, top, right, h - 10));
        right -= 77 + 10;
    }
    m_btnUpdate->setGeometry(m_btnBatchPrint->geometry());
    m_courierCaption->setGeometry(ltrb(10, top, 70, h - 10));
    m_courierBox->setGeometry(70, top + 1, 150, 22);
    m_showAll->setGeometry(230, top + 5, 70, 15);
    m_selectAll->setGeometry(310, top + 5, 70, 15);
}

// Gets the keys the focused child did not use. Both Escape and Enter are accepted so that they go
// no further: a parent QDialog would close on Escape.
void CWaybillListDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter runs the command of the focused button. Delete is not among them, so Enter on it
        // does nothing.
        QWidget* focus = focusWidget();
        if (focus == m_btnPrintEdit)
            OnButtonPrintEdit();
        else if (focus == m_btnBatchPrint)
            OnButtonBatchPrint();
        else if (focus == m_btnNew)
            OnButtonNew();
        event->accept();
        return;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}

// A click on the bare surface takes the focus from the list or a button, so a following Enter runs
// no command.
void CWaybillListDlg::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    QWidget::mousePressEvent(event);
}
