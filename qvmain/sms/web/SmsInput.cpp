/*
 * Turns what a user typed into what is sent: a list of numbers, the text with its signature, and
 * the count shown for it. ValidNumbers relies on NormalizeNumbers to leave the comma as sole
 * separator, and Count must follow the same signature rule as Compose. The functions keep no
 * state.
 */
#include "SmsInput.h"

#include <InputChecks.h>

QString SmsInput::NormalizeNumbers(QString text)
{
    text.remove(QLatin1Char(' '));
    // Each replacement is a single pass, so ",,," still leaves two commas; ValidNumbers drops the
    // empty pieces.
    text.replace(QStringLiteral(",,"), QStringLiteral(","));
    text.replace(QStringLiteral(";;"), QStringLiteral(","));
    for (const QString& mark : {QStringLiteral("'"), QStringLiteral("\""), QStringLiteral(":"), QStringLiteral("，"),
                                QStringLiteral("；"), QStringLiteral(";")})
        text.replace(mark, QStringLiteral(","));
    return text;
}

QStringList SmsInput::ValidNumbers(const QString& text)
{
    QStringList kept;
    for (const QString& piece : NormalizeNumbers(text).split(QLatin1Char(',')))
        if (IsMobilePhone(piece))
            kept.append(piece);
    return kept;
}

bool SmsInput::LooksEmpty(const QString& text)
{
    return text.contains(QLatin1Char('"')) || text.size() < 11;
}

SmsInput::CharCount SmsInput::Count(const QString& content, const QString& signature, bool signatureChecked)
{
    CharCount count;
    count.chars = int(content.size());
    if (signatureChecked) {
        count.chars += int(signature.size());
        if (!signature.isEmpty())
            count.chars += 2;
    }
    // Rounds up: 60 characters plus a signature of 4 and its brackets make 66, so (66 + 64) / 65 =
    // 2 messages. No characters give 0.
    count.messages = (count.chars + kCharsPerMessage - 1) / kCharsPerMessage;
    return count;
}

QString SmsInput::CountText(const CharCount& count)
{
    return QStringLiteral("共%1字符(%2条)").arg(count.chars).arg(count.messages);
}

QString SmsInput::Compose(const QString& content, const QString& signature, bool signatureChecked)
{
    if (signatureChecked && !signature.isEmpty())
        return QStringLiteral("%1[%2]").arg(content, signature);
    return content;
}

QByteArray SmsInput::ModemAddress(const QString& number)
{
    QByteArray address = number.toLatin1();
    if (address.startsWith('+'))
        address.remove(0, 1);
    if (!address.startsWith("86"))
        address.prepend("86");
    return address;
}
