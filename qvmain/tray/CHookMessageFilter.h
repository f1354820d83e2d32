#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>

// Turns the mouse-hook library's client messages into a signal with the
// message number (1234 for a button press) before Qt sees them. Active
// while the object lives, on X11 only (elsewhere it never signals).
class CHookMessageFilter : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit CHookMessageFilter(QObject* parent = nullptr);
    ~CHookMessageFilter() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // A message of the library to one of this program's windows.
    void windowMessage(int message, unsigned long window);

private:
    unsigned int m_atom = 0;
};
