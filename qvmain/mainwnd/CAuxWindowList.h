#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Windows that live beside the main window, one per name (the web
// applications): top-level windows of their own, kept hidden for reuse
// once the operator closes them, and cleaned away by the main window's
// timer. The list owns its windows.
class CAuxWindowList {
public:
    // Makes the window of a name; null when it cannot be made.
    using Maker = std::function<QWidget*(const QString& name)>;
    // Readies a window that is shown again (title, size, restore).
    using Presenter = std::function<void(QWidget* window)>;

    CAuxWindowList() = default;
    ~CAuxWindowList();
    CAuxWindowList(const CAuxWindowList&) = delete;
    CAuxWindowList& operator=(const CAuxWindowList&) = delete;

    void SetMaker(Maker maker) { m_make = std::move(maker); }
    void SetPresenter(Presenter presenter) { m_present = std::move(presenter); }
    [[nodiscard]] bool CanMake() const { return bool(m_make); }

    // Shows the window of the name, making it on first use; false when no
    // window could be had.
    bool Open(const QString& name);
    // Destroys the window of the name (the last one of that name), or every
    // window when the name is empty. An unknown name changes nothing.
    void Close(const QString& name);
    // Destroys the windows that are hidden (or already gone).
    void CleanHidden();

    [[nodiscard]] int Count() const { return int(m_entries.size()); }
    [[nodiscard]] QWidget* Window(const QString& name) const;
    [[nodiscard]] QStringList Names() const;

private:
    struct Entry {
        QString name;
        QPointer<QWidget> window;
    };
    static void Destroy(Entry& e);

    std::vector<Entry> m_entries;
    Maker m_make;
    Presenter m_present;
};
