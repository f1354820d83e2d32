/*
 * Lets the user enter the sender's name, mobile, post code and address, and stores them through
 * CNetDataBLL. The three area lists form a cascade: the text chosen in one list is the key for
 * filling the next, so a change runs downwards from province to city to district. OnSave cleans
 * the inputs, stops at the first missing one with a balloon at its control, and accepts the dialog
 * only once the update reports success. The database is reached through the hub's main window, so
 * the hub must outlive the dialog.
 */
#include "CTBSenderDlg.h"

#include "CTBDataSyncDlg.h"

#include <CBalloonTip.h>
#include <CNetDataBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <SkinMsgBox.h>

#include <QKeyEvent>

namespace {

const QString kSaveFailed = QStringLiteral("发货地址保存失败！");

}  // namespace

CTBSenderDlg::CTBSenderDlg(CTBDataSyncDlg& hub, QWidget* parent)
    : CStorePopupDlg(QMargins(5, 5, 5, 5), parent), m_hub(hub)
{
    setObjectName(QStringLiteral("CTBSenderDlg"));
    setWindowTitle(QStringLiteral("钧衡簿-快递单发货设置"));
    setFont(hub.Main().PageFont());
    BuildControls();
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(kTipMs);

    // The cascade opens on the first province, its first city and that
    // city's first district; the edits start empty.
    FillAndSelectFirst(m_province, QString());
    // Called by hand because selecting an entry in code does not emit activated, the signal
    // connected below. Without this call the city and district lists would open empty.
    OnProvinceChange();
    // QComboBox emits activated only for a choice the user makes, so refilling the lists in code
    // cannot start the cascade a second time.
    connect(m_province, &QComboBox::activated, this, &CTBSenderDlg::OnProvinceChange);
    connect(m_city, &QComboBox::activated, this, &CTBSenderDlg::OnCityChange);
    // Comes after the controls are built, as resizeEvent places each of them and would otherwise
    // meet null pointers.
    resize(kWidth, kHeight);
}

CTBSenderDlg::~CTBSenderDlg() = default;

// Creates the controls in the order they are read on screen, which is also the order in which Qt
// moves the focus with Tab by default.
void CTBSenderDlg::BuildControls()
{
    const auto label = [this](const QString& text, const char* name) {
        auto* l = new CSkinLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto edit = [this](const char* name) {
        auto* e = new CSkinEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    const auto list = [this](const char* name) {
        auto* c = new CSkinComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    m_lblName = label(QStringLiteral("发 货 人："), "ctl_2529");
    m_name = edit("ctl_2514");
    m_lblMobile = label(QStringLiteral("手机号码："), "ctl_2530");
    m_mobile = edit("ctl_2516");
    m_lblZip = label(QStringLiteral("邮政编码："), "ctl_2531");
    m_zip = edit("ctl_2518");
    m_lblArea = label(QStringLiteral("发货地址："), "ctl_2532");
    m_province = list("ctl_2520");
    m_city = list("ctl_2521");
    m_district = list("ctl_2522");
    m_address = edit("ctl_2523");
    m_note = label(QStringLiteral("亲，在打印快递单时，您也可以在打印程序中修改发货地址的！"), "ctl_2547");
    m_btnSave = AddButton(QStringLiteral("确定(&O)"), QStringLiteral("\\Skin2\\dialog\\btn_h_"), QStringLiteral("ctl_2524"));
    m_btnClose = AddCloseButton(QStringLiteral("ctl_1192"));
    connect(m_btnSave, &CSkinBtn::clicked, this, &CTBSenderDlg::OnSave);
    connect(m_btnClose, &CSkinBtn::clicked, this, &CTBSenderDlg::reject);
}

void CTBSenderDlg::resizeEvent(QResizeEvent* event)
{
    CStorePopupDlg::resizeEvent(event);
    const int W = width();
    const int H = height();
    PlaceCloseButton();
    int x = 15;
    // Three label and edit pairs share one row, each 175 pixels after the last: they start at 15,
    // 190 and 365, so the post code edit ends at 530, inside the opening width of 560.
    for (const auto& [lbl, field] : {std::pair<QWidget*, QWidget*>{m_lblName, m_name}, {m_lblMobile, m_mobile},
                                     {m_lblZip, m_zip}}) {
        lbl->setGeometry(FromLTRB(x, 58, x + 65, 80));
        field->setGeometry(FromLTRB(x + 65, 55, x + 165, 80));
        x += 175;
    }
    m_lblArea->setGeometry(FromLTRB(15, 103, 80, 125));
    m_province->setGeometry(FromLTRB(80, 100, 180, 125));
    m_city->setGeometry(FromLTRB(185, 100, 285, 125));
    m_district->setGeometry(FromLTRB(290, 100, 410, 125));
    m_address->setGeometry(FromLTRB(80, 130, W - 35, 155));
    m_btnSave->setGeometry(FromLTRB(W - 130, 165, W - 35, 193));
    m_note->setGeometry(FromLTRB(15, H - 30, W - 10, H - 2));
}

void CTBSenderDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter saves, as 确定 does; it never ends the dialog unsaved.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        OnSave();
        return;
    }
    CStorePopupDlg::keyPressEvent(event);
}

// The old entries are cleared only after the query has reported no error. A failure while stepping
// through the rows comes later, so then the list holds just the new rows read up to that point.
void CTBSenderDlg::FillAreaList(QComboBox* list, const QString& areaName)
{
    QString err;
    CppSQLite3Query areas = CNetDataBLL().GetCityInfo(m_hub.Main().m_db, areaName, err);
    if (!err.isEmpty())
        return;
    list->clear();
    try {
        for (; !areas.eof(); areas.nextRow())
            list->addItem(areas.getStringField(QStringLiteral("name")));
    } catch (const CppSQLite3Exception&) {
        // The rows read so far stay listed.
    }
}

// The list passed in decides what an empty name means: for m_province it asks for the top level,
// for the other two it empties the list. If no province could be listed, its current text is
// empty, the city list is cleared, and the district list follows in the same way.
void CTBSenderDlg::FillAndSelectFirst(QComboBox* list, const QString& areaName)
{
    // An area name stands for the provinces only at the top: a level below
    // an empty choice stays empty.
    if (list != m_province && areaName.isEmpty())
        list->clear();
    else
        FillAreaList(list, areaName);
    if (list->count() > 0)
        list->setCurrentIndex(0);
}

// Goes on to OnCityChange because the districts still belong to the previous city once the city
// list has been refilled.
void CTBSenderDlg::OnProvinceChange()
{
    FillAndSelectFirst(m_city, m_province->currentText());
    OnCityChange();
}

void CTBSenderDlg::OnCityChange() { FillAndSelectFirst(m_district, m_city->currentText()); }

void CTBSenderDlg::ShowFieldTip(QWidget* control, const QString& text)
{
    if (!m_tip || !control)
        return;
    // Kept so that TipTarget can report which control the last balloon was for.
    m_tipTarget = control;
    m_tip->ShowAtRect(control, QRect(10, 10, 1, 1), text);
}

// Works on copies of the texts, so the cleaning does not alter what the user sees in the edits.
void CTBSenderDlg::OnSave()
{
    QString province = m_province->currentText();
    QString city = m_city->currentText();
    QString district = m_district->currentText();
    QString address = m_address->text();
    QString name = m_name->text();
    QString mobile = m_mobile->text();
    QString zip = m_zip->text();
    // Cleans before checking, so an input that has nothing left after GetSafeString counts as
    // missing, and the checked texts are exactly the ones stored.
    for (QString* text : {&province, &city, &district, &address, &name, &mobile, &zip})
        CSysBLL::GetSafeString(*text);
    struct Check {
        bool failed;
        QWidget* at;
        const char* tip;
    };
    // The order is the order in which the user is told about gaps. With both mobile and city
    // missing, only the mobile tip appears; the city tip follows at the next attempt. An empty
    // street address passes for kNoStreetCity alone, and its tip points at the district list, not
    // at the address edit.
    const Check checks[] = {
        {name.isEmpty(), m_name, "请填写发货人名称！"},
        {mobile.isEmpty(), m_mobile, "请填写发货人手机号码！"},
        {zip.isEmpty(), m_zip, "请填写发货人邮政编码！"},
        {province.isEmpty(), m_province, "请选择您所在的省！"},
        {city.isEmpty(), m_city, "请选择您所在的市！"},
        {address.isEmpty() && city != QString::fromUtf8(kNoStreetCity), m_district, "请填写您的详细地址！"},
    };
    for (const Check& check : checks) {
        if (check.failed) {
            ShowFieldTip(check.at, QString::fromUtf8(check.tip));
            return;
        }
    }
    // After a failed update the dialog stays open with its inputs, so the user can try again.
    if (!CNetDataBLL().UpdateSenderAddr(m_hub.Main().m_db, name, mobile, zip, province, city, district, address)) {
        SkinMsgBox(StoreTexts::kTitle, kSaveFailed, MsgBox::IconError, MsgBox::ButtonsOk);
        return;
    }
    accept();
}
