#pragma once
#include <CSkinDlg.h>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;

// "尺码－新增": adds a size to a style type (made when missing) and hands
// the size back in m_strSizeName. Accepted only once the size is stored or
// a stopped one started again; a duplicate or a failure keeps the dialog
// open, so the caller never adds a second column for the same size.
class CAddSizeDlg : public CSkinDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 170;
    static constexpr int kMaxNameChars = 30;

    // main: g_pMainDlg when null.
    explicit CAddSizeDlg(QWidget* parent = nullptr, CQVMainServices* main = nullptr);
    ~CAddSizeDlg() override;

    QString m_strStyleName;  // in
    QString m_strSizeName;   // out, after OK

    void OnInitDialog();
    void OnSave();
    void OnCancel();

    [[nodiscard]] CSkinEdit* SizeEdit() const { return m_edSize; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_btnSave; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowTip(const QString& text);

    CQVMainServices* m_main;
    CSkinLabel* m_lblStyle = nullptr;      // 2422
    CSkinLabel* m_lblStyleName = nullptr;  // 1587
    CSkinLabel* m_lblSize = nullptr;       // 1530
    CSkinEdit* m_edSize = nullptr;         // 2423
    CSkinBtn* m_btnSave = nullptr;         // 2080
    CSkinBtn* m_btnCancel = nullptr;       // 1890
    CSkinBtn* m_btnClose = nullptr;        // 1503
    CBalloonTip* m_tip = nullptr;
    bool m_initDone = false;
};
