#pragma once
#include "StoreUi.h"

#include <QString>

class CBalloonTip;
class CSkinBtn;
class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;
class CTBDataSyncDlg;
class QComboBox;
class QKeyEvent;

// The sender address every waybill of a print job carries,
// "钧衡簿-快递单发货设置": name, mobile, post code and the area chosen from
// net_tbcity (province, city, district) with the street address; stored as
// the one row of net_tbaddress. Ends with OK only after a save went through.
class CTBSenderDlg : public CStorePopupDlg {
    Q_OBJECT
public:
    static constexpr int kTipMs = 3000;
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 230;
    // The one city whose addresses need no street.
    static constexpr const char* kNoStreetCity = "东莞市";

    explicit CTBSenderDlg(CTBDataSyncDlg& hub, QWidget* parent = nullptr);
    ~CTBSenderDlg() override;

    void OnSave();
    void OnProvinceChange();
    void OnCityChange();
    // Lists the children of the named area; a failed query leaves the list
    // as it was.
    void FillAreaList(QComboBox* list, const QString& areaName);
    void ShowFieldTip(QWidget* control, const QString& text);

    [[nodiscard]] CSkinEdit* NameEdit() const { return m_name; }
    [[nodiscard]] CSkinEdit* MobileEdit() const { return m_mobile; }
    [[nodiscard]] CSkinEdit* ZipEdit() const { return m_zip; }
    [[nodiscard]] CSkinEdit* AddressEdit() const { return m_address; }
    [[nodiscard]] CSkinComboBox* ProvinceList() const { return m_province; }
    [[nodiscard]] CSkinComboBox* CityList() const { return m_city; }
    [[nodiscard]] CSkinComboBox* DistrictList() const { return m_district; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_btnSave; }
    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_tip; }
    // Where the last tip pointed.
    [[nodiscard]] QWidget* TipTarget() const { return m_tipTarget; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    // Fills the list from the area and selects its first entry.
    void FillAndSelectFirst(QComboBox* list, const QString& areaName);

    CTBDataSyncDlg& m_hub;
    CSkinLabel* m_lblName = nullptr;
    CSkinEdit* m_name = nullptr;
    CSkinLabel* m_lblMobile = nullptr;
    CSkinEdit* m_mobile = nullptr;
    CSkinLabel* m_lblZip = nullptr;
    CSkinEdit* m_zip = nullptr;
    CSkinLabel* m_lblArea = nullptr;
    CSkinComboBox* m_province = nullptr;
    CSkinComboBox* m_city = nullptr;
    CSkinComboBox* m_district = nullptr;
    CSkinEdit* m_address = nullptr;
    CSkinLabel* m_note = nullptr;
    CSkinBtn* m_btnSave = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CBalloonTip* m_tip = nullptr;
    QWidget* m_tipTarget = nullptr;
};
