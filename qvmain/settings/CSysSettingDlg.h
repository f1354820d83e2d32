#pragma once
#include <CCaptionlessDlg.h>

#include <functional>

class CBalloonTip;
class CGrapChexBox;
class CMarluneSkinTab;
class CQVMainServices;
class CSkinBtn;
class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;
class QLabel;

// The shop profile (tab "店铺信息": SystemInfo) and the program-wide
// settings (tab "系统设置": SysSetting, the closing choice of QVMain.ini,
// the autostart entry). The industry features and the autostart boxes take
// effect at once; everything else waits for "保存(&O)", which writes it in
// one transaction or not at all. Accepted after a good save, Rejected by
// 取消 and the close button.
class CSysSettingDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 390;
    enum Page { ShopPage = 1, SystemPage = 2 };

    explicit CSysSettingDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);
    ~CSysSettingDlg() override;

    // Commands 1022 (shop information first) and 1039 (system settings
    // first) and the header's avatar: runs the dialog, its result.
    static int RunSystemCommand(CQVMainServices* main, QWidget* parent, bool systemPageFirst);

    // Which page the dialog opens on; set before it is shown.
    int m_bShowShopInfo = 1;
    int m_bShowSysSetting = 0;
    // Runs the avatar dialog; true when it stored a picture. Tests set it.
    std::function<bool()> m_runAvatarDialog;
    // Whether the desktop has a tray to minimise into (as the desktop says;
    // tests set it before the dialog is shown); without one the page says
    // that closing minimises to the task bar.
    bool m_bTrayAvailable = true;

    [[nodiscard]] int CurrentPage() const { return m_nCurPage; }
    [[nodiscard]] CBalloonTip* Balloon() const { return m_tooltip; }
    // The industry and the features flag as they were when a dialog last
    // opened; kept between openings.
    [[nodiscard]] static QString OpenTimeIndustry();
    [[nodiscard]] static bool OpenTimeIndustryFeature();

    // The first input refusal of a save, in the order the owner is told:
    // the balloon text and which field it points at; empty when all pass.
    enum class Field { None, Email, QQ, Industry };
    struct Refusal {
        Field field = Field::None;
        QString text;
    };
    [[nodiscard]] static Refusal CheckInput(const QString& email, const QString& qq, const QString& industry,
                                            bool isAdmin);

public slots:
    void OnButtonSave();
    void OnTabChanged(int index);
    void OnSelChangeIndustry(int index);
    void OnCheckUseIndustry();
    void OnCheckProdCode();
    void OnSelChangePriceDecimals(int index);
    void OnSelChangeCountDecimals(int index);
    void OnCheckAutoRun();
    void OnButtonChangeAvatar();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SaveInput;

    void BuildShopPage();
    void BuildSystemPage();
    void OnInitDialog();
    void LoadShopProfile();
    void LoadSystemSettings();
    void ShowShopPage();
    void ShowSystemPage();
    void ShowPageControls(const QList<QWidget*>& shown, const QList<QWidget*>& hidden);
    void LayoutControls();
    void LayoutShopPage();
    void LayoutSystemPage();
    void RefreshAvatar();
    void SelectOperMode(const QString& mode);
    void SelectExitChoice(bool exitProgram);
    void Refuse(QWidget* at, const QString& text);
    // The writes of a save in one transaction; false (all rolled back, the
    // owner told) when one failed.
    bool StoreSettings(const SaveInput& in);
    void ShowRestartNotices();
    [[nodiscard]] QString IniPath() const;
    [[nodiscard]] bool ClothingDataUsed() const;
    [[nodiscard]] bool IsStandardMode() const;

    CQVMainServices* m_main = nullptr;
    bool m_initialised = false;
    int m_nCurPage = ShopPage;
    QString m_strOperMode;
    QString m_strIndustry;
    int m_nIndustryIndex = 0;
    int m_nPriceDecimals = 2;
    int m_nCountDecimals = 2;
    bool m_bLibraryDownload = false;

    CMarluneSkinTab* m_tab = nullptr;
    CSkinBtn* m_btnSave = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinBtn* m_btnClose = nullptr;

    // Page 店铺信息.
    QList<QWidget*> m_shopControls;
    CSkinEdit* m_edShopName = nullptr;
    CGrapChexBox* m_rdWholesale = nullptr;
    CGrapChexBox* m_rdRetail = nullptr;
    CGrapChexBox* m_rdBoth = nullptr;
    CSkinComboBox* m_cbIndustry = nullptr;
    CSkinEdit* m_edAddress = nullptr;
    CSkinEdit* m_edContact = nullptr;
    CSkinEdit* m_edEmail = nullptr;
    CSkinEdit* m_edQQ = nullptr;
    CSkinBtn* m_btnAvatar = nullptr;
    CSkinBtn* m_btnChangeAvatar = nullptr;
    CSkinLabel* m_barComplete = nullptr;
    QList<QLabel*> m_shopLabels;

    // Page 系统设置.
    QList<QWidget*> m_systemControls;
    CGrapChexBox* m_chkProdCode = nullptr;
    CGrapChexBox* m_chkIndustry = nullptr;
    CSkinComboBox* m_cbPriceDecimals = nullptr;
    CSkinComboBox* m_cbCountDecimals = nullptr;
    CGrapChexBox* m_rdToTray = nullptr;
    CGrapChexBox* m_rdExit = nullptr;
    QLabel* m_lblNoTray = nullptr;
    CGrapChexBox* m_chkAutoRun = nullptr;
    QList<QLabel*> m_systemLabels;

    CBalloonTip* m_tooltip = nullptr;
};
