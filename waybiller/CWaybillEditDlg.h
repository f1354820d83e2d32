#pragma once
#include "WaybillRecord.h"

#include <CProjectPickerDlg.h>
#include <CSkinDlg.h>

#include <QHash>
#include <QPointer>

class CBalloonTip;
class CSkinBtn;
class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;
class QComboBox;

// The form of one waybill, new or stored: sender, receiver with their
// areas, courier and express number. A name typed in lists the saved
// senders (receivers) that contain it; a pick fills mobile, post code,
// address and areas. Refusals are balloon tips at the field. A new bill
// saved keeps the form open for the next one; a stored bill saved closes
// it with OK.
//
//   CWaybillEditDlg dlg(this);
//   dlg.Prepare(id, QStringLiteral("快递单打印－修改"));   // id "0": new
//   dlg.exec();
class CWaybillEditDlg : public CSkinDlg {
    Q_OBJECT
public:
    // Control ids of the form (its fields, boxes and buttons).
    enum Id {
        SellerName = 1045,
        SellerPhone = 1055,
        SellerMobile = 1047,
        SellerCompany = 1115,
        SellerPostCode = 1048,
        FromState = 1088,
        FromCity = 1089,
        FromDistrict = 1090,
        SellerAddr = 1091,
        BuyerName = 1052,
        BuyerPhone = 1057,
        BuyerMobile = 1053,
        BuyerCompany = 1117,
        BuyerPostCode = 1054,
        ToState = 1092,
        ToCity = 1093,
        ToDistrict = 1094,
        BuyerAddr = 1095,
        Courier = 1097,
        ExpressId = 1096,
        SaveButton = 1100,
        CloseButton = 1101,
        CloseBox = 1001,
        SellerDrop = 1112,
        BuyerDrop = 1113,
        UpdateAreaButton = 1125,
    };
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 372;
    // Saved persons: 1 senders, 2 receivers.
    static constexpr int kSender = 1;
    static constexpr int kReceiver = 2;

    explicit CWaybillEditDlg(QWidget* parent = nullptr);
    ~CWaybillEditDlg() override;

    // The bill ("0" or empty for a new one) and the caption, before it runs.
    void Prepare(const QString& id, const QString& caption);
    // Caption, areas, couriers and the stored bill; run by the first show.
    void OnInitDialog();
    void OnButtonSave();
    void OnButtonUpdateArea();
    void OnButtonClose();
    // Lists the saved persons of the type whose name contains the text.
    void ShowContactPopup(const QString& text, int type);
    // A name was picked in the edit of that id: the person's details.
    void OnSelectExpressUser(int editId);

    // The control of a field of WaybillFields.h, 0 for one the form keeps.
    [[nodiscard]] static int FieldControl(QString WaybillRecord::*member);
    [[nodiscard]] QWidget* Control(int id) const { return m_controls.value(id); }
    [[nodiscard]] CSkinEdit* Edit(int id) const;
    [[nodiscard]] QComboBox* Box(int id) const;
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }
    [[nodiscard]] CProjectPickerDlg* Picker() const { return m_picker; }
    [[nodiscard]] const WaybillRecord& Record() const { return m_record; }
    [[nodiscard]] QString BillId() const { return m_id; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    CSkinEdit* AddEdit(int id, int maxChars);
    CSkinComboBox* AddBox(int id);
    CSkinBtn* AddButton(int id, const QString& text, const QString& stem);
    void Initialise();
    void InitAreaCombos();
    void InitCourierCombo();
    void LoadBill();
    // One box with the children of the named area (the provinces for the
    // empty name of a province box), the first selected.
    void FillAreaCombo(int boxId, const QString& parentName);
    // A province chosen: its cities, then what a city chosen does.
    void OnSelchangeState(int stateId);
    void OnSelchangeCity(int cityId);
    // Selects the first entry that begins with the name (made safe first);
    // a name not listed leaves the selection. The boxes below are left as
    // they are (ShowAreas refills them).
    void SelectArea(int boxId, const QString& name);
    void ShowAreas(int stateId, const QString& state, const QString& city, const QString& district);
    void ReadControls();
    // The first refusal of the form's checks, as a tip at its field.
    [[nodiscard]] bool Validate();
    void Refuse(int id, const QString& text);
    void HidePicker();

    QHash<int, QWidget*> m_controls;
    CSkinLabel* m_headings[3] = {};
    QList<QPair<CSkinLabel*, QRect>> m_captions;
    CBalloonTip* m_tip = nullptr;
    QPointer<CProjectPickerDlg> m_picker;
    WaybillRecord m_record;
    QString m_id = QStringLiteral("0");
    QString m_caption;
    bool m_initDone = false;
};
