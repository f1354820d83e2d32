#pragma once
#include <QString>

// The one command-line argument of the updater: the address of a version
// description (address mode) or the path of an installer downloaded before.
struct UpgradeArgument {
    enum class Mode { None, Address, Installer };
    Mode mode = Mode::None;
    QString text;

    // Blanks, CR and LF around it are no part of it.
    [[nodiscard]] static UpgradeArgument Parse(const QString& raw);
};
