/*
 * Imports the address book and the customer and supplier lists, updating the record a row matches
 * or adding a new one. Both importers open the sheet, hand a row step to StoreRowsInOneUnit and
 * show the counts once it reports Stored. A refused row is counted and the walk goes on; an
 * exception from the database wrapper gives up the whole unit. The address book offers its refused
 * rows for export, while the partner lists name just those with an unreadable cell.
 */
#include "PartnerImport.h"

#include "ImportKinds.h"
#include "ImportSheet.h"
#include "ImportSummary.h"
#include "ImportUnit.h"

#include <BllTexts.h>
#include <CCustomerBLL.h>
#include <CQVMainServices.h>
#include <ImportTemplates.h>
#include <InputChecks.h>

#include <optional>

namespace {

// Plain memory that a rollback does not reset, so the importers read it only after the unit ended
// as Stored.
struct Counts {
    int added = 0;
    int updated = 0;
    int invalid = 0;
};

using F = PartnerTemplate::Field;

// The customer and supplier lists' columns stand where their template has them.
constexpr int At(F field) { return PartnerTemplate::ColumnOf(field); }
// Stops the build when the template lacks a field, since At would then be negative and point left
// of the first column. The loop ends at Remark: a field placed after it in the enum would go
// unchecked.
static_assert([] {
    for (int f = 0; f <= static_cast<int>(F::Remark); ++f)
        if (At(static_cast<F>(f)) < 0)
            return false;
    return true;
}());

QString Cell(const ImportSheet& sheet, int row, int k, int maxLength)
{
    return BllTexts::Safe(sheet.Text(row, k, maxLength));
}

// One address-book row; the failure reason, or empty when stored.
QString StoreContact(CppSQLite3DB& db, const QString& group, const QString& name, const QString& mobile,
                     Counts& counts)
{
    CCustomerBLL bll;
    const QString unknown = QStringLiteral("未知错误");
    // These two groups stand for partners, so the row becomes a company record with the mobile
    // number as its phone. Other groups go to the plain contacts below.
    if (group == QStringLiteral("客户") || group == QStringLiteral("供应商")) {
        const int type = group == QStringLiteral("客户") ? CCustomerBLL::kCustomer : CCustomerBLL::kSupplier;
        QString err;
        CppSQLite3Query q = bll.QueryCompanyByName(db, name, err);
        // The first match counts when several partners share the name, while ImportCompanies keeps
        // the last: for ids 4 and 9, in that order, this takes 4 and the other 9.
        const int id = q.eof() ? 0 : q.getIntField(QStringLiteral("CompanyID"));
        q.finalize();
        if (id >= 1) {
            // Zero means success here, whereas InsertCompany below signals failure by a negative
            // result.
            if (bll.UpdateContactByID(db, group, name, mobile, id) != 0)
                return unknown;
            ++counts.updated;
            return {};
        }
        if (bll.InsertCompany(db, name, name, QString(), QString(), mobile, QString(), QString(), QString(), QString(),
                              QString(), QStringLiteral("0"), QString(), 0, type, err) < 0)
            return unknown;
        ++counts.added;
        return {};
    }
    // The result has three meanings: negative is a failure, 0 a contact just added, and a positive
    // value the id of an existing contact, which is then updated.
    const int id = bll.AddContacts(db, group, name, mobile);
    if (id < 0)
        return unknown;
    if (id == 0) {
        ++counts.added;
        return {};
    }
    if (bll.UpdateContactByID(db, group, name, mobile, id) != 0)
        return unknown;
    ++counts.updated;
    return {};
}

// The opening amount that moves an existing partner's stored debt to the
// imported amount; without an amount the stored one, so the debt stays.
QString OpeningAmountFor(CppSQLite3DB& db, int id, const std::optional<double>& imported,
                                        QString& code)
{
    CCustomerBLL bll;
    QString err;
    CppSQLite3Query q = bll.QueryCompanyByID(db, id, err);
    const double init = q.eof() ? 0.0 : q.getFloatField(QStringLiteral("InitAmount"));
    const double current = q.eof() ? 0.0 : q.getFloatField(QStringLiteral("CurAmount"));
    // The sheet's row carries no partner code, so the stored one is handed back for UpdateCompany
    // to write again.
    code = q.eof() ? QString() : q.getStringField(QStringLiteral("CompanyCode"));
    q.finalize();
    if (!imported)
        return QString::asprintf("%lf", init);
    // Shifts the opening amount by the gap between the imported and the current debt. With an
    // opening of 100, a current debt of 250 and 300 imported, the result is 300 - 250 + 100 = 150:
    // the opening rises by 50, and the debt with it.
    return QString::asprintf("%lf", *imported - current + init);
}

}  // namespace

int PartnerImport::ImportContacts(ImportContext& ctx, const QString& path)
{
    CppSQLite3DB& db = ctx.main.m_db;
    ImportSheet book;
    if (!OpenImportSheet(book, path, ImportKind::kContacts))
        return 0;
    Counts counts;
    QStringList rejected;
    ImportSteps steps;
    steps.row = [&](const ImportSheet& sheet, int row) {
        // The cells are read before any check so that a refused row can still show them in its
        // record.
        const QString name = Cell(sheet, row, 1, 30);
        const QString group = Cell(sheet, row, 0, 50);
        const QString mobile = Cell(sheet, row, 2, 30);
        QString reason;
        // Only the first reason that applies is recorded, so a repeated header is named as such
        // before its cells are judged.
        if (sheet.RepeatsHeader(row))
            reason = ImportSummary::kHeaderRow;
        else if (const QString unreadable = sheet.UnreadableCell(row, 3); !unreadable.isEmpty())
            reason = unreadable;
        else if (name.isEmpty())
            reason = QStringLiteral("联系人为空");
        else if (group.isEmpty())
            reason = QStringLiteral("组名为空");
        else if (mobile.isEmpty())
            reason = QStringLiteral("手机号码为空");
        else
            reason = StoreContact(db, group, name, mobile, counts);
        // StoreContact raises a counter exactly when it returns an empty reason, so each row is
        // counted once and the three counts add up to the rows walked.
        if (!reason.isEmpty()) {
            ++counts.invalid;
            rejected.append(ImportSummary::Record({group, name, mobile, reason}));
        }
    };
    if (StoreRowsInOneUnit(ctx, book, steps) != ImportEnd::Stored)
        return 0;
    if (counts.invalid == 0)
        ImportSummary::ShowInfo(ImportSummary::Totals(counts.added, counts.updated));
    else
        ImportSummary::OfferExport(ctx, counts.added, counts.updated, counts.invalid,
                                   QStringLiteral("导入失败的通讯录"),
                                   QStringLiteral("分组名称,联系人,手机号码,失败原因"), rejected);
    return counts.added + counts.updated > 0 ? 1 : 0;
}

int PartnerImport::ImportCompanies(ImportContext& ctx, const QString& path, int companyType)
{
    const int remarkLength = companyType == CCustomerBLL::kCustomer ? 100 : 30;
    CppSQLite3DB& db = ctx.main.m_db;
    CCustomerBLL bll;
    ImportSheet book;
    if (!OpenImportSheet(book, path,
                         companyType == CCustomerBLL::kCustomer ? ImportKind::kCustomers : ImportKind::kSuppliers))
        return 0;
    Counts counts;
    QStringList unreadable;
    ImportSteps steps;
    steps.row = [&](const ImportSheet& sheet, int row) {
        const QString name = Cell(sheet, row, At(F::Name), 50);
        // A repeated header, like a row without a name below, is counted but gets no line of its
        // own, so the invalid total can exceed the rows the summary names.
        if (sheet.RepeatsHeader(row)) {
            ++counts.invalid;
            return;
        }
        if (const QString reason = sheet.UnreadableCell(row, PartnerTemplate::kColumnCount); !reason.isEmpty()) {
            ++counts.invalid;
            unreadable.append(reason);
            return;
        }
        if (name.isEmpty()) {
            ++counts.invalid;
            return;
        }
        const QString contact = Cell(sheet, row, At(F::Contact), 100);
        const QString tel = Cell(sheet, row, At(F::Phone), 30);
        const QString fax = Cell(sheet, row, At(F::Fax), 30);
        const QString email = Cell(sheet, row, At(F::Email), 30);
        const QString qq = Cell(sheet, row, At(F::QQ), 30);
        const QString address = Cell(sheet, row, At(F::Address), 100);
        const QString post = Cell(sheet, row, At(F::PostCode), 30);
        const QString amountCell = sheet.Number(row, At(F::Amount));
        const QString remark = Cell(sheet, row, At(F::Remark), remarkLength);
        // An empty cell reads as zero; only a cell holding a number is an
        // amount an existing partner's stored debt moves to.
        const bool hasAmount =
            sheet.Sheet().cell(row, sheet.FirstColumn() + At(F::Amount)).type != WorkbookCell::Type::Empty &&
            IsDecimalNumber(amountCell);
        const QString amount = NormaliseCount(ctx.main, amountCell);

        QString err;
        CppSQLite3Query found = bll.QueryCompanyByName(db, name, err);
        int id = 0;
        // Runs to the end of the result, so the last partner of that name is the one updated; 0
        // means there is none.
        while (!found.eof()) {
            id = found.getIntField(QStringLiteral("CompanyID"));
            found.nextRow();
        }
        found.finalize();
        // The writes below count as done only when err is empty, so text left by the look-up would
        // turn a stored row into an invalid one.
        err.clear();
        if (id == 0) {
            const bool added = bll.InsertCompany(db, name, name, QString(), contact, tel, fax, email, qq, address,
                                                 post, amount, remark, 0, companyType, err) >= 0 &&
                               err.isEmpty();
            ++(added ? counts.added : counts.invalid);
            return;
        }
        QString code;
        const std::optional<double> imported = hasAmount ? std::optional<double>(amount.toDouble()) : std::nullopt;
        // Has to run before UpdateCompany: it reads the amounts as they stand and fills code.
        const QString opening = OpeningAmountFor(db, id, imported, code);
        const bool updated = bll.UpdateCompany(db, id, name, name, code, contact, tel, fax, email, qq, address, post,
                                               opening, remark, 0, err) >= 0 &&
                             err.isEmpty();
        // The conditional yields the counter itself, not a copy, so the increment lands in counts.
        ++(updated ? counts.updated : counts.invalid);
    };
    if (StoreRowsInOneUnit(ctx, book, steps) != ImportEnd::Stored)
        return 0;
    if (counts.invalid == 0)
        ImportSummary::ShowInfo(ImportSummary::Totals(counts.added, counts.updated));
    else
        ImportSummary::ShowInfo(ImportSummary::WithUnreadableRows(
            ImportSummary::TotalsWithInvalid(counts.added, counts.updated, counts.invalid), unreadable));
    return counts.added + counts.updated > 0 ? 1 : 0;
}
