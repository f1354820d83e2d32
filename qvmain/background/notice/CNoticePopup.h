#pragma once
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

// The small notice window of the main program: a title, one text at a
// time with paging through the list, and the buttons of its kind. With the
// title "钧衡簿升级提醒" they read "我要升级" and "取消", with "应用中心消息"
// "我要更新" and "取消", otherwise "关闭". It keeps its own copy of the
// texts, deletes itself when closed, and closes itself after the delay
// when automatic closing is on.
class CNoticePopup : public QWidget {
    Q_OBJECT
public:
    CNoticePopup(const QString& title, QStringList lines, bool autoClose, int delayMs, QWidget* parent = nullptr);

    [[nodiscard]] QString Title() const { return m_title; }
    [[nodiscard]] QString CurrentText() const;
    [[nodiscard]] int CurrentIndex() const { return m_index; }
    [[nodiscard]] const QStringList& Lines() const { return m_lines; }

    void ShowLine(int index);
    // Bottom right of the screen's work area.
    void PlaceOnScreen();

signals:
    // "我要升级" or "我要更新" was pressed (the window then closes).
    void accepted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Accept();

    QString m_title;
    QStringList m_lines;
    int m_index = 0;
    QLabel* m_text = nullptr;
    QLabel* m_page = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QTimer m_autoClose;
};
