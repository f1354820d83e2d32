#pragma once
#include <QWidget>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class ICloudDisk;

// The account panel inside the cloud backup dialog: the login form (mode
// 0) with the server address, the account and the password, and the
// loading text (mode 3) while the dialog logs in by itself. Accounts are
// made at the WebDAV provider, so there is no registration form: the link
// and the dialog's 免费注册 say so.
class CKuaipanRegDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 541;
    static constexpr int kHeight = 299;
    static constexpr QSize kSize{kWidth, kHeight};

    CKuaipanRegDlg(CQVMainServices* main, ICloudDisk& disk, QWidget* parent);
    ~CKuaipanRegDlg() override;

    void ShowMode(int mode);
    void SetLoginEmail(const QString& account);
    void SetServer(const QString& server);
    void HideBalloon();
    [[nodiscard]] int Mode() const { return m_mode; }
    [[nodiscard]] CBalloonTip* Balloon() const { return m_tooltip; }

    // The message of the registration link and 免费注册.
    static void ShowNoRegistration();

public slots:
    void OnButtonLogin();

signals:
    // A login succeeded: the dialog takes the ticket and the account.
    void LoggedIn(const QString& ticket, const QString& account, const QString& server, const QString& password);
    // After LoggedIn: the keyring did not keep the password for the next
    // time.
    void PasswordNotKept();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Refuse(QWidget* field, const QString& text);

    CQVMainServices* m_main = nullptr;
    ICloudDisk& m_disk;
    int m_mode = 0;
    CSkinLabel* m_lblServer = nullptr;
    CSkinEdit* m_edServer = nullptr;
    CSkinLabel* m_lblAccount = nullptr;
    CSkinEdit* m_edAccount = nullptr;
    CSkinLabel* m_lblPassword = nullptr;
    CSkinEdit* m_edPassword = nullptr;
    CSkinBtn* m_btnLogin = nullptr;
    CSkinBtn* m_btnRegister = nullptr;
    CSkinBtn* m_btnBanner = nullptr;
    CSkinBtn* m_btnLoading = nullptr;
    CBalloonTip* m_tooltip = nullptr;
};
