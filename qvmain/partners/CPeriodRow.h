#pragma once
#include <QDate>
#include <QObject>
#include <QString>

class CQVMainServices;
class CQueryCondListDlg;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class QDateEdit;
class QWidget;

// The period controls of the debt pages: the period word with its list
// ("今日", "本月", "本年", "自定义"), the two date pickers and "至" between
// them. A change of either picker applies the date rules and makes the
// word "自定义"; no query runs until the page's 统计.
class CPeriodRow : public QObject {
    Q_OBJECT
public:
    CPeriodRow(QWidget* page, CQVMainServices& main);
    ~CPeriodRow() override;

    // The period shown, and the word.
    void Set(const QDate& begin, const QDate& end, const QString& word);
    void SetWord(const QString& word);
    [[nodiscard]] QDate Begin() const;
    [[nodiscard]] QDate End() const;
    [[nodiscard]] QString Word() const { return m_word; }
    // Lays the row out leftwards from x = right (the picker end's right
    // edge + 10): end, "至", start, list button, word; the left edge left.
    [[nodiscard]] int Place(int right, int top, int height);
    void OpenList();
    void HideList();

    [[nodiscard]] QDateEdit* BeginPicker() const { return m_begin; }
    [[nodiscard]] QDateEdit* EndPicker() const { return m_end; }
    [[nodiscard]] CSkinEdit* WordEdit() const { return m_wordEdit; }
    [[nodiscard]] CSkinBtn* ListButton() const { return m_button; }

signals:
    void Changed();

protected:
    // The word edit taking the focus opens the list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnDateChanged(bool start);

    QWidget* m_page;
    CQVMainServices* m_main;
    QString m_word;
    bool m_writing = false;
    CSkinEdit* m_wordEdit;
    CSkinBtn* m_button;
    QDateEdit* m_begin;
    CSkinLabel* m_to;
    QDateEdit* m_end;
    CQueryCondListDlg* m_list = nullptr;
};
