#pragma once
#include "SchemaFixture.h"
#include "ShopFixture.h"

#include <QString>
#include <QStringList>

// A new shop with the whole schema, worked through the library's own
// saves, and small readers of result rows and print rows.
class ReportsTest : public SchemaFixture {
protected:
    // Every row of the query, its fields joined by "|".
    static QStringList Rows(CppSQLite3Query q)
    {
        QStringList out;
        for (; !q.eof(); q.nextRow()) {
            QStringList fields;
            for (int i = 0; i < q.numFields(); ++i)
                fields << q.fieldValue(i);
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList Rows(const QString& sql, const SqlParams& params = {}) { return Rows(db.execQuery(sql, params)); }

    // The print rows of one kind as "EntryNo|KeyWordName|KeyWordValue", in
    // the order written.
    QStringList Printed(const QString& kind)
    {
        return Rows(QStringLiteral("SELECT EntryNo, KeyWordName, KeyWordValue FROM SysPrintData WHERE BillType=? "
                                   "ORDER BY rowid;"),
                    {kind});
    }
    // The value of one key word at one entry ("" when missing).
    QString Value(const QString& kind, const QString& key, int entry)
    {
        return db.execScalarStr(QStringLiteral("SELECT KeyWordValue FROM SysPrintData WHERE BillType=? AND "
                                               "KeyWordName=? AND EntryNo=? LIMIT 1;"),
                                {kind, key, entry});
    }
    int CountKey(const QString& kind, const QString& key)
    {
        return db.execScalar(QStringLiteral("SELECT count(*) FROM SysPrintData WHERE BillType=? AND KeyWordName=?;"),
                             {kind, key});
    }

    ShopFixture shop{db};
};
