#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "PartnerForm.h"

class CBalloonTip;
class CCompanyPickerDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class ExportUi;
struct PartnerPageSide;

// The customers page "客户与欠款" (and, made on the suppliers' side, the
// suppliers page "供应商与欠款"): the partners of one kind with their
// current debt, the search with its drop-down of names, import, export,
// print and preview of the list, the zero-debt filter kept in a setting,
// the total of the listed debts and the link to the debt report. Every
// read and write goes through the business classes on the main connection.
class CCustomerDlg : public QWidget {
    Q_OBJECT
public:
    enum Col {
        kColCode = 1,
        kColName,
        kColContact,
        kColTel,
        kColFax,
        kColAmount,
        kColDisable,
        kColId,
        kColDelete,
        kColEdit,
        kColPay,
        kColCount = kColPay
    };
    enum Id {
        kIdTitle,
        kIdFind,
        kIdDropArrow,
        kIdNew,
        kIdImport,
        kIdExport,
        kIdPrint,
        kIdPreview,
        kIdHideZero,
        kIdReportIcon,
        kIdReportLink,
        kIdBarUp,
        kIdBar,
        kIdBarDown,
    };
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kToolTop = 44;
    static constexpr int kToolBottom = 69;
    static constexpr int kGridTopPlain = 79;
    static constexpr int kGridTopWithForm = 299;
    static constexpr int kFormTop = 89;

    // side: the customers' when null.
    explicit CCustomerDlg(CQVMainServices& main, const PartnerPageSide* side = nullptr, QWidget* parent = nullptr);
    ~CCustomerDlg() override;

    void OnButtonSearch();
    void FillGrid();
    void OnButtonHideZero();
    void OnButtonImport();
    void ExportList();
    // mode: PrintTemplateRequest::kModePrint or kModePreview.
    void PrintList(int mode);
    void OnButtonReport();
    // The drop-down of names under the search edit, for that text.
    void OpenPicker(const QString& text);
    void DestroyPicker();
    void HidePopups();

    // The form and the row actions.
    void OnButtonNew();
    void ShowForm();
    void EditRow(int row);
    // The CompanyID of the active row, or the tip "请先选择一行数据".
    [[nodiscard]] bool GetRowCompanyID(QString& id);
    void LoadCompany(int companyId);
    // The opening debt shown for the current debt typed.
    void OnCurAmountChange();
    [[nodiscard]] bool SaveCompany();
    void OnButtonSave();
    void OnButtonCancel();
    void DeleteRow(int row);
    // The 停用 box of the row, after a click changed it.
    void OnDisableBox(int row);
    void OpenRecPay(const QString& name);
    void OnGridButtonDown(int col, int row);
    void OnGridButtonUp(int col, int row);
    void OnGridDblClick(int col, int row);

    // Runs the receipt or payment entry the row's money button made; the
    // dialog's result. Tests answer the dialog themselves.
    using RecPayRunner = std::function<int(class CRecPayDlg&)>;
    void SetRecPayRunner(RecPayRunner runner) { m_recPayRunner = std::move(runner); }

    [[nodiscard]] PartnerForm& Form() { return *m_form; }
    [[nodiscard]] bool FormOpen() const { return m_bFormOpen; }
    [[nodiscard]] bool FormVisible() const { return m_bFormVisible; }
    [[nodiscard]] bool NewMode() const { return m_bNewMode; }
    [[nodiscard]] int CompanyId() const { return m_nCompanyID; }
    [[nodiscard]] int RowCompanyId() const { return m_nRowCompanyID; }

    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }
    [[nodiscard]] const PartnerPageSide& Side() const { return m_side; }
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinBtn* Button(int id) const;
    [[nodiscard]] CSkinEdit* SearchEdit() const { return m_search; }
    [[nodiscard]] CSkinLabel* TotalLabel() const { return m_total; }
    [[nodiscard]] CBalloonTip* Tip() const { return m_tooltip; }
    [[nodiscard]] CCompanyPickerDlg* Picker() const { return m_pCompanyPicker; }
    [[nodiscard]] bool ShowAll() const { return m_bShowAll; }
    [[nodiscard]] int VisibleRows() const { return m_nVisibleRows; }
    [[nodiscard]] int HighlightRow() const { return m_nHighlightRow; }
    [[nodiscard]] int ListedCount() const { return m_nListed; }
    [[nodiscard]] bool ScrollBarShown() const;
    // The keyword the list, the export and the print filter with.
    [[nodiscard]] QString FilterKeyword() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetupGrid();
    void LayoutControls(bool showForm);
    void LayoutToolbar();
    void LayoutGrid(int top);
    void ApplyRights();
    void OnGridClick();
    void Highlight(int row);
    void MoveActiveRow(int step);
    void OnGridKey(int vk, bool* consumed);
    [[nodiscard]] bool OnEnter(QObject* watched);
    void ShowDbError(const QString& text);
    void EnableTools(bool enable);
    void CloseForm();
    void ShowNameTip(const QString& text);
    void ShowCellTip(const QString& text, int col, int row);
    [[nodiscard]] QString CellId(int row) const;
    // The row's partner into m_nRowCompanyID (-1 without one); whether it has one.
    bool TakeRowCompany(int row);

    CQVMainServices* m_pMainDlg;
    const PartnerPageSide& m_side;
    ExportUi* m_exportUi;

    QString m_strKeyword;
    QString m_strLastKeyword;
    QString m_strPrompt;
    QString m_strErr;
    bool m_bShowAll = true;
    int m_nVisibleRows = 13;
    int m_nHighlightRow = 1;
    int m_nListed = 0;
    bool m_bFormOpen = false;
    bool m_bFormVisible = false;
    bool m_bShownOnce = false;
    bool m_bNewMode = false;
    int m_nCompanyID = 0;
    int m_nRowCompanyID = -1;
    int m_nRepaintTimer = 0;
    PartnerFormValues m_values;
    std::unique_ptr<PartnerForm> m_form;
    RecPayRunner m_recPayRunner;

    CSkinBtn* m_title = nullptr;
    CSkinLabel* m_searchLabel = nullptr;
    CSkinEdit* m_search = nullptr;
    CSkinBtn* m_dropArrow = nullptr;
    CSkinBtn* m_find = nullptr;
    CSkinBtn* m_new = nullptr;
    CSkinBtn* m_import = nullptr;
    CSkinBtn* m_export = nullptr;
    CSkinBtn* m_print = nullptr;
    CSkinBtn* m_preview = nullptr;
    CSkinBtn* m_hideZero = nullptr;
    CSkinLabel* m_total = nullptr;
    CSpreadGrid* m_grid = nullptr;
    CSkinBtn* m_barUp = nullptr;
    CSkinBtn* m_bar = nullptr;
    CSkinBtn* m_barDown = nullptr;
    CSkinBtn* m_reportIcon = nullptr;
    CSkinBtn* m_reportLink = nullptr;
    CBalloonTip* m_tooltip = nullptr;
    CCompanyPickerDlg* m_pCompanyPicker = nullptr;
    QImage m_childTitle;
    QImage m_elseOperate;
};
