#pragma once
#include <CSkinDlg.h>

#include <CProjectPickerDlg.h>
#include <QPointer>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;

// Adds contacts to a group, or edits one. The creator sets the group, name,
// mobile and ID (0 or less for a new contact) before exec(). Each save is
// one unit of work; refusals are balloons at the field concerned and keep
// the typed texts. Adding keeps the dialog open for the next contact and
// says ContactAdded after each; an edit ends it with OK, m_bChanged telling
// whether group, name or mobile changed.
class CEditContactDlg : public CSkinDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 190;

    explicit CEditContactDlg(QWidget* parent, CQVMainServices* main);
    ~CEditContactDlg() override;

    QString m_strGroup;
    QString m_strName;
    QString m_strMobile;
    int m_nID = 0;
    bool m_bChanged = false;

    void OnInitDialog();
    void OnSave();
    // Opens the group list under the group edit.
    void OnDropGroups();

    [[nodiscard]] CSkinEdit* GroupEdit() const { return m_edGroup; }
    [[nodiscard]] CSkinEdit* NameEdit() const { return m_edName; }
    [[nodiscard]] CSkinEdit* MobileEdit() const { return m_edMobile; }
    [[nodiscard]] CSkinBtn* DropButton() const { return m_btnDrop; }
    [[nodiscard]] CProjectPickerDlg* Picker() const { return m_picker; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }
    // The picker lists every group kind (a new contact) or the user's own.
    [[nodiscard]] bool PicksAllGroups() const { return m_bAllGroups; }

signals:
    // A contact was added; the address book refreshes.
    void ContactAdded();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceFocus();
    void SaveNew(const QString& group, const QString& name, const QString& mobile);
    void SaveEdit(const QString& group, const QString& name, const QString& mobile);
    void Refuse(CSkinEdit* field, const QString& text, bool selectAll);
    [[nodiscard]] bool PickerShown() const;
    void HidePicker();
    void CloseCancelled();

    CQVMainServices* m_main;
    CSkinLabel* m_lblGroup = nullptr;
    CSkinLabel* m_lblName = nullptr;
    CSkinLabel* m_lblMobile = nullptr;
    CSkinEdit* m_edGroup = nullptr;   // 2462
    CSkinBtn* m_btnDrop = nullptr;    // 1905
    CSkinEdit* m_edName = nullptr;    // 1189
    CSkinEdit* m_edMobile = nullptr;  // 1294
    CSkinBtn* m_btnSave = nullptr;    // 1663
    CSkinBtn* m_btnCancel = nullptr;  // 1535
    CSkinBtn* m_btnClose = nullptr;   // 1503
    CBalloonTip* m_tip = nullptr;
    QPointer<CProjectPickerDlg> m_picker;
    bool m_bAllGroups = true;
    bool m_initDone = false;
};
