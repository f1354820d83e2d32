#pragma once
#include <QString>
#include <array>
#include <cstdint>

// A fresh GUID in the Windows layout (Data1..Data4), for the identifier
// texts the Parts build from its fields.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    [[nodiscard]] static Guid create();
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
    [[nodiscard]] QString toRegistryFormat() const;
};
