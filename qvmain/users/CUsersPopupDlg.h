#pragma once
#include "UsersBalloon.h"

#include <QDialog>

#include <functional>

class CQVMainServices;
class CSkinBtn;

// What the password and name dialogs share: a skinned pop-up with its title,
// a confirm and a cancel button at the bottom right and the close button at
// the top right; refusals as balloons 5 pixels inside the field's top-left
// corner; Enter acts only on a focused button (or on the fields a dialog
// names), Esc does nothing; outcomes of a whole operation go to the message
// box.
class CUsersPopupDlg : public QDialog {
    Q_OBJECT
public:
    // (caption, text, icon style, button mode) -> 1 OK, 2 Cancel.
    using MessageBox = std::function<int(const QString&, const QString&, int, int)>;
    static constexpr int kIconPass = 16;
    static constexpr int kIconWarning = 48;

    CUsersPopupDlg(CQVMainServices* main, QWidget* parent, const QString& confirmText, const QString& cancelText);
    ~CUsersPopupDlg() override;

    // SkinMsgBox by default; tests record instead.
    void SetMessageBox(MessageBox box) { m_messageBox = std::move(box); }
    [[nodiscard]] const UsersBalloon& Balloon() const { return m_balloon; }
    [[nodiscard]] CQVMainServices* Main() const { return m_main; }

protected:
    // Runs once, when the dialog is first shown; a dialog without the main
    // window closes at once.
    virtual void OnInitDialog() = 0;
    virtual void OnConfirm() = 0;
    // Fields on which Enter confirms too.
    [[nodiscard]] virtual bool ConfirmsOnEnter(const QWidget* focus) const;

    // The balloon at a point of the field (5, 5 by default); the field gets
    // the focus.
    void Refuse(QWidget* field, const QString& text, QPoint at = QPoint(5, 5));
    int Message(const QString& text, int icon);
    void CloseWithoutMain();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    CSkinBtn* m_btnConfirm = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinBtn* m_btnClose = nullptr;

private:
    void PlaceButtons();

    CQVMainServices* m_main = nullptr;
    UsersBalloon m_balloon;
    MessageBox m_messageBox;
    bool m_initDone = false;
};
