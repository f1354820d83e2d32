#pragma once
#include "CapsLockState.h"
#include "LoginOperators.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <functional>
#include <vector>

class CBalloonTip;
class CGrapChexBox;
class CQVMainServices;
class CSkinBtn;
class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;

// The login at start-up: the enabled operators in a combo box, the chosen
// one's avatar, the password (or the remember token), the Caps Lock hint and
// the links to set a first password and to find a forgotten one. exec()
// gives Accepted after a successful login, Rejected otherwise (the program
// then ends). A caption-less pop-up painted from the login pictures.
class CUserLoginDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 553;
    static constexpr int kHeight = 253;

    explicit CUserLoginDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);
    ~CUserLoginDlg() override;

    // Results, read after Accepted.
    QString m_strUserName;
    QString m_strUserID;  // the operator's ID as decimal text
    bool m_bIsAdmin = false;
    bool m_bFirstUse = false;

    // Where the dialog opens addresses (CUtil::OpenUrl by default) and reads
    // Caps Lock (the X display by default); tests put their own.
    void SetUrlOpener(std::function<int(const QString&)> opener) { m_openUrl = std::move(opener); }
    void SetCapsLockReader(CapsLockState::Reader reader) { m_capsLock = std::move(reader); }

    // The operators listed, entry i for combo item i.
    [[nodiscard]] const std::vector<LoginOperator>& Operators() const { return m_operators; }
    [[nodiscard]] int LastUserIndex() const { return m_nLastUser; }
    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_balloon; }

public slots:
    void OnSelChangeUser(int index);
    void OnButtonLogin();
    void OnSetPassword();
    void OnFindPassword();
    void OnAdvert();
    void ReloadUsers();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetupSkin();
    void FillUsers();
    void ShowAvatar(const QString& name);
    void ShowRemembered(const LoginOperator* op);
    // Unticks the remember box where no keyring keeps the login, saying so
    // once.
    void KeepRememberOnlyWithKeyring();
    void UpdatePasswordHint(const QString& name);
    void LayoutControls();
    void DrawFrame(QPainter& p) const;
    void ShowDatabaseError();
    void OnCapsTimer();
    void OnPasswordChanged(const QString& text);
    [[nodiscard]] bool CapsLockOn() const;
    [[nodiscard]] const LoginOperator* SelectedOperator() const;
    [[nodiscard]] QPoint BelowField(const QWidget* field, int dx) const;
    void OpenAddress(const QString& url) const;
    void RecordUse(const QString& funcNo) const;

    CQVMainServices* m_main = nullptr;
    std::vector<LoginOperator> m_operators;
    int m_nLastUser = 0;
    bool m_bCapsLock = false;
    // The remember token stands in the password box until it is edited.
    bool m_bTokenShown = false;
    bool m_bToldNoKeyring = false;
    bool m_bNoKeyringPending = false;
    QImage m_frameLeft;
    QImage m_frameMiddle;
    QImage m_frameRight;
    QImage m_avatarFrame;
    CBalloonTip* m_balloon = nullptr;
    QTimer* m_capsTimer = nullptr;    // timer 2
    QTimer* m_redrawTimer = nullptr;  // timer 1
    std::function<int(const QString&)> m_openUrl;
    CapsLockState::Reader m_capsLock;

    CSkinComboBox* m_cbUser = nullptr;     // 1366
    CSkinEdit* m_edPassword = nullptr;     // 1365
    CGrapChexBox* m_chkRemember = nullptr; // 1459
    CSkinBtn* m_btnLogin = nullptr;        // 1407
    CSkinBtn* m_btnCancel = nullptr;       // 1408, never shown
    CSkinBtn* m_btnClose = nullptr;        // 1194
    CSkinBtn* m_btnFindPsw = nullptr;      // 1684
    CSkinBtn* m_btnSetPsw = nullptr;       // 1685
    CSkinLabel* m_lblUser = nullptr;       // 1367
    CSkinLabel* m_lblPassword = nullptr;   // 1368
    CSkinLabel* m_lblHint = nullptr;       // 1730
    CSkinBtn* m_btnAvatar = nullptr;       // 1530
    CSkinBtn* m_btnPicture = nullptr;      // 1587
};
