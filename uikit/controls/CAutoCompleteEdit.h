#pragma once
#include "CSkinEdit.h"

#include <QPointer>

class CAutoCompleteList;

// The search box of the price search: while the user types it drops a list
// of matching suggestions, moves through them with the arrow and page keys
// or the mouse, and writes the chosen one back. While empty, and no input
// method composes in it, it shows a grey cue text. It keeps only the text
// setter and the composing state of the skinned edit: its own border and
// cue replace the skinned edit's looks, limit and number rules.
class CAutoCompleteEdit : public CSkinEdit {
    Q_OBJECT
public:
    // Mode flags; several may be combined.
    enum : int {
        ModeWholeText = 1,
        ModeToken = 2,
        ModeFolder = 4,
        ModeWholePath = 8,
        ModeShowAllOnKey = 16,
        ModeBarSeparated = 0x20,
        ModeNoFolders = 0x10000,
        ModeNoFiles = 0x20000
    };

    explicit CAutoCompleteEdit(QWidget* parent = nullptr);
    ~CAutoCompleteEdit() override;

    // Makes the suggestion list (a child of the edit's window).
    void Init();
    void SetMode(int flags);
    // Token mode: tokens end at the separators and may start with the
    // separator character (0 = none).
    void SetSeparator(const QString& separators, QChar separatorChar = QChar());
    void AddString(const QString& text);
    void RemoveAll();
    void SetCueText(const QString& text);

    [[nodiscard]] bool IsAttached() const { return m_list != nullptr; }
    [[nodiscard]] int GetMode() const { return m_mode; }
    [[nodiscard]] QString GetCueText() const { return m_cue; }
    [[nodiscard]] bool IsCueShown() const { return !m_cue.isEmpty() && text().isEmpty() && !IsComposing(); }
    [[nodiscard]] CAutoCompleteList* List() const { return m_list; }
    [[nodiscard]] bool IsListVisible() const;

    // Runs a navigation key (or, from the list, takes its current row);
    // true when the key was used.
    bool HandleKey(int key, bool fromList);

    // Token bounds in the current text.
    [[nodiscard]] int TokenStart(int n, bool after) const;
    [[nodiscard]] int TokenEnd(int n) const;
    [[nodiscard]] int SeparatorCharTest(int n) const;

signals:
    // The text changed (whether or not a search ran).
    void AutoCompleteChanged();
    // A suggestion was written into the text.
    void SuggestionTaken();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnTextChanged();
    void ListFolder(const QString& path);
    void Search(const QString& text);
    void HideList();

    QPointer<CAutoCompleteList> m_list;
    QString m_current;
    QString m_separators;
    QString m_lastFolder;
    QChar m_sepChar;
    int m_mode = ModeWholeText;
    bool m_busy = false;
    QString m_cue = QStringLiteral("搜价格(请输入货品关键字或拼音首字母)");
};
