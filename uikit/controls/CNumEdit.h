#pragma once
#include <QLineEdit>

// The number entry of the bill and stock pages: limits the integer digits
// and the decimals while the user types, takes full-width digits as plain
// ones (under the same limits), selects all on entry and tidies the value
// when the focus leaves.
class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr);

    // Digits allowed after the point (0 forbids the point).
    void SetDecimals(int count);
    // Digits allowed before the point.
    void SetIntDigits(int count);
    // Sets the text, completing "5." to "5.0".
    void SetValueText(const QString& text);

    [[nodiscard]] int GetDecimals() const { return m_decimals; }
    [[nodiscard]] int GetIntDigits() const { return m_intDigits; }

    // Whether the key may be typed into text over the selection
    // [selStart, selEnd) under the limits.
    [[nodiscard]] static bool AcceptsKey(QChar key, const QString& text, int selStart, int selEnd, int decimals,
                                         int intDigits);
    // Full-width digits as plain ones; other characters unchanged.
    [[nodiscard]] static QChar HalfWidth(QChar c);
    // The text as the focus leaves it.
    [[nodiscard]] static QString LeftText(const QString& text, int decimals);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_workText = QStringLiteral("0");
    int m_decimals = 2;
    int m_intDigits = 6;
};
