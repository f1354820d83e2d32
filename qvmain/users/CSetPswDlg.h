#pragma once
#include "CUsersPopupDlg.h"

class CSkinEdit;
class CSkinLabel;

// The first password of an operator who has none, offered by the login
// dialog. It acts on the operator's ID and sets the password only while
// that operator still has none; an administrator also gives the shop's
// recovery e-mail address. Closes only by cancel (also after success).
class CSetPswDlg : public CUsersPopupDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 236;

    explicit CSetPswDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);

    // The operator, set by the creator before the dialog runs.
    void SetOperator(int id, const QString& name);
    [[nodiscard]] int OperatorId() const { return m_nUserID; }
    [[nodiscard]] QString OperatorName() const { return m_strUserName; }

public slots:
    void OnConfirm() override;

protected:
    void OnInitDialog() override;

private:
    [[nodiscard]] bool IsAdmin() const;

    int m_nUserID = 0;
    QString m_strUserName;
    CSkinLabel* m_lblOperator = nullptr;  // 1367
    CSkinEdit* m_edNew = nullptr;         // 1294
    CSkinEdit* m_edRepeat = nullptr;      // 1295
    CSkinLabel* m_lblEmail = nullptr;     // 2254
    CSkinEdit* m_edEmail = nullptr;       // 2255
    CSkinLabel* m_lblEmailHint = nullptr; // 1748
};
