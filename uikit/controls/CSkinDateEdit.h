#pragma once
#include <QDateEdit>
#include <QString>

// The date field of every page and dialog ("yyyy-MM-dd", a calendar drop-down).
// Typing takes a date whole: the text is selected when the edit gets the
// focus, and the keys typed (digits and "-", "/" or ".") build the new text
// from the start instead of overwriting one part of the old date; the edit
// shows the keys as they come. As soon as the typed text reads as a date
// ("2026-12-01", "2026/12/1", "20261201") that date is the edit's value and
// the edit shows it whole; typing that does not read as one is dropped by
// Esc or when the edit is left, and the last date shows again. Tab and
// Shift+Tab leave the edit as they leave any field; Left and Right select
// the part before or after (year, month, day), which Up and Down change.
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
    bool focusNextPrevChild(bool next) override;

private:
    [[nodiscard]] static bool IsDateChar(const QString& text);
    // Selects the part that many places on, staying within the date.
    void StepSection(int step);
    // The typed keys, or the whole date once they read as one.
    void ShowTyped();
    // The edit's own text, out of the base class's sight: it would read a
    // part of a date as a change of the value.
    void ShowText(const QString& text);
    // Back to the formatted value, ending the typing.
    void EndTyping();

    QString m_typed;
    bool m_typing = false;
};
