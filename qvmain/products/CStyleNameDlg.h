#pragma once
#include <CSkinDlg.h>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;

// "款型维护": adds a style type (m_nID 0 or less) or gives one a new name
// (m_nID its ID, m_strOldName its name). m_strName is the proposed name.
// Accepted means the style type was stored; a refusal is a balloon tip at
// the name and the dialog stays open with its input.
class CStyleNameDlg : public CSkinDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 160;
    static constexpr int kMaxNameChars = 30;

    // main: g_pMainDlg when null.
    explicit CStyleNameDlg(QWidget* parent = nullptr, CQVMainServices* main = nullptr);
    ~CStyleNameDlg() override;

    int m_nID = 0;
    QString m_strName;
    QString m_strOldName;

    void OnInitDialog();
    // Stores the name; true when the dialog closed with OK.
    bool OnOK();
    void OnCancel();

    [[nodiscard]] CSkinEdit* NameEdit() const { return m_edName; }
    [[nodiscard]] CSkinBtn* OkButton() const { return m_btnOK; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowTip(const QString& text);
    // 0 stored, 2 the name is taken, else failed.
    int Store(const QString& name);

    CQVMainServices* m_main;
    CSkinLabel* m_lblName = nullptr;  // 2415
    CSkinEdit* m_edName = nullptr;    // 2416
    CSkinBtn* m_btnOK = nullptr;      // 2413
    CSkinBtn* m_btnCancel = nullptr;  // 2414
    CSkinBtn* m_btnClose = nullptr;   // 1194
    CBalloonTip* m_tip = nullptr;
    QString m_errText;
    bool m_initDone = false;
};
