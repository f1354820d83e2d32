#pragma once
#include <CChildPageDlg.h>

#include <QString>
#include <array>
#include <functional>
#include <memory>

class CQVMainServices;
class CSkinBtn;
class QDialog;

// The page "淘宝数据同步" of the main window: five commands (shop,
// products, orders, refunds, waybill print list), each a picture and a
// text button. A command first makes sure a marketplace login is held: when
// none is, the login runs with the command as its follow-up, which runs
// the command itself once the login succeeds. The hub carries the account
// that the store dialogs put into their requests.
class CTBDataSyncDlg : public CChildPageDlg {
    Q_OBJECT
public:
    enum Command { kShop = 1, kProducts = 2, kOrders = 3, kRefunds = 4, kWaybills = 5, kCommandCount = 5 };
    // Makes the dialog of a command; a command without one does nothing.
    using DialogFactory = std::function<std::unique_ptr<QDialog>(CTBDataSyncDlg& hub)>;
    // Runs a dialog to its end (exec by default; tests drive it).
    using DialogRunner = std::function<void(QDialog&)>;
    using UrlOpener = std::function<int(const QString&)>;

    explicit CTBDataSyncDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CTBDataSyncDlg() override;

    // Takes the main window's marketplace account; false when none is held.
    bool CheckTBLogin();
    // Runs the login with the follow-up command; returns when it closes.
    void ShowTBLogin(int followUp);
    // A login went through: the hub and the main window keep the account,
    // and the main window keeps the session alive.
    void OnTBLoginOK(const QString& account);
    // Opens the command's dialog and records its operation when it closes;
    // other numbers do nothing.
    void RunCommand(int command);
    // A command as its buttons run it: the login first when none is held.
    void OnCommand(int command);
    void OnSyncShop() { OnCommand(kShop); }
    void OnSyncProducts() { OnCommand(kProducts); }
    void OnSyncOrders() { OnCommand(kOrders); }
    void OnSyncRefunds() { OnCommand(kRefunds); }
    void OnWaybillPrint() { OnCommand(kWaybills); }

    [[nodiscard]] const QString& Account() const { return m_strAccount; }
    [[nodiscard]] CQVMainServices& Main() const { return m_main; }
    // The operation recorded when a command's dialog closes ("450" ...).
    [[nodiscard]] static QString OperationOf(int command);

    void SetCommandDialog(int command, DialogFactory factory);
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    void RunDialog(QDialog& dialog) const;
    // Where the login opens the authorisation page (CUtil::OpenUrl).
    void SetUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    int OpenUrl(const QString& url) const;

    [[nodiscard]] CSkinBtn* PictureButton(int command) const { return m_pictures.at(size_t(command - 1)); }
    [[nodiscard]] CSkinBtn* TextButton(int command) const { return m_texts.at(size_t(command - 1)); }
    [[nodiscard]] CSkinBtn* TitleButton() const { return m_btnTitle; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void LayoutControls();

    CQVMainServices& m_main;
    QString m_strAccount;
    CSkinBtn* m_btnTitle = nullptr;
    std::array<CSkinBtn*, kCommandCount> m_pictures{};
    std::array<CSkinBtn*, kCommandCount> m_texts{};
    std::array<DialogFactory, kCommandCount> m_dialogs;
    DialogRunner m_runDialog;
    UrlOpener m_openUrl;
};
