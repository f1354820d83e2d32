#pragma once
#include <SkinDialogFrame.h>

#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

class CSkinBtn;
class QPropertyAnimation;

// The small skinned notice window at the bottom-right corner of the
// screen, above other windows, with two action buttons. Its kind follows
// the title:
// - "备忘录提醒" and any other title: memo reminders, texts
//   "id~content~yyyy-MM-dd HH:mm" shown one at a time. With one text the
//   buttons read "忽略" / "查看详情" and act on its id (actions 1 and 3),
//   with several "忽略全部" / "查看全部", paged "%d/%d", and act on the
//   reminders due at the time of the texts (actions 2 and 4). The window
//   that receives noteAction deletes the pop-up.
// - "钧衡簿升级提醒": "我要升级" / "取消"; either fades the window out over
//   a second and deletes it, the first after accepted().
// - "应用中心消息": "我要更新" / "取消", closing itself after the delay
//   when automatic closing is on.
// It keeps its own copy of the texts. Enter and Esc only hide it.
class CNoticePopup : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Memo, Upgrade, AppCentre };
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 124;
    static constexpr int kShowAgainMs = 1000;
    static constexpr int kFadeMs = 1000;

    CNoticePopup(const QString& title, QStringList lines, bool autoClose, int delayMs, QWidget* parent = nullptr);
    ~CNoticePopup() override;

    [[nodiscard]] QString Title() const { return m_title; }
    [[nodiscard]] Kind GetKind() const { return m_kind; }
    [[nodiscard]] QString CurrentText() const;
    // 0-based; the page number shown is one more.
    [[nodiscard]] int CurrentIndex() const { return m_page - 1; }
    [[nodiscard]] const QStringList& Lines() const { return m_lines; }
    // What the body shows: the content field of a memo text, the whole
    // text otherwise.
    [[nodiscard]] QString BodyText() const;
    // Where the body is drawn for this text height, in client coordinates.
    [[nodiscard]] QRect BodyRect(int textHeight) const;
    [[nodiscard]] bool IsFading() const { return m_fading; }

    // 1-based, clamped into 1..n; the paging buttons follow.
    void ShowLine(int index);
    void OnButtonPrev();
    void OnButtonNext();
    // The left and the right action button.
    void OnButtonIgnore();
    void OnButtonDetails();

    // At (screen width − width, screen height − height − 32) of the primary
    // screen, or of the given screen size.
    void PlaceOnScreen();
    void PlaceOnScreen(const QSize& screen);

signals:
    // "我要升级" or "我要更新" was pressed.
    void accepted();
    // A memo action: 1 ignore the reminder (data: its id), 2 ignore all due
    // at the time (data: the time text), 3 show the reminder, 4 show all
    // due at the time.
    void noteAction(int action, const QVariant& data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdatePaging();
    void FadeOut();
    void SendMemoAction(bool left);

    QString m_title;
    QStringList m_lines;
    Kind m_kind = Kind::Memo;
    int m_page = 1;
    bool m_fading = false;
    SkinDialogFrame m_frame;
    SkinDialogLook m_look;
    CSkinBtn* m_btnPage = nullptr;
    CSkinBtn* m_btnPrev = nullptr;
    CSkinBtn* m_btnIgnore = nullptr;
    CSkinBtn* m_btnNext = nullptr;
    CSkinBtn* m_btnDetails = nullptr;
    QTimer m_showAgain;
    QTimer m_autoClose;
    QPropertyAnimation* m_fade = nullptr;
};
