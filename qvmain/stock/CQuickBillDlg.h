#pragma once
#include "QuickBillHost.h"

#include <CCompanyPickerDlg.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class CBalloonTip;
class CGrapChexBox;
class CNumEdit;
class CQVMainServices;
class CQuickBillGrid;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
struct SaveRefusal;

// The quick entry of the stock-flow page: a sale ("销售") or a purchase
// ("进货") typed in place, with its line grid, an optional partner with the
// part of the bill left owing, and 保存 and 取消. The same entry edits a
// bill chosen in the list. It tells the page by ContentRequested: (0, 1)
// back to the refilled list after a save or a cancel, (0, 0) refill the
// list behind the entry (Alt+Q).
class CQuickBillDlg : public QWidget, public IQuickBillHost {
    Q_OBJECT
    Q_PROPERTY(QString billId READ BillID WRITE SetBillID)
public:
    enum Id {
        kIdDebtBox = 1977,
        kIdPartnerLabel = 1958,
        kIdPartner = 1982,
        kIdPicker = 1981,
        kIdDebtLabel = 2017,
        kIdDebt = 2018,
        kIdSave = 1192,
        kIdCancel = 1978,
        kIdDiscount = 2299,
    };
    static constexpr int kMinLines = 10;

    CQuickBillDlg(CQVMainServices& main, const QString& billType, QWidget* parent = nullptr);
    ~CQuickBillDlg() override;

    [[nodiscard]] const QString& BillID() const { return m_billId; }
    void SetBillID(const QString& id) { m_billId = id; }
    [[nodiscard]] const QString& BillCode() const { return m_billCode; }
    [[nodiscard]] const QString& BillDate() const { return m_billDate; }
    [[nodiscard]] const QString& BillType() const { return m_billType; }
    [[nodiscard]] bool IsSale() const;
    [[nodiscard]] bool InDiscountState() const { return m_discount; }
    [[nodiscard]] int FitLines() const { return m_fitLines; }

    [[nodiscard]] CQuickBillGrid* Lines() const { return m_lines; }
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    [[nodiscard]] CGrapChexBox* DebtBox() const { return m_debtBox; }
    [[nodiscard]] CSkinLabel* PartnerLabel() const { return m_partnerLabel; }
    [[nodiscard]] CSkinEdit* PartnerEdit() const { return m_partner; }
    [[nodiscard]] CSkinBtn* PickerButton() const { return m_picker; }
    [[nodiscard]] CNumEdit* DebtEdit() const { return m_debt; }
    [[nodiscard]] CSkinLabel* DiscountLabel() const { return m_discountLabel; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_save; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_cancel; }
    [[nodiscard]] CCompanyPickerDlg* Picker() const { return m_companyPicker; }
    [[nodiscard]] QString PromptText() const { return m_prompt; }

    // ---- what the line grid asks ----
    [[nodiscard]] bool IsPurchase() const override;
    [[nodiscard]] bool DebtChecked() const override;
    void SetDebtText(const QString& text) override;
    void EndDiscountState() override;
    [[nodiscard]] int LinesThatFit() const override { return m_fitLines; }

    // Checks the entry and writes it as one unit of work; true once it is
    // committed (the bill-id and bill-code texts then hold the written
    // bill's).
    bool SaveBill();
    void OnDebtCheck();
    void OpenCompanyPicker(const QString& text);
    void ShowPartnerFields(bool show);
    void ArrangeBottomRow();

signals:
    // (0, 1): back to the refilled list; (0, 0): refill it behind.
    void ContentRequested(int kind, int billId);

public slots:
    // A new bill when the bill-id text is empty or "0", else that bill.
    void LoadBill();
    void FocusFirstCell();
    void ArrangeLayout();
    void HidePopups();
    void OnSave();
    void OnCancelBill();
    void OnBackToList();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void SkinControls();
    void NewBillCode();
    void LoadNewBill();
    void LoadSavedBill();
    [[nodiscard]] bool IsNewBill() const;
    [[nodiscard]] QString PartnerText() const;
    // Balloons of the checks: at a point of a widget for ms, focus there.
    void TipAt(QWidget* w, const QPoint& local, const QString& text, int ms = 3000);
    void TipAtCell(int col, int line, const QString& text);
    // The code cell of the first line a failed write names by "code~name".
    void TipAtFailedLine(const QString& errText, const QString& text);
    // A refused save's text at the field it concerns.
    void ShowRefusal(const SaveRefusal& refusal);
    bool WriteBill(const QString& partner, const QString& amount, const QString& discount, const QString& paid,
                   const std::vector<QStringList>& lines);
    bool OnEditKey(QWidget* w, int key);
    // Alt+Q, Alt+S and Alt+C wherever the focus is in the entry; true when
    // it was one of them.
    bool OnAltKey(int key, Qt::KeyboardModifiers mods);
    // Back to a fresh bill and the list, the lines dropped unasked.
    void DropBill();

    CQVMainServices& m_main;
    QString m_billType;
    QString m_billId;
    QString m_billCode;
    QString m_billDate;
    QString m_loadedPartner;
    QString m_prompt = QStringLiteral("请输入往来单位名称");
    bool m_discount = false;
    bool m_filling = false;
    int m_fitLines = kMinLines;

    CBalloonTip* m_tip = nullptr;
    CQuickBillGrid* m_lines = nullptr;
    CGrapChexBox* m_debtBox = nullptr;
    CSkinLabel* m_partnerLabel = nullptr;
    CSkinEdit* m_partner = nullptr;
    CSkinBtn* m_picker = nullptr;
    CSkinLabel* m_debtLabel = nullptr;
    CNumEdit* m_debt = nullptr;
    CSkinBtn* m_save = nullptr;
    CSkinBtn* m_cancel = nullptr;
    CSkinLabel* m_discountLabel = nullptr;
    CSkinBtn* m_bar[3] = {};
    QPointer<CCompanyPickerDlg> m_companyPicker;
};
