#pragma once
#include "CUsersPopupDlg.h"

class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;

// Renames an enabled operator once that operator's password is given.
// m_strName: in, the operator to preselect; out after Accepted, the new name
// as stored. Renaming the logged-in operator renames the main window's
// operator too.
class CRenameUserDlg : public CUsersPopupDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 262;

    explicit CRenameUserDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);

    QString m_strName;

public slots:
    void OnOperatorChanged();
    void OnConfirm() override;

protected:
    void OnInitDialog() override;
    [[nodiscard]] bool ConfirmsOnEnter(const QWidget* focus) const override;

private:
    CSkinComboBox* m_cbUser = nullptr;    // 1491
    CSkinEdit* m_edName = nullptr;        // 1366
    CSkinLabel* m_lblPassword = nullptr;  // 1368
    CSkinEdit* m_edPassword = nullptr;    // 1367
};
