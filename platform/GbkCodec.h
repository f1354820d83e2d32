#pragma once
#include <QByteArray>
#include <QString>

// Code page 936 (GBK), the ANSI and OEM code page of the system. Two-byte
// characters map one to one; what cannot be mapped becomes "?".
namespace GbkCodec {
[[nodiscard]] QByteArray fromUnicode(const QString& text);
[[nodiscard]] QString toUnicode(const QByteArray& bytes);
}  // namespace GbkCodec
