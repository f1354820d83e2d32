#pragma once
#include <CCaptionlessDlg.h>

#include <QDateTime>
#include <QString>

class CBalloonTip;
class CCompanyPickerDlg;
class CNumEdit;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class QDateEdit;

// The receipt from a customer or payment to a supplier: one small modal
// pop-up for both directions. The caller sets the public members (or calls
// PrepareNew) before exec(); to change a journal entry it also sets
// m_nAccountID and the entry's values. The dialog checks the entry, writes
// it through the journal's business class in one unit of work on the main
// connection, and ends with Accepted only once that unit was committed: a
// failed write shows its message and keeps the dialog open with its input.
// Check refusals are balloon tips at their field.
class CRecPayDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 424;
    static constexpr int kHeight = 210;
    static constexpr int kMaxCompanyChars = 50;
    static constexpr int kMaxSummaryChars = 50;
    static constexpr int kMaxAmountChars = 12;
    static constexpr int kTipDelay = 3000;
    // The tip points this far right of the field's left edge and above its
    // bottom edge.
    static constexpr int kTipOffset = 10;

    // main: g_pMainDlg when null.
    explicit CRecPayDlg(QWidget* parent = nullptr, CQVMainServices* main = nullptr);
    ~CRecPayDlg() override;

    // What the customers and suppliers pages set for a new entry: the
    // direction's caption, labels and summary, the amount "0.00", the date
    // now, the company, and the next business code of that month.
    void PrepareNew(bool receipt, const QString& companyName);

    QString m_strErr;
    QString m_strAmount;
    QString m_strBillCode;
    QString m_strSummary;
    QString m_strAmountLabel;
    QDateTime m_tmBizDate;
    QString m_strCaption;
    bool m_bReceipt = true;
    int m_nAccountID = 0;  // 0: a new entry; else the Account row changed
    QString m_strCompanyName;
    QString m_strCompanyLabel;
    // Set from the direction when the dialog opens.
    QString m_strTitle;
    QString m_strPrompt;

    // Sets the controls from the members; runs by itself when the dialog is
    // first shown.
    void OnInitDialog();
    void OnOK();
    void OnCancel();
    // The business date changed in the picker.
    void OnDateChange();
    void OnDropArrow();

    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tooltip; }
    // Null until the company list is first needed.
    [[nodiscard]] CCompanyPickerDlg* CompanyPicker() const { return m_pCompanyPicker; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SkinButtons();
    // Members to controls (false) or controls to members (true).
    void UpdateData(bool save);
    void OnCompanyEdited(const QString& text);
    CCompanyPickerDlg* Picker();
    [[nodiscard]] int CompanyType() const;
    [[nodiscard]] QString BillType() const;
    // The first check that refuses the entry, with its tip shown and the
    // focus at its field; false when the entry may be written.
    [[nodiscard]] bool Refused();
    // The write as one unit of work; true once it was committed.
    [[nodiscard]] bool WriteEntry();
    // Shows the tip at the field unless its first-use key is switched off;
    // the field gets the focus either way.
    void Refuse(QWidget* field, const QString& tipKey, const QString& text);

    CQVMainServices* m_main;
    QDateEdit* m_dtpDate = nullptr;      // 1545
    CSkinLabel* m_lblDate = nullptr;     // 1022
    CSkinEdit* m_edCode = nullptr;       // 1286, never shown
    CSkinLabel* m_lblCode = nullptr;     // 1359, never shown
    CSkinLabel* m_lblCompany = nullptr;  // 1361
    CSkinEdit* m_edCompany = nullptr;    // 1906
    CSkinBtn* m_btnDrop = nullptr;       // 1905
    CSkinLabel* m_lblAmount = nullptr;   // 1023
    CNumEdit* m_edAmount = nullptr;      // 1287
    CSkinLabel* m_lblSummary = nullptr;  // 1360
    CSkinEdit* m_edSummary = nullptr;    // 1290
    CSkinBtn* m_btnOK = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinBtn* m_btnClose = nullptr;  // 1194
    CBalloonTip* m_tooltip = nullptr;
    CCompanyPickerDlg* m_pCompanyPicker = nullptr;  // a child of the dialog
    bool m_initDone = false;
};
