/*
 * Imports products from a workbook in the ordinary or the clothing layout through one routine with
 * a flag. Each row is read into a ProductRow; StoreRow then refuses it with a reason, updates the
 * product of the same name or adds a new one. The before step creates the writer, and the after
 * step drops it ahead of the stock recomputation. Refused rows are collected as records for the
 * export, and the walk goes on.
 */
#include "ProductImport.h"

#include "ImportKinds.h"
#include "ImportSheet.h"
#include "ImportSummary.h"
#include "ImportUnit.h"

#include <BllTexts.h>
#include <CClothingBLL.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <ExcelCellText.h>
#include <ProductImportWriter.h>
#include <SkinMsgBox.h>

#include <QElapsedTimer>
#include <optional>

namespace {

const QString kCaption = QStringLiteral("提示");

// The texts of one row, made safe, numbers in the shop's decimals.
struct ProductRow {
    QString code, name, type, unit, style, color, size, stock, inPrice, wholesale, retail, remark;
};

struct Tally {
    int added = 0;
    int updated = 0;
    int invalid = 0;
    QStringList rejected;
};

ProductRow ReadRow(const CQVMainServices& main, const ImportSheet& sheet, int row, bool clothing)
{
    auto text = [&](int k, int max) { return BllTexts::Safe(sheet.Text(row, k, max)); };
    auto number = [&](int k) { return BllTexts::Safe(sheet.Number(row, k)); };
    ProductRow r;
    r.code = text(0, 30);
    r.name = text(1, 300);
    r.type = text(2, 30);
    r.unit = text(3, 30);
    // Column of the stock; the three prices and the remark follow it. The ordinary layout has them
    // at 4, 5 to 7 and 8, nine columns in all; clothing puts style, colour and size at 4 to 6,
    // which moves the rest to 7, 8 to 10 and 11, twelve in all.
    const int n = clothing ? 7 : 4;
    if (clothing) {
        r.style = text(4, 30);
        r.color = text(5, 30);
        r.size = text(6, 30);
    }
    r.stock = NormaliseCount(main, number(n));
    r.inPrice = NormalisePrice(main, number(n + 1));
    r.wholesale = NormalisePrice(main, number(n + 2));
    r.retail = NormalisePrice(main, number(n + 3));
    r.remark = text(n + 4, 200);
    return r;
}

// The order of the fields has to match the header text Import passes to OfferExport for the same
// mode; the remark is in neither.
QString Record(const ProductRow& r, bool clothing, const QString& reason)
{
    QStringList fields{r.code, r.name, r.type, r.unit};
    if (clothing)
        fields << r.style << r.color << r.size;
    fields << r.stock << r.inPrice << r.wholesale << r.retail << reason;
    return ImportSummary::Record(fields);
}

// Stores one row; the reason it is refused, or empty.
QString StoreRow(CppSQLite3DB& db, ProductImportWriter& writer, ProductRow r, bool clothing, Tally& tally)
{
    if (r.name.isEmpty())
        return QStringLiteral("品名规格为空");
    // Comes before the look-ups, so that they see the products as this call leaves them.
    writer.RemoveCatalogue(r.code, r.name);
    const std::optional<ProductImportWriter::Stored> stored = writer.FindByName(r.name);
    if (clothing && !r.style.isEmpty() && (r.color.isEmpty() || r.size.isEmpty()))
        return QStringLiteral("颜色或者尺码为空");
    // A row without a style has no variant stock to save (colour and size
    // are checked above).
    auto saveStyle = [&] {
        if (clothing && !r.style.isEmpty())
            CClothingBLL().SaveStyleProd(db, r.code, r.name, r.style, r.color, r.size, r.stock.toDouble());
    };
    if (stored) {
        // A stored product without a style may take one from the row, but one that has a style
        // refuses any other, an empty one included.
        if (clothing && !stored->style.isEmpty() && stored->style != r.style)
            return QStringLiteral("同一货品其款式不同");
        // The name matched, so the code decides. A stored code A1 accepts a row with A1 and
        // refuses both an empty code and B2, each with its own reason; a product stored without a
        // code takes the row's.
        if (stored->code.isEmpty() || stored->code == r.code) {
            // Only type and unit fall back to the stored values; the other fields are passed on as
            // the row has them.
            if (r.type.isEmpty())
                r.type = stored->typeName;
            if (r.unit.isEmpty())
                r.unit = stored->unitName;
            // Retail goes before wholesale here and in writer.Add, the reverse of the sheet. All
            // of them are strings, so the compiler would not notice a swap.
            CProductsBLL().UpdateProducts(db, stored->id, r.name, r.code, r.type, r.unit, r.stock, r.inPrice,
                                          r.retail, r.wholesale, r.remark);
            ++tally.updated;
            saveStyle();
            return {};
        }
        if (r.code.isEmpty())
            return QStringLiteral("品名规格重复（原货品有货品代码）");
        return QStringLiteral("货品代码或品名规格重复");
    }
    // The name is new at this point, so a code already in use belongs to some other product.
    if (writer.CodeExists(r.code))
        return QStringLiteral("货品代码重复");
    writer.Add(r.name, r.code, r.type, r.unit, r.stock, r.inPrice, r.retail, r.wholesale, r.remark);
    ++tally.added;
    saveStyle();
    return {};
}

int Import(ImportContext& ctx, const QString& path, bool clothing)
{
    // The time reported includes opening the workbook.
    QElapsedTimer timer;
    timer.start();
    ImportSheet book;
    if (!OpenImportSheet(book, path, ImportKind::kProducts, clothing))
        return 0;
    // Offset 11 is the clothing layout's last column, the remark. A nine-column ordinary workbook
    // has no title there and is turned away before anything is written.
    if (clothing && GetExcelCellText(book.Sheet(), 1, book.FirstColumn() + 11, 200, true).isEmpty()) {
        SkinMsgBox(kCaption, QStringLiteral("货品资料文件格式不正确，请下载导入模板！"), MsgBox::IconWarning,
                   MsgBox::ButtonsOk);
        return 0;
    }
    CppSQLite3DB& db = ctx.main.m_db;
    // Done before the unit begins and with its own catch, so a failure here does not cost the
    // import. Exactly 10000 rows do not trigger it, 10001 do.
    if (book.DataRows().size() > ProductImport::kLargeImportRows) {
        try {
            CProductsBLL().PrepareLargeImport(db);
        } catch (const CppSQLite3Exception& e) {
            // Only a matter of speed.
            CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        }
    }
    Tally tally;
    const int kColumns = clothing ? 12 : 9;
    // Empty until the before step, so the writer is created with the transaction already open.
    std::optional<ProductImportWriter> writer;
    ImportSteps steps;
    steps.before = [&] { writer.emplace(db); };
    steps.row = [&](const ImportSheet& sheet, int row) {
        const ProductRow r = ReadRow(ctx.main, sheet, row, clothing);
        QString reason = sheet.RepeatsHeader(row) ? ImportSummary::kHeaderRow : sheet.UnreadableCell(row, kColumns);
        if (reason.isEmpty())
            reason = StoreRow(db, *writer, r, clothing, tally);
        if (!reason.isEmpty()) {
            ++tally.invalid;
            tally.rejected.append(Record(r, clothing, reason));
        }
    };
    steps.after = [&] {
        // The writer goes first, so its prepared statements are released before the recomputation
        // and the commit.
        writer.reset();
        // The stock of a product with variants is the sum of theirs; part
        // of the unit, so the products never stand with half their stock.
        if (clothing && CClothingBLL::UpdatProdStockByClo(db) < 0)
            throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("UpdatProdStockByClo"));
    };
    if (StoreRowsInOneUnit(ctx, book, steps, {kCaption, QStringLiteral("导入货品资料失败，请重试！")}) !=
        ImportEnd::Stored)
        return 0;
    // Taken before any dialog opens, so the time the user spends reading is not counted.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (tally.added > 0)
        ctx.main.UpdateProdListCache();
    QString summary;
    if (tally.invalid == 0) {
        summary = ImportSummary::Totals(tally.added, tally.updated) +
                  QString::asprintf("\r\n\r\n 执行时间：%f秒", seconds);
        SkinMsgBox(QStringLiteral("导入提示"), summary, MsgBox::IconInfo, MsgBox::ButtonsOk);
    } else {
        // Serves only the log entry below; OfferExport is given the counts themselves.
        summary = ImportSummary::ExportQuestion(tally.added, tally.updated, tally.invalid);
        ImportSummary::OfferExport(
            ctx, tally.added, tally.updated, tally.invalid, QStringLiteral("导入失败的货品"),
            clothing ? QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,款型,颜色,尺码,库存数量,进货价,批发价,"
                                      "零售价,失败原因")
                     : QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,库存数量,进货价,批发价,零售价,失败原因"),
            tally.rejected);
    }
    CSuperLog::WriteLog(summary, LOG_LEVEL_INFO, true);
    return tally.added + tally.updated > 0 ? 1 : 0;
}

}  // namespace

int ProductImport::ImportProducts(ImportContext& ctx, const QString& path) { return Import(ctx, path, false); }

int ProductImport::ImportClthProducts(ImportContext& ctx, const QString& path) { return Import(ctx, path, true); }
