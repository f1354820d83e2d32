#pragma once
#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QString>

// The program's system-wide hot keys as key grabs on the X display's root
// window, so they reach the program whichever window has the focus (also
// its own). A key another program holds already is skipped and logged.
// Without X11 (Wayland, offscreen) there are none.
class CGlobalHotKeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    struct Key {
        int id;
        unsigned int keysym;
        unsigned int modifiers;  // X modifier mask: 4 Control, 8 Alt (Mod1)
        QString name;
    };
    // Ctrl+Down, Ctrl+Up, Ctrl+Right, Alt+Delete, Alt + keypad decimal point.
    [[nodiscard]] static QList<Key> ProgramKeys();

    explicit CGlobalHotKeys(QObject* parent = nullptr);
    ~CGlobalHotKeys() override;

    // Grabs the keys; the number grabbed.
    int Register(const QList<Key>& keys = ProgramKeys());
    void Unregister();
    [[nodiscard]] bool IsRegistered(int id) const;
    [[nodiscard]] int Count() const { return int(m_grabs.size()); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void hotKey(int id);

private:
    struct Grab {
        int id;
        unsigned char keycode;
        unsigned int modifiers;
    };

    QList<Grab> m_grabs;
    bool m_filtering = false;
};
