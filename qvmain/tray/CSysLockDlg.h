#pragma once
#include <QImage>
#include <QMargins>
#include <QString>
#include <QWidget>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;

// The screen lock: the child window that covers the main window's page area
// while the program is locked. Its locked display shows the logo, "钧衡簿已
// 经被锁定", a lock picture and the Alt+Del hint; its unlock display asks
// for the password of the operator named in m_strUserName and, when the
// password is right (CSysBLL::ValidateLogin2, against its hash), empties
// the input and calls the main window's Unlock(). Only that operator
// unlocks; an empty name unlocks never.
//
// Keys: Esc returns to the locked display; Enter in the password input or
// on 确定 checks the password, on the lock picture opens the input, and
// does nothing elsewhere; a character typed with Alt alone is no input (the
// menus' and hot keys' letters never become a password).
//
// The window covers its parent less kMargins at every size of the parent,
// its content centred in it.
class CSysLockDlg : public QWidget {
    Q_OBJECT
public:
    // The main window's caption strip above, its status line below.
    static constexpr QMargins kMargins{1, 56, 1, 24};

    explicit CSysLockDlg(CQVMainServices* main, QWidget* parent = nullptr);
    ~CSysLockDlg() override;

    // Takes its place in the parent (also done at each resize of it).
    void FitParent();

    // The operator who may unlock; set after the login and after a rename.
    QString m_strUserName;

    // The locked display (also 取消 and Esc).
    void Lock();
    void ShowLockedState();
    // The password input, focused with its text selected.
    void ShowUnlockInput();
    // "钧衡簿正在使用！并且已被锁定。" and the focus on the lock picture.
    void ShowLockedTip();
    // Checks the typed password; nothing while the window is hidden.
    void OnButtonUnlock();

    [[nodiscard]] bool IsUnlockInputShown() const;
    [[nodiscard]] CSkinEdit* PasswordEdit() const { return m_edPassword; }
    [[nodiscard]] CSkinBtn* OkButton() const { return m_btnOk; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_btnCancel; }
    [[nodiscard]] CSkinBtn* LockPicture() const { return m_btnLock; }
    [[nodiscard]] CSkinBtn* TitleLine() const { return m_btnTitle; }
    [[nodiscard]] CBalloonTip* Balloon() const { return m_tooltip; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutControls();
    void SetTitle(const QString& text);
    // Handles the keys of the table above; true when the key was consumed.
    bool HandleKey(int key, QWidget* focus);

    CQVMainServices* m_main;
    CSkinEdit* m_edPassword = nullptr;  // 1395
    CSkinBtn* m_btnOk = nullptr;        // 1192
    CSkinBtn* m_btnCancel = nullptr;    // 1193
    CSkinBtn* m_btnHint = nullptr;      // 1800
    CSkinBtn* m_btnTitle = nullptr;     // 1799
    CSkinBtn* m_btnLock = nullptr;      // 1587
    CSkinBtn* m_btnLogo = nullptr;      // 1798
    QImage m_makerLogo;
    QImage m_topBar;
    CBalloonTip* m_tooltip = nullptr;
};
