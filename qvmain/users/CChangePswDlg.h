#pragma once
#include "CUsersPopupDlg.h"

class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;

// Changes the password of an enabled operator after the old one is given
// (an operator without a password gives none). Preselects the logged-in
// operator. Closes only by cancel (also after success).
class CChangePswDlg : public CUsersPopupDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 250;

    explicit CChangePswDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);

public slots:
    void OnOperatorChanged();
    void OnConfirm() override;

protected:
    void OnInitDialog() override;

private:
    QString m_strPreselect;
    CSkinLabel* m_lblOperator = nullptr;  // 1367
    CSkinComboBox* m_cbUser = nullptr;    // 1683
    CSkinLabel* m_lblOld = nullptr;       // 1680
    CSkinEdit* m_edOld = nullptr;         // 1293
    CSkinLabel* m_lblNoPassword = nullptr;  // 1748
    CSkinEdit* m_edNew = nullptr;         // 1294
    CSkinEdit* m_edRepeat = nullptr;      // 1295
};
