#pragma once
#include <CSkinDlg.h>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;

// What the password and name dialogs share: a skinned pop-up with its title,
// a confirm and a cancel button at the bottom right and the close button at
// the top right; refusals as balloons beside the field, which gets the
// focus; Enter acts only on a focused button (or on the fields a dialog
// names), Esc does nothing unless a dialog lets it cancel; outcomes of a whole operation go to SkinMsgBox.
class CUsersPopupDlg : public CSkinDlg {
    Q_OBJECT
public:
    CUsersPopupDlg(CQVMainServices* main, QWidget* parent, const QString& confirmText, const QString& cancelText);
    ~CUsersPopupDlg() override;

    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_balloon; }
    [[nodiscard]] CQVMainServices* Main() const { return m_main; }

protected:
    // Runs once, when the dialog is first shown; a dialog without the main
    // window closes at once.
    virtual void OnInitDialog() = 0;
    virtual void OnConfirm() = 0;
    // Fields on which Enter confirms too.
    [[nodiscard]] virtual bool ConfirmsOnEnter(const QWidget* focus) const;

    // The balloon at a point of the field (5, 5 inside its top-left corner
    // by default).
    void Refuse(QWidget* field, const QString& text, QPoint at = QPoint(5, 5));
    // The outcome "提示信息" box with one OK button.
    void Message(const QString& text, int iconStyle);
    void CloseWithoutMain();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Esc closes (with cancel) only where the dialog says so.
    bool m_bEscapeCloses = false;
    CSkinBtn* m_btnConfirm = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinBtn* m_btnClose = nullptr;

private:
    CQVMainServices* m_main = nullptr;
    CBalloonTip* m_balloon = nullptr;
    bool m_initDone = false;
};
