// The waybill form: its controls, layout, start, stored bill and keys.
#include "CWaybillEditDlg.h"

#include "CDBAdapter.h"
#include "WaybillFields.h"
#include "WaybillRowReader.h"

#include <CBalloonTip.h>
#include <CProjectPickerDlg.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CUtil.h>
#include <CppSQLite3Exception.h>
#include <ProgramFolder.h>
#include <SkinFont.h>

#include <QKeyEvent>

namespace {

// COLORREF keeps blue in the high byte and red in the low one: in 0xA96400, A9 is blue 169, 64 is
// green 100 and 00 is red 0.
constexpr COLORREF kHeadingColor = 0xA96400;  // RGB(0, 100, 169)
constexpr COLORREF kBackColor = 0xFFFCF7;     // RGB(247, 252, 255)
constexpr int kRowHeight = 22;

// Where a control lies: x, y, width (rows are 22 pixels high).
struct Place {
    int id;
    int x;
    int y;
    int w;
};
// The three groups from the top: sender, receiver (30 pixels a row, 116
// between the groups), courier; the buttons at the bottom.
constexpr int kSenderTop = 58;
constexpr int kReceiverTop = 174;
constexpr int kCourierTop = 290;

const char* const kHeadings[3] = {"发货人信息", "收货人信息", "物流信息"};
// Each heading lies 24 pixels above the first row of its group: 58 - 24 = 34, 174 - 24 = 150, 290
// - 24 = 266. Move them together with the group tops.
constexpr int kHeadingTops[3] = {34, 150, 266};

struct Caption {
    const char* text;
    int x;
    int row;  // 0..2 in the person groups, 6 in the courier group
    int w;
};
// The empty text marks the one caption that differs between the groups; BuildControls puts in the
// sender's or the receiver's wording.
constexpr Caption kPersonCaptions[] = {
    {"", 15, 0, 70}, {"电话：", 235, 0, 65}, {"手机号码：", 415, 0, 70},
    {"单位名称：", 15, 1, 70}, {"邮编：", 415, 1, 70}, {"地址：", 15, 2, 70},
};

// The stem is the start of four file names, one for each button state: "dialog\btn_h_" gives
// btn_h_normal.bmp, btn_h_on.bmp and so on in Skin2\dialog. Default handling is switched off so
// that the dialog does not press a button on Enter by itself; keyPressEvent decides that.
void SkinFrom(CSkinBtn* button, const QString& stem)
{
    const QString base = ProgramFolder::path() + QStringLiteral("\\Skin2\\") + stem;
    button->SetBitmaps(base + QStringLiteral("normal.bmp"), base + QStringLiteral("on.bmp"),
                       base + QStringLiteral("press.bmp"), base + QStringLiteral("disable.bmp"));
    button->setAutoDefault(false);
    button->setDefault(false);
}

}  // namespace

CWaybillEditDlg::CWaybillEditDlg(QWidget* parent) : CSkinDlg(parent)
{
    setFixedSize(kWidth, kHeight);
    m_look.back = kBackColor;
    m_look.captionFont = SkinFont::PointFont(QStringLiteral("宋体"), 100);
    m_look.separatorFromBottom = 0;
    BuildControls();
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);
}

CWaybillEditDlg::~CWaybillEditDlg() = default;

// The dialog owns the edit as its parent; m_controls only finds it by id. The object name follows
// the id as well, for example ctl_1045 for SellerName.
CSkinEdit* CWaybillEditDlg::AddEdit(int id, int maxChars)
{
    auto* edit = new CSkinEdit(this);
    edit->setObjectName(QStringLiteral("ctl_%1").arg(id));
    edit->SetMaxChars(maxChars);
    edit->setFont(SkinFont::Default());
    m_controls.insert(id, edit);
    return edit;
}

CSkinComboBox* CWaybillEditDlg::AddBox(int id)
{
    auto* box = new CSkinComboBox(this);
    box->setObjectName(QStringLiteral("ctl_%1").arg(id));
    box->setFont(SkinFont::Default());
    m_controls.insert(id, box);
    return box;
}

CSkinBtn* CWaybillEditDlg::AddButton(int id, const QString& text, const QString& stem)
{
    auto* button = new CSkinBtn(text, this);
    button->setObjectName(QStringLiteral("ctl_%1").arg(id));
    SkinFrom(button, stem);
    m_controls.insert(id, button);
    return button;
}

// Builds the whole form in code: headings and captions first, then the fields of both persons, the
// courier row, the buttons and last the tab order. Each control is entered in m_controls when it
// is added, so the later steps can fetch it by id.
void CWaybillEditDlg::BuildControls()
{
    const QFont bold = SkinFont::Make(QStringLiteral("宋体"), 12, 800);
    for (int i = 0; i < 3; ++i) {
        m_headings[i] = new CSkinLabel(QString::fromUtf8(kHeadings[i]), this);
        m_headings[i]->SetFont(bold);
        m_headings[i]->SetTextColor(kHeadingColor);
        m_headings[i]->setGeometry(15, kHeadingTops[i], 150, 20);
    }
    const auto caption = [this](const QString& text, int x, int y, int w) {
        auto* label = new CSkinLabel(text, this);
        label->SetAlignRight(true);
        label->setGeometry(x, y, w, kRowHeight);
    };
    for (const int top : {kSenderTop, kReceiverTop}) {
        const bool sender = top == kSenderTop;
        for (const Caption& c : kPersonCaptions) {
            const QString text = c.text[0] ? QString::fromUtf8(c.text)
                                           : (sender ? QStringLiteral("发货人：") : QStringLiteral("收货人："));
            // Rows are 30 pixels apart: the address caption, row 2, lies at 58 + 60 = 118 for the
            // sender and at 174 + 60 = 234 for the receiver.
            caption(text, c.x, top + 30 * c.row, c.w);
        }
    }
    caption(QStringLiteral("物流公司："), 15, kCourierTop, 70);
    caption(QStringLiteral("快递单号："), 235, kCourierTop, 65);

    // Sender, then receiver: the same fields in the same places.
    const struct {
        int top;
        int name, drop, phone, mobile, company, post, state, city, district, addr;
    } groups[2] = {
        {kSenderTop, SellerName, SellerDrop, SellerPhone, SellerMobile, SellerCompany, SellerPostCode, FromState,
         FromCity, FromDistrict, SellerAddr},
        {kReceiverTop, BuyerName, BuyerDrop, BuyerPhone, BuyerMobile, BuyerCompany, BuyerPostCode, ToState, ToCity,
         ToDistrict, BuyerAddr},
    };
    // Both persons go through the same code, so a change of place, length limit or connection
    // applies to sender and receiver alike.
    for (const auto& g : groups) {
        AddEdit(g.name, 30)->setGeometry(85, g.top, 125, kRowHeight);
        AddButton(g.drop, QString(), QStringLiteral("btn\\droparrow_"))->setGeometry(210, g.top, 20, kRowHeight);
        AddEdit(g.phone, 15)->setGeometry(300, g.top, 110, kRowHeight);
        AddEdit(g.mobile, 11)->setGeometry(485, g.top, 100, kRowHeight);
        AddEdit(g.company, 100)->setGeometry(85, g.top + 30, 325, kRowHeight);
        AddEdit(g.post, 6)->setGeometry(485, g.top + 30, 100, kRowHeight);
        AddBox(g.state)->setGeometry(85, g.top + 60, 95, kRowHeight);
        AddBox(g.city)->setGeometry(185, g.top + 60, 95, kRowHeight);
        AddBox(g.district)->setGeometry(285, g.top + 60, 125, kRowHeight);
        AddEdit(g.addr, 100)->setGeometry(415, g.top + 60, 170, kRowHeight);
        const int type = g.name == SellerName ? kSender : kReceiver;
        auto* name = Edit(g.name);
        // textEdited comes only from the user's typing. Filling the name with setText, as LoadBill
        // does, therefore opens no pop-up.
        connect(name, &QLineEdit::textEdited, this, [this, type](const QString& text) {
            QString safe = text;
            CUtil::GetSafeString(safe);
            ShowContactPopup(safe, type);
        });
        // The drop button asks with an empty text, so what is already typed in the name edit does
        // not narrow the list. The cast relies on AddButton having stored this id just above.
        connect(static_cast<CSkinBtn*>(Control(g.drop)), &QPushButton::clicked, this,
                [this, type] { ShowContactPopup(QString(), type); });
        // activated is emitted for the user's choice and not for setCurrentIndex, so ShowAreas can
        // select entries without setting off a second refill. The ids are captured by value
        // because groups ends with this method.
        connect(Box(g.state), &QComboBox::activated, this, [this, id = g.state] { OnSelchangeState(id); });
        connect(Box(g.city), &QComboBox::activated, this, [this, id = g.city] { OnSelchangeCity(id); });
    }
    AddBox(Courier)->setGeometry(85, kCourierTop, 150, kRowHeight);
    AddEdit(ExpressId, 30)->setGeometry(300, kCourierTop, 110, kRowHeight);

    auto* update = AddButton(UpdateAreaButton, QStringLiteral("更新地区数据"), QStringLiteral("dialog\\btn_l_"));
    update->setGeometry(15, kHeight - 42, 100, 25);
    auto* save = AddButton(SaveButton, QStringLiteral("保存"), QStringLiteral("dialog\\btn_h_"));
    save->setGeometry(415, kHeight - 42, 80, 25);
    auto* close = AddButton(CloseButton, QStringLiteral("关闭"), QStringLiteral("dialog\\btn_l_"));
    close->setGeometry(505, kHeight - 42, 80, 25);
    auto* box = AddButton(CloseBox, QString(), QStringLiteral("dialog\\btn_close_"));
    // The box in the title corner takes no focus and has no place in the tab order below. Its
    // position is set in resizeEvent.
    box->setFocusPolicy(Qt::NoFocus);
    connect(save, &QPushButton::clicked, this, &CWaybillEditDlg::OnButtonSave);
    connect(close, &QPushButton::clicked, this, &CWaybillEditDlg::OnButtonClose);
    connect(box, &QPushButton::clicked, this, &CWaybillEditDlg::OnButtonClose);
    connect(update, &QPushButton::clicked, this, &CWaybillEditDlg::OnButtonUpdateArea);

    // Tab goes through the form as it reads.
    const int order[] = {SellerName, SellerDrop, SellerPhone, SellerMobile, SellerCompany, SellerPostCode, FromState,
                         FromCity, FromDistrict, SellerAddr, BuyerName, BuyerDrop, BuyerPhone, BuyerMobile,
                         BuyerCompany, BuyerPostCode, ToState, ToCity, ToDistrict, BuyerAddr, Courier, ExpressId,
                         SaveButton, CloseButton, UpdateAreaButton};
    // setTabOrder links two controls at a time, so the 25 entries are chained pair by pair. Every
    // control must exist by now, and a new field has to be added to the list at its place.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(Control(order[i - 1]), Control(order[i]));
}

// Compares pointers to members, so a record field is tied to its control without any name strings.
// The result 0 is no control's id: Control(0) and Edit(0) give null, which callers can test.
int CWaybillEditDlg::FieldControl(QString WaybillRecord::*member)
{
    using R = WaybillRecord;
    static const std::pair<QString R::*, int> kControls[] = {
        {&R::SellerName, SellerName},       {&R::SellerPhone, SellerPhone},     {&R::SellerMobile, SellerMobile},
        {&R::SellerCompany, SellerCompany}, {&R::SellerPostCode, SellerPostCode}, {&R::SellerAddr, SellerAddr},
        {&R::FromState, FromState},         {&R::FromCity, FromCity},           {&R::FromDistrict, FromDistrict},
        {&R::BuyerName, BuyerName},         {&R::BuyerPhone, BuyerPhone},       {&R::BuyerMobile, BuyerMobile},
        {&R::BuyerCompany, BuyerCompany},   {&R::BuyerPostCode, BuyerPostCode}, {&R::BuyerAddr, BuyerAddr},
        {&R::ToState, ToState},             {&R::ToCity, ToCity},               {&R::ToDistrict, ToDistrict},
        {&R::GdsCompany, Courier},          {&R::ExpressID, ExpressId},
    };
    for (const auto& [field, id] : kControls) {
        if (field == member)
            return id;
    }
    return 0;
}

// Gives null for an unknown id and also for a control of another class, so Edit(Courier) is null.
// LoadBill uses this to pass over the boxes.
CSkinEdit* CWaybillEditDlg::Edit(int id) const { return qobject_cast<CSkinEdit*>(Control(id)); }

QComboBox* CWaybillEditDlg::Box(int id) const { return qobject_cast<QComboBox*>(Control(id)); }

void CWaybillEditDlg::Prepare(const QString& id, const QString& caption)
{
    // A blank id becomes "0", the mark of a new bill, and " 17 " becomes "17". Call this before
    // the first show, since the caption and the bill are read only then.
    m_id = id.trimmed().isEmpty() ? QStringLiteral("0") : id.trimmed();
    m_caption = caption;
}

void CWaybillEditDlg::showEvent(QShowEvent* event)
{
    CSkinDlg::showEvent(event);
    // Only the first show loads the form. Hiding and showing it again keeps what the user has
    // entered.
    if (!m_initDone)
        OnInitDialog();
}

void CWaybillEditDlg::OnInitDialog()
{
    // Set before the work, so a show event that arrives during it does not start the loading
    // again.
    m_initDone = true;
    setWindowTitle(m_caption);
    Initialise();
}

// The order matters: the area data must be there before the boxes are filled, and the boxes must
// be filled before LoadBill, which can select only entries already listed.
void CWaybillEditDlg::Initialise()
{
    CDBAdapter::GetInstance().InitAreaInfo();
    InitAreaCombos();
    InitCourierCombo();
    LoadBill();
}

void CWaybillEditDlg::InitCourierCombo()
{
    CDBAdapter& store = CDBAdapter::GetInstance();
    store.InitGdsComBox(Box(Courier));
    QString name;
    QString code;
    // A default courier missing from the list makes findText return -1, which leaves the box
    // without a selection. For a stored bill LoadBill selects its own courier afterwards.
    if (store.GetDefaultNoteType(name, code) > 0)
        Box(Courier)->setCurrentIndex(Box(Courier)->findText(name));
}

void CWaybillEditDlg::LoadBill()
{
    // A new bill keeps what the earlier steps chose: the first area entries and the default
    // courier.
    if (m_id == QLatin1String("0"))
        return;
    try {
        CppSQLite3Query q = CDBAdapter::GetInstance().GetExpressBillByID(m_id);
        if (q.eof())
            return;
        // A failure while reading leaves this method before m_record is assigned or a control is
        // touched.
        m_record = WaybillRowReader(q).Record(q);
    } catch (const CppSQLite3Exception&) {
        return;
    }
    const WaybillRecord& r = m_record;
    ShowAreas(FromState, r.FromState, r.FromCity, r.FromDistrict);
    ShowAreas(ToState, r.ToState, r.ToCity, r.ToDistrict);
    // SelectArea works on any box, so the courier too is found by the beginning of its name.
    SelectArea(Courier, r.GdsCompany);
    // The areas and the courier are boxes, selected above.
    for (const WaybillFields::Field& f : WaybillFields::kFields) {
        // Edit gives null for the area and courier boxes and for fields without a control, so only
        // text fields are written.
        if (CSkinEdit* edit = Edit(FieldControl(f.member)))
            edit->setText(r.*(f.member));
    }
}

void CWaybillEditDlg::OnButtonClose()
{
    // Deletion is put off to the event loop. m_picker then becomes null by itself, and
    // ShowContactPopup makes a new picker when the form is used again.
    if (m_picker)
        m_picker->deleteLater();
    reject();
}

void CWaybillEditDlg::HidePicker()
{
    if (m_picker)
        m_picker->HidePopup();
}

void CWaybillEditDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape ends here, since the dialog's own handling would close the form.
        return;
    case Qt::Key_Return:
    // Enter clicks the focused button if it is one of those listed. From any other control it is
    // swallowed, so Enter in a text field neither saves nor closes the form.
    case Qt::Key_Enter: {
        QWidget* focus = focusWidget();
        for (const int id : {SaveButton, CloseButton, CloseBox, SellerDrop, BuyerDrop}) {
            if (focus == Control(id)) {
                static_cast<CSkinBtn*>(Control(id))->click();
                break;
            }
        }
        return;
    }
    default:
        CSkinDlg::keyPressEvent(event);
    }
}

void CWaybillEditDlg::mousePressEvent(QMouseEvent* event)
{
    // A press on the form's own surface closes the list of persons before the base class handles
    // the press.
    HidePicker();
    CSkinDlg::mousePressEvent(event);
}

void CWaybillEditDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    // Keeps the close box in the top right corner: at the width of 600 it starts at 561. It must
    // already exist, because the pointer is used without a test; the constructor builds it.
    Control(CloseBox)->setGeometry(width() - 39, 0, 39, 24);
}
