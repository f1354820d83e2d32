#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// What the sending window reads out of its fields, without widgets.
namespace SmsInput {

// Characters of one message.
inline constexpr int kCharsPerMessage = 65;
inline constexpr int kMaxContentChars = 955;
inline constexpr int kMaxSignChars = 18;

// Blanks removed, then ",,", ";;", "'", '"', ":", "，", "；" and ";" made
// ",", in that order.
[[nodiscard]] QString NormalizeNumbers(QString text);
// The mobile numbers of the field's text (normalised, split at ",", each
// exactly 11 digits beginning with "1"); the others are dropped.
[[nodiscard]] QStringList ValidNumbers(const QString& text);
// The field cannot hold a number: it shows a quotation mark (the prompt
// does) or has fewer than 11 characters.
[[nodiscard]] bool LooksEmpty(const QString& text);

struct CharCount {
    int chars = 0;
    int messages = 0;
};
// UTF-16 units of the content, plus the signature and its two brackets
// when the signature is checked (the brackets only when it is not empty).
[[nodiscard]] CharCount Count(const QString& content, const QString& signature, bool signatureChecked);
// "共%d字符(%d条)".
[[nodiscard]] QString CountText(const CharCount& count);
// "%s[%s]" with a checked, non-empty signature; else the content.
[[nodiscard]] QString Compose(const QString& content, const QString& signature, bool signatureChecked);
// The modem's destination: without a leading "+", "86" in front unless
// there already.
[[nodiscard]] QByteArray ModemAddress(const QString& number);

}  // namespace SmsInput
