#pragma once
#include <CCaptionlessDlg.h>
#include <SkinColor.h>

#include <QString>

class CColorPickerBtn;
class CNumEdit;
class CSkinBtn;
class CSkinLabel;
class QGroupBox;

// The print designer's other settings: copies, rows per page, the print
// origin, the active text colour and the four print options. The caller
// sets the members, calls Fill, runs the dialog, and reads the members back
// after "保存(&R)" (the dialog's acceptance).
class CPrintOtherSetDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 330;
    static constexpr int kHeight = 290;

    explicit CPrintOtherSetDlg(QWidget* parent = nullptr);
    ~CPrintOtherSetDlg() override;

    QString m_strCopies;
    QString m_strRowsPerPage;
    QString m_strEntryCount;  // carried unchanged
    int m_nPrintFixedText = 1;
    int m_nPrintTable = 1;
    int m_nSkipBlankRows = 1;
    int m_nWarn = 0;
    COLORREF m_textColor = 0;
    QString m_strLeft;
    QString m_strTop;

    // Shows the members in the controls.
    void Fill();

    // The controls by their dialog ids (1537 copies, 1687 skip blank rows…).
    [[nodiscard]] QWidget* Control(int id) const;

public slots:
    void OnOk();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CNumEdit* NumberEdit(int id, int digits, const QRect& at);
    CSkinBtn* CheckBox(int id, const QString& text, int* state, const QRect& at);

    CNumEdit* m_copies = nullptr;
    CNumEdit* m_rows = nullptr;
    CNumEdit* m_entries = nullptr;
    CNumEdit* m_left = nullptr;
    CNumEdit* m_top = nullptr;
    CColorPickerBtn* m_color = nullptr;
    CSkinBtn* m_skipBlank = nullptr;
    CSkinBtn* m_fixedText = nullptr;
    CSkinBtn* m_warn = nullptr;
    CSkinBtn* m_table = nullptr;
    CSkinBtn* m_ok = nullptr;
    CSkinBtn* m_cancel = nullptr;
    CSkinBtn* m_close = nullptr;
};
