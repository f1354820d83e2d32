/*
 * Turns a cloud account into one line of text and back, and keeps its password apart from that
 * line. Save hands the password to the secret store and writes the formatted record to the
 * database; Load parses the record and fetches the password under the key built from the same
 * server and account. Both directions depend on the escaping, which keeps the separator out of the
 * fields.
 */
#include "CloudAccountRecord.h"

#include <CSysBLL.h>
#include <ISecretStore.h>

#include <QStringList>
#include <QUrl>

namespace CloudAccountRecord {

namespace {

constexpr QChar kSeparator = u'\\';

// Characters the record must not hold as they are: the separator, the
// escape itself, white space at the ends, and what the record store's
// clean-up rewrites.
bool mustEscape(QChar c)
{
    static const QString kSpecial = QStringLiteral("%\\'|~^, \u3000\u2018\u2026\u2014\uFF05");
    return kSpecial.contains(c) || c.category() == QChar::Other_Control;
}

QString escape(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (!mustEscape(c)) {
            out.append(c);
            continue;
        }
        // Each UTF-8 byte becomes "%" and two capital hex digits: "\" gives "%5C", and the
        // ideographic space U+3000 gives "%E3%80%80".
        for (const char byte : QString(c).toUtf8())
            out.append(QStringLiteral("%%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper());
    }
    return out;
}

QString unescape(const QString& text)
{
    // The record store turns "%" into its full-width form.
    QString t = text.trimmed();
    // Must come before the decoding, which knows only the plain "%". A full-width sign in the
    // original text is not confused with it, as escape() wrote that one as bytes.
    t.replace(QChar(0xFF05), QLatin1Char('%'));
    if (!t.contains(QLatin1Char('%')))
        return t;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(t.toUtf8()));
}

}  // namespace

QString Format(const CloudAccount& account)
{
    // An empty field is written as one blank, which unescape() trims back to empty. A real blank
    // is stored as "%20", so the two stay distinct.
    const auto orBlank = [](const QString& field) { return field.isEmpty() ? QStringLiteral(" ") : field; };
    const QStringList fields{escape(account.account), QString(),
                             account.autoLogin == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"),
                             orBlank(escape(account.server)), orBlank(escape(account.newestBackupId))};
    return fields.join(kSeparator);
}

std::optional<CloudAccount> Parse(const QString& record)
{
    const QStringList fields = record.split(kSeparator);
    if (fields.size() != kFields)
        return std::nullopt;
    CloudAccount account;
    account.account = unescape(fields[0]);
    // Taken as it stands, without unescaping, since Format never writes a password here.
    account.password = fields[1];
    account.autoLogin = fields[2].trimmed();
    account.server = unescape(fields[3]);
    account.newestBackupId = unescape(fields[4]);
    return account;
}

QString SecretKey(const QString& server, const QString& account)
{
    // Encoding both parts turns a "/" inside them into "%2F", so the slash between them stays the
    // only divider and different pairs cannot share a key.
    return QStringLiteral("CloudDisk/") + QString::fromLatin1(QUrl::toPercentEncoding(server)) + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(account));
}

std::optional<CloudAccount> Load(CppSQLite3DB& db)
{
    const QString record = CSysBLL().GetKuaipanAccount(db);
    if (record.isEmpty())
        return std::nullopt;
    std::optional<CloudAccount> account = Parse(record);
    // A password found in the record wins, and the store is not asked.
    if (!account || !account->password.isEmpty())
        return account;
    if (ISecretStore* store = SecretStore::Current())
        account->password = store->ReadSecret(SecretKey(account->server, account->account)).value_or(QString());
    return account;
}

bool Save(CppSQLite3DB& db, const CloudAccount& account)
{
    CSysBLL bll;
    ISecretStore* store = SecretStore::Current();
    const QString key = SecretKey(account.server, account.account);
    if (store) {
        // A password kept for another server or account is not left behind.
        if (const std::optional<CloudAccount> old = Parse(bll.GetKuaipanAccount(db))) {
            const QString oldKey = SecretKey(old->server, old->account);
            if (oldKey != key)
                store->DeleteSecret(oldKey);
        }
    }
    // Without a store, only an empty password counts as kept.
    bool kept = account.password.isEmpty();
    if (store) {
        if (!account.password.isEmpty() && store->WriteSecret(key, account.password))
            kept = true;
        else
            store->DeleteSecret(key);
    }
    // The record is written even when the password was not kept; the result tells the caller.
    bll.SaveKuaipanAccount(db, Format(account));
    return kept;
}

}  // namespace CloudAccountRecord
