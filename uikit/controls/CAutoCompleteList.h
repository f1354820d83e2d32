#pragma once
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

class CAutoCompleteEdit;
class QScrollBar;

// The suggestion list of the autocomplete edit: a child of the edit's
// window, dropped below the edit, rows of 20 pixels with a scroll bar and a
// size grip. It hides when the window moves or is resized.
class CAutoCompleteList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kMatchLimit = 10;
    // Bar-separated suggestions ("code|name|category": searched up to the
    // second bar, the name shown and taken).
    static constexpr int kBarSeparated = 0x20;

    explicit CAutoCompleteList(QWidget* parent = nullptr);
    ~CAutoCompleteList() override;

    void AttachOwner(CAutoCompleteEdit* owner);
    [[nodiscard]] CAutoCompleteEdit* Owner() const { return m_owner; }

    void AddString(const QString& text) { m_all.append(text); }
    void RemoveAll();
    void SetPrefixChar(QChar c) { m_prefix = c; }
    void AddFlags(int flags) { m_flags |= flags; }
    [[nodiscard]] int Flags() const { return m_flags; }
    [[nodiscard]] const QStringList& AllItems() const { return m_all; }
    void SetAllItems(const QStringList& items) { m_all = items; }

    // Fills the shown list with the suggestions after index startAfter that
    // match the text (at most 10) and shows or hides the list; -1 when
    // nothing can be searched. showOnly places and shows what is there.
    int FilterItems(int startAfter, const QString& text, bool showOnly);
    void ShowAllItems();
    // The suggestion of the current row, the first one without a current
    // row, empty when nothing is shown.
    [[nodiscard]] QString CurrentText() const;
    // Moves the current row for the key (Up, Down, PageUp, PageDown, Home,
    // End, wrapping at both ends) and returns CurrentText.
    QString StepAndGetText(int key);
    // -1 only brings the current row into view.
    bool SetCurrentRow(int row);

    [[nodiscard]] const QStringList& ShownItems() const { return m_shown; }
    [[nodiscard]] int CurrentRow() const { return m_current; }
    [[nodiscard]] int TopRow() const { return m_top; }
    [[nodiscard]] int VisibleRows() const { return m_visibleRows; }
    // The rectangle of the size grip, in the list's coordinates.
    [[nodiscard]] QRect GripRect() const;
    [[nodiscard]] QSize UserSize() const { return m_userSize; }
    // The row under a point of the list, -1 off the rows.
    [[nodiscard]] int RowAt(const QPoint& pos) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool EnsureVisible(int row);
    void PlaceScrollBar();
    void UpdateScrollRange();
    void Redraw();
    [[nodiscard]] int ScrollBarWidth() const;
    [[nodiscard]] QString DisplayText(int index) const;

    QChar m_prefix;
    int m_flags = 0;
    QStringList m_all;
    QStringList m_shown;
    QScrollBar* m_scroll = nullptr;
    QSize m_userSize;
    QPointer<CAutoCompleteEdit> m_owner;
    QPointer<QWidget> m_watched;
    int m_top = 0;
    int m_rowCount = 0;
    int m_visibleRows = 0;
    int m_current = -1;
    bool m_sizing = false;
    QPoint m_sizingFrom;
    QSize m_sizingStart;
};
