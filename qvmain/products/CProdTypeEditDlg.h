#pragma once
#include <CSkinDlg.h>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;

// Adds a product category, or renames and moves one. The creator sets
// m_strTypeName (empty for a new category) and m_strParentName (the parent
// to preselect) before exec(); after Accepted both hold the saved name, so
// the creator can reselect it; after Cancel m_strParentName is empty.
// Refusals are balloon tips at the name field; the dialog keeps its input.
class CProdTypeEditDlg : public CSkinDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 324;
    static constexpr int kHeight = 160;
    static constexpr int kMaxNameChars = 30;

    // main: g_pMainDlg when null.
    explicit CProdTypeEditDlg(QWidget* parent = nullptr, CQVMainServices* main = nullptr);
    ~CProdTypeEditDlg() override;

    QString m_strTypeName;
    QString m_strParentName;

    // Builds the title, the name and the parent list from the members; runs
    // by itself when the dialog is first shown.
    void OnInitDialog();
    void OnSelChangeParent();
    void OnOK();
    void OnCancel();

    [[nodiscard]] int ParentID() const { return m_nParentID; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillParents();
    void SelectParent();
    void ShowTip(const QString& text);
    // The tip, then the whole name selected and focused.
    void RefuseName(const QString& text);
    // The category's saved; the chosen parent, or the root when the choice
    // no longer names a category.
    [[nodiscard]] int SaveParentID();

    CQVMainServices* m_main;
    CSkinLabel* m_lblParent = nullptr;  // 1532
    CSkinComboBox* m_cbParent = nullptr;  // 1268
    CSkinLabel* m_lblName = nullptr;    // 1379
    CSkinEdit* m_edName = nullptr;      // 1292
    CSkinBtn* m_btnOK = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinBtn* m_btnClose = nullptr;  // 1194
    CBalloonTip* m_tip = nullptr;
    QString m_strChosenParent;
    int m_nParentID = 0;
    bool m_initDone = false;
};
