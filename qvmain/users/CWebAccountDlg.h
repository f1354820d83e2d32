#pragma once
#include "CUsersPopupDlg.h"
#include "WebAccountPortal.h"

#include <CancelToken.h>

#include <QImage>

#include <functional>
#include <memory>

class CGrapRadioBox;
class CSkinEdit;
class CSkinLabel;
class QThread;

// Binds the installation to an account of the maker's web service: a new
// member registers (account, password, e-mail, each checked as it is left),
// an existing member signs in. The service's answer is stored as the web
// account (its password in the keyring only), handed to the main window and
// signed on. Every request runs on a worker; meanwhile the dialog takes no
// input and shows the wait cursor. exec() always ends Rejected: the creator
// reads m_bSucceeded.
class CWebAccountDlg : public CUsersPopupDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 280;

    explicit CWebAccountDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);
    ~CWebAccountDlg() override;

    // The system menu's 注册与登录 (1023, new member) and 重新登录 (1038,
    // existing member): runs the dialog; its result, 0 for other commands.
    static int RunSystemCommand(int command, CQVMainServices* main, QWidget* parent);

    // 1 opens the new-member form, anything else the existing-member form;
    // read once, when the dialog is first shown.
    int m_nMode = 1;
    bool m_bSucceeded = false;
    QString m_strAccount;
    QString m_strPassword;

    // The portal's addresses and keys (the INI settings by default).
    void SetHosts(const ServiceHosts& hosts) { m_portal = WebAccountPortal(hosts); }
    // A request is out: input is ignored until its answer is handled.
    [[nodiscard]] bool IsBusy() const { return m_worker != nullptr; }
    [[nodiscard]] bool IsNewMember() const;
    [[nodiscard]] bool AccountValid() const { return m_bAccountOk; }
    [[nodiscard]] bool PasswordValid() const { return m_bPasswordOk; }
    [[nodiscard]] bool EmailValid() const { return m_bEmailOk; }
    [[nodiscard]] bool AllFieldsValid() const { return m_bAccountOk && m_bPasswordOk && m_bEmailOk; }

public slots:
    void OnButtonRegister();
    void OnRadioExisting();
    void OnRadioNew();

protected:
    void OnInitDialog() override;
    void OnConfirm() override { OnButtonRegister(); }
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Then = std::function<void()>;

    void ApplyMode(bool newMember);
    void SetHint(CSkinLabel* hint, const QString& text, COLORREF color);

    void OnChangeAccount();
    void OnChangePassword();
    void OnChangeConfirm();
    void OnChangeEmail();
    // The checks of a field that is left; those that ask the service call
    // then once the answer is handled, the others at once.
    void OnKillfocusAccount(const Then& then = {});
    void OnKillfocusPassword();
    void OnKillfocusConfirm();
    void OnKillfocusEmail(const Then& then = {});
    // Enter in the new-member form: the pending checks, then the submit.
    void CheckPendingThenSubmit();

    void SignIn();
    void Register();
    void OnSignInReply(const QString& account, const QString& password, const QString& reply);
    void OnRegisterReply(const QString& account, const QString& password, const QString& email,
                         const QString& reply);
    // Hands the confirmed account to the main window and signs it on.
    void TakeAccount(const QString& account, const QString& password, bool registered);
    void Tip(CSkinEdit* field, const QString& text);

    // GET on the worker; done runs on this thread with the reply.
    void Request(const QString& url, std::function<void(const QString&)> done);
    void EndRequest();

    WebAccountPortal m_portal;
    CancelToken m_cancel;
    QThread* m_worker = nullptr;
    QString m_reply;
    bool m_bAccountOk = false;
    bool m_bPasswordOk = false;
    bool m_bEmailOk = false;
    bool m_bSubmitting = false;
    bool m_bSubmitAfterRequest = false;
    bool m_bInputBlocked = false;
    bool m_bNewMember = true;

    CSkinBtn* m_btnQuestion = nullptr;      // 1587
    CGrapRadioBox* m_rdoExisting = nullptr;  // 1633
    CGrapRadioBox* m_rdoNew = nullptr;       // 1544
    CSkinBtn* m_btnHeading = nullptr;       // 1727
    QList<QWidget*> m_newMemberControls;
    QList<QWidget*> m_existingControls;
    CSkinEdit* m_edAccount = nullptr;   // 1394
    CSkinEdit* m_edPassword = nullptr;  // 1395
    CSkinEdit* m_edConfirm = nullptr;   // 1396
    CSkinEdit* m_edEmail = nullptr;     // 1397
    CSkinLabel* m_lblAccountHint = nullptr;   // 1398
    CSkinLabel* m_lblPasswordHint = nullptr;  // 1399
    CSkinLabel* m_lblConfirmHint = nullptr;   // 1400
    CSkinLabel* m_lblEmailHint = nullptr;     // 1401
    CSkinEdit* m_edSignAccount = nullptr;   // 1724
    CSkinEdit* m_edSignPassword = nullptr;  // 1726
};
