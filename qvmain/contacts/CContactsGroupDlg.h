#pragma once
#include <CSkinDlg.h>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;

// Adds contact groups, or renames one. The creator sets m_strName (empty to
// add) before exec(). Adding keeps the dialog open for the next group and
// says GroupAdded after each; a rename ends it with OK. Refusals are
// balloons at the name edit and keep the typed name.
class CContactsGroupDlg : public CSkinDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 130;

    explicit CContactsGroupDlg(QWidget* parent, CQVMainServices* main);
    ~CContactsGroupDlg() override;

    QString m_strName;

    void OnInitDialog();
    void OnSave();

    [[nodiscard]] CSkinEdit* NameEdit() const { return m_edName; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }

signals:
    // A group was added; the address book reloads its tree.
    void GroupAdded();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowTip(const QString& text);

    CQVMainServices* m_main;
    QString m_strOldName;
    CSkinLabel* m_lblName = nullptr;
    CSkinEdit* m_edName = nullptr;   // 2466
    CSkinBtn* m_btnSave = nullptr;   // 2080
    CSkinBtn* m_btnCancel = nullptr; // 1890
    CSkinBtn* m_btnClose = nullptr;  // 1503
    CBalloonTip* m_tip = nullptr;
    bool m_initDone = false;
};
