/*
 * Imports wholesale prices per customer and product, and the lines of a bill. Both give
 * StoreRowsInOneUnit a row step that skips what it cannot use and lets the walk go on. A price row
 * needs its customer and product to be found by name before it is written; bill lines go into a
 * staging table that is emptied first.
 */
#include "PriceAndBillImport.h"

#include "ImportKinds.h"
#include "ImportSheet.h"
#include "ImportSummary.h"
#include "ImportUnit.h"

#include <BllTexts.h>
#include <CCustomerBLL.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>

#include <QSet>

int PriceAndBillImport::ImportWholesalePrices(ImportContext& ctx, const QString& path)
{
    ImportSheet book;
    if (!OpenImportSheet(book, path, ImportKind::kWholesalePrices))
        return 0;
    CppSQLite3DB& db = ctx.main.m_db;
    CCustomerBLL customers;
    CProductsBLL products;
    int added = 0, updated = 0, invalid = 0;
    // Names already looked up in vain: later rows with them are refused without a query, and the
    // summary counts each name once. Three rows for one missing customer make three invalid rows
    // but one missing customer.
    QSet<QString> missingCustomers;
    QSet<QString> missingProducts;
    QStringList unreadable;
    ImportSteps steps;
    steps.row = [&](const ImportSheet& sheet, int row) {
        if (sheet.RepeatsHeader(row)) {
            ++invalid;
            return;
        }
        // The unit column is not read.
        if (const QString reason = sheet.UnreadableCell(row, {0, 1, 3}); !reason.isEmpty()) {
            ++invalid;
            unreadable.append(reason);
            return;
        }
        const QString customer = BllTexts::Safe(sheet.Text(row, 0, 50));
        // An empty name is refused before it can enter missingCustomers, so it is not reported as
        // a customer to create.
        if (customer.isEmpty() || missingCustomers.contains(customer)) {
            ++invalid;
            return;
        }
        const QString product = BllTexts::Safe(sheet.Text(row, 1, 100));
        const QString price = NormalisePrice(ctx.main, sheet.Number(row, 3));
        QString err;
        {
            // Each look-up has a block of its own, so its query is released before the next
            // statement and before the price is written.
            CppSQLite3Query q = customers.QueryCompanyByName(db, customer, err);
            if (q.eof()) {
                missingCustomers.insert(customer);
                ++invalid;
                return;
            }
        }
        // Rows reach this point only with an existing customer, so a missing product that appears
        // just under missing customers is not counted in the summary.
        if (missingProducts.contains(product)) {
            ++invalid;
            return;
        }
        QString unitName;
        {
            CppSQLite3Query q = products.GetProductByName(db, product);
            if (q.eof()) {
                missingProducts.insert(product);
                ++invalid;
                return;
            }
            // The unit stored with the product is used; with several matches the last one's stays.
            for (; !q.eof(); q.nextRow())
                unitName = q.getStringField(QStringLiteral("UnitName"));
        }
        // 0 stands for no price yet for this pair; the same value later decides whether the row
        // counts as added or updated.
        int priceId = 0;
        {
            CppSQLite3Query q = products.GetCompPriceByName(db, product, customer);
            priceId = q.eof() ? 0 : q.getIntField(QStringLiteral("CompPriceID"));
        }
        // Text left from the customer look-up would otherwise make a successful write count as
        // invalid.
        err.clear();
        if (products.UpdateCompPrice(db, priceId, customer, product, unitName, price, err, true) >= 0 &&
            err.isEmpty())
            ++(priceId > 0 ? updated : added);
        else
            ++invalid;
    };
    if (StoreRowsInOneUnit(ctx, book, steps) != ImportEnd::Stored)
        return 0;
    if (invalid == 0) {
        ImportSummary::ShowInfo(ImportSummary::Totals(added, updated));
    } else {
        QString summary = ImportSummary::TotalsWithInvalid(added, updated, invalid) + QStringLiteral("。");
        // Rows refused for other reasons (an unreadable cell, no customer
        // name) ask for no customers or products to be created.
        if (!missingCustomers.isEmpty() || !missingProducts.isEmpty())
            summary += QStringLiteral("\r\n原因:%1条客户资料不存在，%2条货品资料不存在。\r\n"
                                      "请先在客户资料和货品资料中创建这些资料。")
                           .arg(missingCustomers.size())
                           .arg(missingProducts.size());
        ImportSummary::ShowInfo(ImportSummary::WithUnreadableRows(summary, unreadable));
    }
    return added + updated > 0 ? 1 : 0;
}

int PriceAndBillImport::ImportBillRows(ImportContext& ctx, const QString& path)
{
    CppSQLite3DB& db = ctx.main.m_db;
    CSysBLL sys;
    int staged = 0;
    QStringList unreadable;
    ImportSteps steps;
    // Clearing inside the unit means that a rollback brings the earlier lines back, which is why
    // the failure path below clears once more.
    steps.before = [&] { sys.ClearBillDataTemp(db); };
    steps.row = [&](const ImportSheet& sheet, int row) {
        if (sheet.RepeatsHeader(row))
            return;
        if (const QString reason = sheet.UnreadableCell(row, 4); !reason.isEmpty()) {
            unreadable.append(reason);
            return;
        }
        const QString name = BllTexts::Safe(sheet.Text(row, 1, 50));
        if (name.isEmpty())
            return;
        const QString code = BllTexts::Safe(sheet.Text(row, 0, 100));
        QString count = sheet.Number(row, 2);
        // A line that gives no count stands for one piece: a row with just a name is staged with
        // count 1.
        if (count.isEmpty())
            count = QStringLiteral("1");
        sys.InsertBillDataTemp(db, code, name, count, sheet.Number(row, 3));
        ++staged;
    };
    ImportSheet book;
    // The sale and the purchase template share one header.
    if (!OpenImportSheet(book, path, ImportKind::kSaleBillRows) ||
        StoreRowsInOneUnit(ctx, book, steps) != ImportEnd::Stored) {
        // The bill page loads the staging table after every attempt: the
        // lines of an earlier import must not pass for this one's.
        try {
            sys.ClearBillDataTemp(db);
        } catch (const CppSQLite3Exception&) {
        }
        return 0;
    }
    // The lines read go onto the bill; the refused ones are named.
    if (!unreadable.isEmpty())
        ImportSummary::ShowWarning(ImportSummary::UnreadableRows(unreadable));
    return staged > 0 ? 1 : 0;
}
