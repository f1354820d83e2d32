#pragma once
#include <CCaptionlessDlg.h>

#include <QString>
#include <functional>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class ExportUi;
class ImportProgress;

// The one dialog that brings master data and bill lines in from a
// workbook: the operator picks the file (or saves a blank template of the
// kind), and the importer of m_nImportType reads it while the main
// window's busy flag is held, a long import under CImportProgressDlg. Every
// attempt on an existing file ends the dialog with Accepted (the pages then
// refresh); cancel and the close cross before any import end it with
// Rejected.
class CExcelImportDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 410;
    static constexpr int kHeight = 210;

    explicit CExcelImportDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);
    ~CExcelImportDlg() override;

    // Accepted or Rejected.
    int DoModal() { return exec(); }

    // Runs the importer of the kind on the workbook at the path, holding
    // the busy flag throughout; its result, also kept in m_nResult.
    int ImportByKind(const QString& path);

    // What the file choosers answer (an empty text: cancelled) and the
    // clock of the proposed template name; tests set them. The choosers,
    // the export of rejected rows and the opening of a saved template go
    // through exportUi (the standard one unless set).
    std::function<QString()> m_chooseWorkbook;
    std::function<QString(const QString& suggested)> m_chooseTemplateTarget;
    std::function<QString()> m_timeNowLong;
    ExportUi* m_exportUi = nullptr;
    // What watches the walk of an import (a CImportProgressDlg unless set).
    ImportProgress* m_progress = nullptr;

    int m_nImportType = 0;
    int m_nResult = 0;

    [[nodiscard]] CBalloonTip* Balloon() const { return m_tooltip; }
    [[nodiscard]] QString PathText() const;
    void SetPathText(const QString& path);
    // The template's name for the kind and the mode.
    [[nodiscard]] QString TemplateName() const;

public slots:
    void OnButtonBrowse();
    void OnButtonImport();
    void OnButtonTemplate();
    void OnButtonClose();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetKindTexts();
    void LayoutControls();
    [[nodiscard]] bool ClothingMode() const;
    [[nodiscard]] ExportUi& Ui() const;

    CQVMainServices* m_main = nullptr;
    bool m_initialised = false;

    CSkinBtn* m_btnTemplateName = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinLabel* m_lblMatch = nullptr;
    CSkinLabel* m_lblOrder = nullptr;
    CSkinLabel* m_lblChoose = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CSkinLabel* m_lblHint = nullptr;
    CSkinEdit* m_edPath = nullptr;
    CSkinBtn* m_btnBrowse = nullptr;
    CSkinBtn* m_btnTemplate = nullptr;
    CSkinBtn* m_btnImport = nullptr;
    CBalloonTip* m_tooltip = nullptr;
};
