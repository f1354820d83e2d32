#pragma once
#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;

// The balloon tip of one dialog: a message at a screen point beside the
// field it is about, which closes by itself after a while. The dialogs
// show their refusals through it; the last text stays readable.
class UsersBalloon {
public:
    static constexpr int kHideAfterMs = 3000;

    explicit UsersBalloon(QWidget* owner);

    // 0 points up at the field from below the point, 1 down from above it.
    void SetDirection(int direction) { m_direction = direction; }
    [[nodiscard]] int Direction() const { return m_direction; }
    // hideAfterMs 0 keeps it until hidden or replaced.
    void Show(const QString& text, const QPoint& global, int hideAfterMs = kHideAfterMs);
    void Hide();

    [[nodiscard]] QString Text() const { return m_text; }
    [[nodiscard]] QPoint Where() const { return m_where; }
    [[nodiscard]] int Shown() const { return m_shown; }

private:
    QPointer<QWidget> m_owner;
    QString m_text;
    QPoint m_where;
    int m_direction = 0;
    int m_shown = 0;
};
