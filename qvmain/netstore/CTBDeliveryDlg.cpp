/*
 * Shows the delivery confirmation of one order: seller, buyer and logistics sections with their
 * fields filled from the local database. The constructor only builds the controls; Init must
 * follow to fill the lists and fields, and it returns false when the dialog was closed during the
 * company update. Each control is named after a number, and that number is how filling, enabling
 * and layout find it again. The province, city and district lists form a cascade in which a change
 * refills the lists below. Layout and painting share the same section constants and must change
 * together.
 */
#include "CTBDeliveryDlg.h"

#include <CBalloonTip.h>
#include <CNetDataBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <DialogKeys.h>
#include <SkinDraw.h>

#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace {

constexpr int kBandTop = 30;
constexpr int kBandHeight = 25;
constexpr int kAreaHeight = 80;
// Comes to 25 + 80 + 10 = 115, so the three bands start at 30, 145 and 260.
constexpr int kSectionStep = kBandHeight + kAreaHeight + 10;
constexpr int kRowHeight = 22;
constexpr COLORREF kTitleText = 0x68492B;

// The single source of object names: controls are created under this name and later found by it,
// so both sides must use it.
QString Name(int id) { return QStringLiteral("ctl_%1").arg(id); }

// Takes its argument by value because GetSafeString works on the string in place; the caller's
// text stays as it was.
QString Stored(QString text)
{
    CSysBLL::GetSafeString(text);
    return text;
}

// The left and right edges of one control in a row; the row itself supplies top and height.
struct Placed {
    int id;
    int left, right;
};
// The two rows of an address section: name, mobile and zip; then the
// address label, the three area lists and the address box.
struct AddressIds {
    // Lets the seller and the buyer section share one layout routine, with only the numbers
    // differing.
    int nameLabel, mobileLabel, zipLabel, addressLabel;
    int name, mobile, zip, state, city, district, address;
};

}  // namespace

CTBDeliveryDlg::CTBDeliveryDlg(CQVMainServices& main, CTBDataSyncDlg* hub, QString tid, QString nick,
                               QWidget* parent)
    : CStorePopupDlg(QMargins(5, 5, 5, 5), parent), m_main(main), m_hub(hub), m_tid(std::move(tid)),
      m_nick(std::move(nick))
{
    setObjectName(QStringLiteral("CTBDeliveryDlg"));
    setWindowTitle(QStringLiteral("钧衡簿-确认淘宝发货"));
    setFont(main.PageFont());
    m_look.icon = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\frame_logo.bmp"));
    m_band = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\welcome\\titlebg.bmp"));
    m_lineLeft = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\welcome\\line1.bmp"));
    m_lineRight = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\welcome\\line2.bmp"));
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(kTipMs);
    BuildControls();
    // The controls must exist by now, since the resize event places them by looking them up.
    resize(kWidth, kHeight);
}

CTBDeliveryDlg::~CTBDeliveryDlg() = default;

// Labels are skinned buttons too; taking away the focus keeps them out of the Tab order and out of
// reach of the Enter key.
CSkinBtn* CTBDeliveryDlg::AddLabel(const QString& text, int id)
{
    auto* label = new CSkinBtn(text, this);
    label->setObjectName(Name(id));
    label->setFocusPolicy(Qt::NoFocus);
    label->SetAlignRight(true);
    return label;
}

CSkinEdit* CTBDeliveryDlg::AddEdit(int id)
{
    auto* edit = new CSkinEdit(this);
    edit->setObjectName(Name(id));
    return edit;
}

CSkinComboBox* CTBDeliveryDlg::AddList(int id)
{
    auto* list = new CSkinComboBox(this);
    list->setObjectName(Name(id));
    list->setFont(m_main.PageFont());
    return list;
}

void CTBDeliveryDlg::BuildControls()
{
    const struct {
        int id;
        const char* text;
    } titles[] = {{2381, "卖家信息"}, {2382, "买家信息"}, {2383, "物流信息"}};
    for (const auto& t : titles) {
        CSkinBtn* title = AddLabel(QString::fromUtf8(t.text), t.id);
        // AddLabel aligns to the right, which suits field labels; the section titles undo that and
        // go left.
        title->SetAlignRight(false);
        title->SetAlignLeft(true);
        title->SetFontStyle(700, false);
        title->SetTextColors(kTitleText, kTitleText);
    }
    // The label numbers are repeated as plain numbers in resizeEvent, so a label added or
    // renumbered here needs the same change there.
    AddLabel(QStringLiteral("发货人："), 2303);
    AddLabel(QStringLiteral("手机号码："), 2371);
    AddLabel(QStringLiteral("邮政编码："), 2372);
    AddLabel(QStringLiteral("卖家地址："), 2334);
    AddLabel(QStringLiteral("收货人："), 2304);
    AddLabel(QStringLiteral("手机号码："), 2375);
    AddLabel(QStringLiteral("邮政编码："), 2376);
    AddLabel(QStringLiteral("买家地址："), 1530);
    AddLabel(QStringLiteral("物流发货形式："), 1587);
    AddLabel(QStringLiteral("物流公司："), 2335);
    AddLabel(QStringLiteral("物流单号："), 2336);

    // Qt's default Tab order is the order of creation, so these calls run in reading order:
    // sender, receiver, then logistics.
    for (int id : {kSenderName, kSenderMobile, kSenderZip}) AddEdit(id);
    CSkinComboBox* senderState = AddList(kSenderState);
    CSkinComboBox* senderCity = AddList(kSenderCity);
    CSkinComboBox* senderDistrict = AddList(kSenderDistrict);
    AddEdit(kSenderAddress);
    for (int id : {kReceiverName, kReceiverMobile, kReceiverZip}) AddEdit(id);
    CSkinComboBox* receiverState = AddList(kReceiverState);
    CSkinComboBox* receiverCity = AddList(kReceiverCity);
    CSkinComboBox* receiverDistrict = AddList(kReceiverDistrict);
    AddEdit(kReceiverAddress);
    CSkinComboBox* form = AddList(kDeliveryForm);
    AddList(kCompany);
    AddEdit(kWaybill);

    CSkinBtn* refresh =
        AddButton(QStringLiteral("刷新物流公司信息"), QStringLiteral("\\Skin2\\dialog\\btn_l_"), Name(kRefresh));
    CSkinBtn* ok = AddButton(QStringLiteral("确定(&O)"), QStringLiteral("\\Skin2\\dialog\\btn_h_"), Name(kOk));
    CSkinBtn* cancel = AddButton(QStringLiteral("取消(&C)"), QStringLiteral("\\Skin2\\dialog\\btn_l_"), Name(kCancel));
    CSkinBtn* close = AddCloseButton(Name(kClose));
    // Enter reaches keyPressEvent, never a default button.
    for (CSkinBtn* b : {refresh, ok, cancel, close})
        b->setAutoDefault(false);
    connect(refresh, &CSkinBtn::clicked, this, &CTBDeliveryDlg::OnRefreshCompanies);
    connect(ok, &CSkinBtn::clicked, this, &CTBDeliveryDlg::OnButtonOK);
    connect(cancel, &CSkinBtn::clicked, this, &CTBDeliveryDlg::OnCancel);
    connect(close, &CSkinBtn::clicked, this, &CTBDeliveryDlg::OnCancel);

    // Connected once all lists exist. Nothing is filled yet; Init does the first filling.
    ConnectCascade(senderState, senderCity, senderDistrict);
    ConnectCascade(receiverState, receiverCity, receiverDistrict);
    connect(form, &QComboBox::currentIndexChanged, this, &CTBDeliveryDlg::OnDeliveryFormChanged);
}

// The lists are refilled with their signals blocked, so changing the city list does not trigger
// its own handler. That is why a province change passes the district list along as well, while a
// city change refills the districts only.
void CTBDeliveryDlg::ConnectCascade(CSkinComboBox* state, CSkinComboBox* city, CSkinComboBox* district)
{
    connect(state, &QComboBox::currentIndexChanged, this, [=, this] { FillChildren(state, city, district); });
    connect(city, &QComboBox::currentIndexChanged, this, [=, this] { FillChildren(city, district, nullptr); });
}

void CTBDeliveryDlg::FillChildren(QComboBox* parent, QComboBox* child, QComboBox* grandChild)
{
    // An empty parent has no areas below it (never the provinces).
    if (parent->currentText().isEmpty()) {
        // FillAreaList reads an empty parent name as a request for the provinces, so an empty
        // parent must clear the child instead. The call below then finds the child empty and
        // clears the grandchild the same way.
        const QSignalBlocker quiet(child);
        child->clear();
    } else {
        FillAreaList(child, parent->currentText());
    }
    if (grandChild)
        FillChildren(child, grandChild, nullptr);
}

// Replaces the list with the areas below parentName, or with the provinces when the name is empty,
// and selects the first. A failed query leaves the list empty. No change signal goes out, so the
// caller must refill dependent lists itself.
void CTBDeliveryDlg::FillAreaList(QComboBox* list, const QString& parentName)
{
    const QSignalBlocker quiet(list);
    list->clear();
    QString err;
    CppSQLite3Query areas = CNetDataBLL().GetCityInfo(m_main.m_db, parentName, err);
    if (areas.isNull())
        return;
    for (; !areas.eof(); areas.nextRow())
        list->addItem(areas.getStringField(QStringLiteral("name")));
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void CTBDeliveryDlg::SelectArea(QComboBox* list, const QString& text)
{
    // An empty text is a prefix of every entry and would select the first one; the current choice
    // is kept instead.
    if (text.isEmpty())
        return;
    // The entry may be longer than the text: 浙江 finds 浙江省, but 浙江省 does not find 浙江. Without a
    // match the earlier selection stays. A changed index sends the signal that refills the lists
    // below.
    const int at = list->findText(text, Qt::MatchStartsWith);
    if (at >= 0)
        list->setCurrentIndex(at);
}

bool CTBDeliveryDlg::Init()
{
    QString err;
    CppSQLite3Query companies = CNetDataBLL().GetCompanyInfo(m_main.m_db, err);
    const bool none = companies.isNull() || companies.eof();
    // Ends the read before the update starts, so no open statement on the companies stands in its
    // way.
    companies.finalize();
    if (none) {
        UpdateLogisticsCompanies(false);
        // OnCancel sets this flag, so a dialog closed during the update is not filled any further.
        if (m_closed)
            return false;
    }
    for (int id : {kSenderState, kReceiverState}) {
        // The province lists are filled without signals, so the lists below are filled by hand.
        // List(id + 1) and List(id + 2) rely on province, city and district having consecutive
        // numbers, in that order.
        FillAreaList(List(id), QString());
        FillChildren(List(id), List(id + 1), List(id + 2));
    }
    CSkinComboBox* form = List(kDeliveryForm);
    {
        // Blocks the signals while the entries are swapped; OnDeliveryFormChanged is then called
        // once, when the final choice stands.
        const QSignalBlocker quiet(form);
        form->clear();
        form->AddString(QString::fromUtf8(kPhysical), 0);
        form->AddString(QString::fromUtf8(kVirtual), 1);
        form->setCurrentIndex(0);
    }
    OnDeliveryFormChanged();
    FillCompanyList();
    // Both loads pick entries from the area lists, so they must come after the provinces and their
    // children are filled.
    LoadReceiver();
    LoadSender();
    return true;
}

void CTBDeliveryDlg::LoadReceiver()
{
    QString err;
    CppSQLite3Query order = CNetDataBLL().GetOrderBillByID(m_main.m_db, m_tid, err);
    // Without the order the buyer fields stay empty and the area lists keep their first entries.
    if (order.isNull() || order.eof())
        return;
    const auto text = [&order](const char* column) { return order.getStringField(QLatin1String(column)); };
    // The order matters: choosing the province refills the cities, and choosing the city refills
    // the districts. Going the other way, each later choice would reset the one made before it.
    SelectArea(List(kReceiverState), Stored(text("receiver_state")));
    SelectArea(List(kReceiverCity), Stored(text("receiver_city")));
    SelectArea(List(kReceiverDistrict), Stored(text("receiver_district")));
    Edit(kReceiverAddress)->setText(text("receiver_address"));
    Edit(kReceiverName)->setText(text("receiver_name"));
    Edit(kReceiverMobile)->setText(text("receiver_mobile"));
    Edit(kReceiverZip)->setText(text("receiver_zip"));
    // The phone has no field in the dialog, so it is kept in a member beside the visible values.
    m_receiverPhone = text("receiver_phone");
}

void CTBDeliveryDlg::LoadSender()
{
    // The nick stands in as sender name when there is no stored address or its name is empty.
    // Mobile and zip have no such substitute and stay blank.
    QString name = m_nick;
    QString mobile;
    QString zip;
    CppSQLite3Query sender = CNetDataBLL().GetSenderAddr(m_main.m_db);
    if (!sender.isNull() && !sender.eof()) {
        const auto text = [&sender](const char* column) { return sender.getStringField(QLatin1String(column)); };
        SelectArea(List(kSenderState), Stored(text("sender_state")));
        SelectArea(List(kSenderCity), Stored(text("sender_city")));
        SelectArea(List(kSenderDistrict), Stored(text("sender_district")));
        Edit(kSenderAddress)->setText(text("sender_address"));
        // Tested separately because a stored address can lack a name; its other columns are still
        // used.
        if (!text("sender_name").isEmpty())
            name = text("sender_name");
        mobile = text("sender_mobile");
        zip = text("sender_zip");
        m_senderPhone = text("sender_phone");
    }
    Edit(kSenderName)->setText(name);
    Edit(kSenderMobile)->setText(mobile);
    Edit(kSenderZip)->setText(zip);
}

void CTBDeliveryDlg::OnDeliveryFormChanged()
{
    // Only the exact virtual text counts as virtual; anything else, even no selection, leaves the
    // logistics controls enabled.
    const bool physical = List(kDeliveryForm)->currentText() != QString::fromUtf8(kVirtual);
    for (int id : {kCompany, kWaybill, kRefresh})
        Control(id)->setEnabled(physical);
}

void CTBDeliveryDlg::FillCompanyList()
{
    CSkinComboBox* list = List(kCompany);
    // Cleared before the query, so a failed query leaves an empty list and not the former
    // companies.
    list->clear();
    QString err;
    CppSQLite3Query companies = CNetDataBLL().GetCompanyInfo(m_main.m_db, err);
    if (companies.isNull())
        return;
    for (; !companies.eof(); companies.nextRow())
        list->addItem(companies.getStringField(QStringLiteral("name")));
    // The seller picks the company; none is taken for granted.
    list->setCurrentIndex(-1);
}

// These lookups give null when no child has that name and type. Most callers use the result
// unchecked, so every number they pass needs a control of the matching type made in BuildControls.
QWidget* CTBDeliveryDlg::Control(int id) const { return findChild<QWidget*>(Name(id)); }
CSkinEdit* CTBDeliveryDlg::Edit(int id) const { return findChild<CSkinEdit*>(Name(id)); }
CSkinComboBox* CTBDeliveryDlg::List(int id) const { return findChild<CSkinComboBox*>(Name(id)); }
CSkinBtn* CTBDeliveryDlg::Button(int id) const { return findChild<CSkinBtn*>(Name(id)); }

void CTBDeliveryDlg::ShowFieldTip(QWidget* control, const QString& text)
{
    // The point lies 10 pixels inside the control's top left corner and is turned into screen
    // coordinates for the tip.
    if (m_tip && control)
        m_tip->ShowHelpTooltip(control->mapToGlobal(QPoint(10, 10)), text);
}

void CTBDeliveryDlg::OnCancel()
{
    // Set before the dialog is rejected, so that Init, if it is still waiting on the company
    // update, sees the closing when it resumes.
    m_closed = true;
    FreeSkin();
    reject();
}

void CTBDeliveryDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter runs the button that has the focus (确定, 取消, the close or the
    // refresh button) and nothing else.
    if (!DialogKeys::HandleEscapeAndEnter(event, this))
        CStorePopupDlg::keyPressEvent(event);
}

void CTBDeliveryDlg::resizeEvent(QResizeEvent* event)
{
    CStorePopupDlg::resizeEvent(event);
    const int W = width();
    const int H = height();
    PlaceCloseButton();
    const auto place = [this](int id, int left, int top, int right, int bottom) {
        // A number without a control is skipped, so the layout tolerates a missing one.
        if (QWidget* w = Control(id))
            w->setGeometry(FromLTRB(left, top, right, bottom));
    };
    const auto row = [&](int top, std::initializer_list<Placed> items) {
        for (const Placed& p : items)
            place(p.id, p.left, top, p.right, top + kRowHeight);
    };
    const int titles[] = {2381, 2382, 2383};
    for (int i = 0; i < 3; ++i)
        place(titles[i], 20, kBandTop + i * kSectionStep, 200, kBandTop + i * kSectionStep + kBandHeight);

    const AddressIds sections[] = {
        {2303, 2371, 2372, 2334, kSenderName, kSenderMobile, kSenderZip, kSenderState, kSenderCity, kSenderDistrict,
         kSenderAddress},
        {2304, 2375, 2376, 1530, kReceiverName, kReceiverMobile, kReceiverZip, kReceiverState, kReceiverCity,
         kReceiverDistrict, kReceiverAddress},
    };
    for (int i = 0; i < 2; ++i) {
        const AddressIds& s = sections[i];
        // Rows start 12 below the band. For the seller that is 30 + 25 + 12 = 67, with the second
        // row at 101; for the buyer it is 182 and 216. The second row ends at 123, inside the area
        // that runs down to 135.
        const int top = kBandTop + i * kSectionStep + kBandHeight + 12;
        // Only the last field of each row reaches to W - 20 and grows with the window; the others
        // have fixed edges.
        row(top, {{s.nameLabel, 20, 95}, {s.name, 95, 230}, {s.mobileLabel, 240, 315}, {s.mobile, 315, 445},
                  {s.zipLabel, 455, 530}, {s.zip, 530, W - 20}});
        row(top + 34, {{s.addressLabel, 20, 95}, {s.state, 95, 195}, {s.city, 200, 300}, {s.district, 305, 405},
                       {s.address, 410, W - 20}});
    }
    const int top = kBandTop + 2 * kSectionStep + kBandHeight + 12;
    row(top, {{1587, 20, 115}, {kDeliveryForm, 115, 230}, {2335, 240, 315}, {kCompany, 315, 445},
              {kRefresh, 455, W - 20}});
    row(top + 34, {{2336, 20, 115}, {kWaybill, 115, 445}});
    // Both buttons hang on the bottom right corner, 80 wide with a gap of 10, and move with it.
    place(kOk, W - 190, H - 38, W - 110, H - 14);
    place(kCancel, W - 100, H - 38, W - 20, H - 14);
}

// Draws the band and the side lines of each section under the controls that resizeEvent places. A
// picture that did not load is left out and the rest is still drawn.
void CTBDeliveryDlg::PaintContent(QPainter& p) const
{
    const int W = width();
    for (int i = 0; i < 3; ++i) {
        const int top = kBandTop + i * kSectionStep;
        const QRect band = FromLTRB(10, top, W - 10, top + kBandHeight);
        if (!m_band.isNull())
            p.drawImage(band, m_band);
        const int areaTop = top + kBandHeight;
        // The line keeps its own width and is stretched to the height of the area.
        if (!m_lineLeft.isNull())
            p.drawImage(QRect(10, areaTop, m_lineLeft.width(), kAreaHeight), m_lineLeft);
        // Its own width is subtracted so that it ends at W - 10, level with the band.
        if (!m_lineRight.isNull())
            p.drawImage(QRect(W - 10 - m_lineRight.width(), areaTop, m_lineRight.width(), kAreaHeight), m_lineRight);
    }
}
