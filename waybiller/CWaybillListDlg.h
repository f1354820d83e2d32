#pragma once
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

class CGrapChexBox;
class CSkinBtn;
class CSkinComboBox;
class CSkinLabel;
class CWaybillEditDlg;
class CWaybillTemplateDlg;
class QTableView;
class WaybillListModel;

// The waybill program's working surface, inside its main window: the
// stored waybills with a check box each, the sender of the selected one,
// the default courier, and the commands to add, edit, delete, edit a
// courier's template and print the checked waybills of one courier. On
// start it registers the program's path for the main program and carries
// out the update flags of WBLMain.ini. The store must be open.
class CWaybillListDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kSelectFirstDelayMs = 100;
    static constexpr int kMinWidth = 740;
    static constexpr int kMinHeight = 300;

    // Run a prepared dialog modally and give its result; tests replace them.
    using EditorRunner = std::function<int(CWaybillTemplateDlg&)>;
    using EditRunner = std::function<int(CWaybillEditDlg&)>;

    explicit CWaybillListDlg(QWidget* parent = nullptr);
    ~CWaybillListDlg() override;

    // Reloads the list; selectFirst selects row 0 once the timer runs.
    void RefreshList(bool selectFirst);
    void LoadBillList();
    void ShowBillDetail(const QString& id);

    void OnButtonPrintEdit();
    void OnButtonBatchPrint();
    void OnButtonNew();
    void OnButtonDelete();
    void OnButtonSelectAll();
    void OnButtonShowAll();
    void OnSelchangeDefaultCourier();
    void OnClickList(int row);
    void OnDblclkList(int row);
    // The select-first timer's work.
    void OnTimer();
    void RegisterAppPath();
    void CheckIniUpdate();

    void SetEditorRunner(EditorRunner runner) { m_runEditor = std::move(runner); }
    void SetEditRunner(EditRunner runner) { m_runEdit = std::move(runner); }

    [[nodiscard]] QTableView* List() const { return m_list; }
    [[nodiscard]] WaybillListModel* Model() const { return m_model; }
    [[nodiscard]] CSkinComboBox* CourierBox() const { return m_courierBox; }
    [[nodiscard]] CGrapChexBox* ShowAllBox() const { return m_showAll; }
    [[nodiscard]] CGrapChexBox* SelectAllBox() const { return m_selectAll; }
    [[nodiscard]] CSkinBtn* PrintEditButton() const { return m_btnPrintEdit; }
    [[nodiscard]] CSkinBtn* BatchPrintButton() const { return m_btnBatchPrint; }
    [[nodiscard]] CSkinBtn* NewButton() const { return m_btnNew; }
    [[nodiscard]] CSkinBtn* DeleteButton() const { return m_btnDelete; }
    [[nodiscard]] CSkinBtn* UpdateButton() const { return m_btnUpdate; }
    // The detail block's value: 0 sender, 1 telephone, 2 mobile, 3 address,
    // 4 post code, 5 company, 6 courier.
    [[nodiscard]] QString DetailText(int field) const;
    [[nodiscard]] QString CurrentCourier() const { return m_currentCourier; }
    [[nodiscard]] QString DefaultCourier() const { return m_defaultCourier; }
    [[nodiscard]] bool SelectFirstPending() const { return m_selectFirst.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FitColumns();
    void BuildControls();
    void BuildList();
    void FillCourierBox();
    void SelectRow(int row);
    int RunEditDialog(const QString& id, const QString& caption);
    // One courier's print run: its bills' print data as records 1..n, the
    // editor in print mode; the bills count as printed only when it printed.
    void PrintCourier(const QString& courier, const std::vector<int>& rows);

    WaybillListModel* m_model = nullptr;
    QTableView* m_list = nullptr;
    CSkinLabel* m_heading = nullptr;
    CSkinLabel* m_captions[7] = {};
    CSkinLabel* m_values[7] = {};
    CSkinLabel* m_courierCaption = nullptr;
    CSkinComboBox* m_courierBox = nullptr;
    CGrapChexBox* m_showAll = nullptr;
    CGrapChexBox* m_selectAll = nullptr;
    CSkinBtn* m_btnDelete = nullptr;
    CSkinBtn* m_btnNew = nullptr;
    CSkinBtn* m_btnPrintEdit = nullptr;
    CSkinBtn* m_btnBatchPrint = nullptr;
    CSkinBtn* m_btnUpdate = nullptr;
    QImage m_titleStrip;
    QTimer m_selectFirst;
    QString m_currentCourier;
    EditorRunner m_runEditor;
    EditRunner m_runEdit;
    // The default courier as last chosen or read; the list lives as long
    // as the program.
    QString m_defaultCourier;
};
