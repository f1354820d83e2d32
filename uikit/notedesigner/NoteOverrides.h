#pragma once
#include <QColor>
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

// Print-time changes the host makes on a selection ("LineColor",
// "PrintVisible", "TextColor"): used by print, preview and PDF, never
// saved, and cleared before each run's "PrePrint" — were they saved, a
// table once printed without lines could never get them back.
class NoteOverrides {
public:
    // False for a property this control does not override.
    bool set(int object, const QString& property, const QVariant& value);
    void clear() { m_items.clear(); }

    [[nodiscard]] QColor lineColor(int object, const QColor& fallback) const;
    [[nodiscard]] QColor textColor(int object, const QColor& fallback) const;
    [[nodiscard]] bool printVisible(int object, bool fallback) const;

    // Host colours are Windows colour values, 0x00BBGGRR.
    [[nodiscard]] static QColor FromColorRef(const QVariant& value);

private:
    struct Item {
        std::optional<QColor> lineColor;
        std::optional<QColor> textColor;
        std::optional<bool> printVisible;
    };
    QHash<int, Item> m_items;
};
