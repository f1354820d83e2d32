#pragma once
#include "SkinColor.h"

#include <QBasicTimer>
#include <QLineEdit>

// The common text entry: a thin border that fades between its normal and
// hover colour as the pointer comes and goes, a grey prompt while empty,
// unfocused and not composing, an optional character limit, and a decimal-number mode that
// filters keys and formats the value when the focus leaves.
class CSkinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CSkinEdit(QWidget* parent = nullptr);
    ~CSkinEdit() override;

    // Number mode accepts only a text of digits, '.', and '+' or '-' first;
    // any other text leaves the old one.
    void SetText(const QString& text);
    // The grey text shown while the edit is empty and unfocused; it is
    // never the edit's text. An empty prompt does nothing.
    void SetPromptText(const QString& text);
    // 0 = no limit.
    void SetMaxChars(int count);
    // Decimals are capped at 8.
    void SetNumeric(bool numeric, int decimals = 2);
    void SetMultiLine();
    // The whole text is selected whenever the focus comes in (by Tab, a
    // click or the program), so that typing replaces it; the focus coming
    // back from a pop-up or another window leaves the caret where it was.
    void SetSelectOnEntry(bool on) { m_selectOnEntry = on; }

    [[nodiscard]] QString GetPromptText() const { return m_prompt; }
    [[nodiscard]] bool IsNumeric() const { return m_numeric; }
    [[nodiscard]] int GetDecimals() const { return m_decimals; }
    [[nodiscard]] bool IsPromptShown() const;
    // An input method is composing text here (pinyin not yet committed): a
    // grey text drawn under it would mix with it.
    [[nodiscard]] bool IsComposing() const { return m_composing; }
    [[nodiscard]] int FadeLevel() const { return m_fadeLevel; }
    // The border colour of the next painting.
    [[nodiscard]] COLORREF BorderColor() const;

    // The number-mode text normalised as the focus leaves it: a lone sign
    // or point gives "0"; ".5" and "5." are completed; with 1..8 decimals
    // the value is then written with that many, rounded half away from zero.
    [[nodiscard]] static QString NormalisedNumber(const QString& text, int decimals);
    // Whether the text may stand in a number-mode edit.
    [[nodiscard]] static bool IsNumberText(const QString& text);

signals:
    // The wheel turned over the edit (delta in eighths of a degree).
    void WheelTurned(int delta, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    // Whether a typed character gets through the limit and the number rules.
    [[nodiscard]] bool AcceptsChar(QChar c) const;

private:
    COLORREF m_textColor = SkinColor::kText;
    COLORREF m_backColor = 0xFFFFFF;
    COLORREF m_disabledBackColor = 0xFFFFFF;
    COLORREF m_textColor2 = SkinColor::kText;
    COLORREF m_borderColor = SkinColor::kBorder;
    COLORREF m_hoverBorderColor = SkinColor::kHoverBorder;
    COLORREF m_disabledBorderColor = SkinColor::kBorder;
    void ApplyColors();
    void StartFade(int level);

    int m_maxChars = 0;
    int m_decimals = 2;
    bool m_numeric = false;
    bool m_inside = false;
    QBasicTimer m_fade;
    int m_fadeLevel = 0;
    QString m_prompt;
    bool m_editing = false;
    bool m_composing = false;
    bool m_keepTextRect = false;
    bool m_selectOnEntry = false;
};
