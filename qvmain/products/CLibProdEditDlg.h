#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class CBalloonTip;
class CBorderEdit;
class CNumEdit;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;

// The row editor of the price search: a borderless strip of fields laid
// over a result row (code, name, stock, unit and the three prices, and
// "保存"). Saving checks the product against the others of that name or
// code, writes it through the library and tells the page (Saved), which
// closes the editor and repaints the row. Enter moves to the next field
// (on "保存" it saves); Esc does nothing. The strip hides as soon as the
// keyboard focus goes anywhere outside it.
class CLibProdEditDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;

    CLibProdEditDlg(CQVMainServices& main, QWidget* parent);
    ~CLibProdEditDlg() override;

    // Fills the fields from a row record of the page: 1, or 0 when the
    // record is empty or damaged or its product is gone.
    int LoadRow(const QString& record);
    void OnSave();

    [[nodiscard]] int ProductId() const { return m_productId; }
    [[nodiscard]] CSkinEdit* CodeEdit() const { return m_code; }
    [[nodiscard]] CSkinEdit* NameEdit() const { return m_name; }
    [[nodiscard]] CNumEdit* StockEdit() const { return m_stock; }
    [[nodiscard]] CSkinLabel* StockLabel() const { return m_stockLabel; }
    [[nodiscard]] CBorderEdit* UnitEdit() const { return m_unit; }
    [[nodiscard]] CNumEdit* InPriceEdit() const { return m_inPrice; }
    [[nodiscard]] CBorderEdit* HiddenPrice() const { return m_hiddenPrice; }
    [[nodiscard]] CNumEdit* WholesaleEdit() const { return m_wholesale; }
    [[nodiscard]] CNumEdit* RetailEdit() const { return m_retail; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_save; }
    [[nodiscard]] CBalloonTip* Balloon() const { return m_balloon; }

signals:
    // The save ended (saved or not): the product the editor held.
    void Saved(int productId);
    // A stopped product of the typed name and code was enabled instead.
    void ProductEnabled(int productId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Outcome { Saved, NotSaved, Stop };

    void LayoutFields();
    void OnFocusChanged(QWidget* now);
    void ShowMessage(const QString& text);
    unsigned AskBox(const QString& caption, const QString& text, int icon, int buttons);
    Outcome SaveChecked(const QString& name, const QString& code, const QString& unit);
    int WriteProduct(const QString& name, const QString& code, const QString& unit);

    CQVMainServices& m_main;
    CSkinEdit* m_code = nullptr;
    CSkinEdit* m_name = nullptr;
    CNumEdit* m_stock = nullptr;
    CSkinLabel* m_stockLabel = nullptr;
    CBorderEdit* m_unit = nullptr;
    CNumEdit* m_inPrice = nullptr;
    CBorderEdit* m_hiddenPrice = nullptr;
    CNumEdit* m_wholesale = nullptr;
    CNumEdit* m_retail = nullptr;
    CSkinBtn* m_save = nullptr;
    CBalloonTip* m_balloon = nullptr;

    int m_productId = 0;
    QString m_typeName;
    QString m_remark;
    int m_nameWidth = 250;
    bool m_styleStock = false;
    // Set while a message box is up: its focus does not close the strip.
    bool m_holdOpen = false;
};
