#pragma once
#include "CBase64.h"
#include "GbkCodec.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// An upgrade script as the installer ships it: UTF-16LE, one Base64 line
// of GBK statements.
inline void WriteUpgradeScript(const QString& path, const QString& sql)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : QString::fromLatin1(CBase64::EncodeBytes(GbkCodec::fromUnicode(sql))) + QStringLiteral("\r\n")) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
