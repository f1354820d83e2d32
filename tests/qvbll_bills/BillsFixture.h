#pragma once
#include "CAccountBLL.h"
#include "CCustomerBLL.h"
#include "CPurBLL.h"
#include "CSaleBLL.h"
#include "CSysBLL.h"
#include "SchemaFixture.h"
#include "ShopFixture.h"

#include <QString>
#include <QStringList>

// A new shop database with the business classes, the shop builder and
// shorthands to read rows back.
class BillsTest : public SchemaFixture {
protected:
    [[nodiscard]] int Count(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] double Number(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] QString Text(const QString& sql, const SqlParams& params = {});
    // Every row of the statement, its fields joined by "|".
    [[nodiscard]] QStringList Rows(const QString& sql, const SqlParams& params = {});
    // Rows inserted, updated or deleted on the connection so far.
    [[nodiscard]] int Changes();
    // The shop's books hold (ShopFixture::Problems), with the faults shown.
    void ExpectBooksHold();
    // Every bill head has its lines and every line its head and stock row.
    void ExpectBillsWhole();
    // All rows of all tables, hashed: equal before and after a change that
    // changed nothing.
    [[nodiscard]] QByteArray Fingerprint();

    // A bill saved straight through the library in a page's transaction;
    // the result (committed when above 0).
    int SaveSale(const QString& code, const QString& partner, const QString& due, const QString& paid,
                 const BillLines& lines, QString& err, const QString& date = QStringLiteral("2024-03-05"));
    int SavePurchase(const QString& code, const QString& partner, const QString& due, const QString& paid,
                     const BillLines& lines, QString& err, const QString& date = QStringLiteral("2024-03-05"));

    ShopFixture shop{db};
    CSaleBLL sale;
    CPurBLL pur;
    CCustomerBLL customers;
    CAccountBLL account;
    CSysBLL sys;
};
