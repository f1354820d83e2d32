#pragma once
#include <QDateEdit>
#include <QString>

// The date edit of the entry pages ("yyyy-MM-dd", a calendar drop-down).
// Typing takes a date whole: the text is selected when the edit gets the
// focus, and the keys typed (digits and "-", "/" or ".") build the new text
// from the start instead of overwriting one part of the old date (the edit
// goes on showing its value meanwhile). As soon
// as the typed text reads as a date ("2026-12-01", "2026/12/1", "20261201")
// that date is the edit's value; typing that does not read as one is
// dropped when the edit is left, and the last date stays.
class CSkinDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit CSkinDateEdit(QWidget* parent = nullptr);

    // The date a typed text stands for; invalid when it stands for none.
    [[nodiscard]] static QDate ParseTyped(const QString& typed);
    // What has been typed since the edit got the focus ("" when nothing).
    [[nodiscard]] const QString& Typed() const { return m_typed; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] static bool IsDateChar(const QString& text);
    // Back to the formatted value, ending the typing.
    void EndTyping();

    QString m_typed;
    bool m_typing = false;
};
