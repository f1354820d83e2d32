#include "ProductImport.h"

#include "ImportSheet.h"
#include "ImportSummary.h"

#include <BllTexts.h>
#include <CClothingBLL.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <ExcelCellText.h>
#include <ExportUi.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

#include <QElapsedTimer>
#include <memory>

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

    void take(Tally& batch)
    {
        added += batch.added;
        updated += batch.updated;
        invalid += batch.invalid;
        rejected += batch.rejected;
        batch = Tally();
    }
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

QString Record(const ProductRow& r, bool clothing, const QString& reason)
{
    QStringList fields{r.code, r.name, r.type, r.unit};
    if (clothing)
        fields << r.style << r.color << r.size;
    fields << r.stock << r.inPrice << r.wholesale << r.retail << reason;
    return ImportSummary::Record(fields);
}

// Stores one row; the reason it is refused, or empty.
QString StoreRow(CppSQLite3DB& db, ProductRow r, bool clothing, Tally& batch)
{
    if (r.name.isEmpty())
        return QStringLiteral("品名规格为空");
    CProductsBLL products;
    products.DeleteCatalogueProducts(db, r.code, r.name);
    int id = 0;
    QString storedType, storedUnit, storedCode, storedStyle;
    {
        CppSQLite3Query q = products.GetProductByNameOrCode(db, r.name, QString());
        if (!q.eof()) {
            id = q.getIntField(QStringLiteral("ProductID"));
            storedType = q.getStringField(QStringLiteral("TypeName"));
            storedUnit = q.getStringField(QStringLiteral("UnitName"));
            storedCode = q.getStringField(QStringLiteral("ProductCode"));
            if (clothing)
                storedStyle = q.getStringField(QStringLiteral("StyleType"));
        }
    }
    if (clothing && !r.style.isEmpty() && (r.color.isEmpty() || r.size.isEmpty()))
        return QStringLiteral("颜色或者尺码为空");
    auto saveStyle = [&] {
        if (clothing)
            CClothingBLL().SaveStyleProd(db, r.code, r.name, r.style, r.color, r.size, r.stock.toDouble());
    };
    if (id != 0) {
        if (clothing && !storedStyle.isEmpty() && storedStyle != r.style)
            return QStringLiteral("同一货品其款式不同");
        if (storedCode.isEmpty() || storedCode == r.code) {
            if (r.type.isEmpty())
                r.type = storedType;
            if (r.unit.isEmpty())
                r.unit = storedUnit;
            products.UpdateProducts(db, id, r.name, r.code, r.type, r.unit, r.stock, r.inPrice, r.retail, r.wholesale,
                                    r.remark);
            ++batch.updated;
            saveStyle();
            return {};
        }
        if (r.code.isEmpty())
            return QStringLiteral("品名规格重复（原货品有货品代码）");
        return QStringLiteral("货品代码或品名规格重复");
    }
    if (!r.code.isEmpty() && products.IsExistsCode(db, r.code))
        return QStringLiteral("货品代码重复");
    bool exists = false;
    // The product's own row comes back, not its category's list: the
    // import reads neither.
    CppSQLite3Query row = products.AddProducts(db, r.name, r.code, r.type, r.unit, r.stock, r.inPrice, r.retail,
                                               r.wholesale, false, r.remark, exists);
    row.finalize();
    ++batch.added;
    saveStyle();
    return {};
}

int Import(ImportContext& ctx, const QString& path, bool clothing)
{
    // The time reported includes opening the workbook.
    QElapsedTimer timer;
    timer.start();
    ImportSheet sheet;
    if (!sheet.Open(path)) {
        ImportSummary::ShowUnreadable();
        return 0;
    }
    if (clothing && GetExcelCellText(sheet.Sheet(), 1, sheet.FirstColumn() + 11, 200, true).isEmpty()) {
        SkinMsgBox(kCaption, QStringLiteral("货品资料文件格式不正确，请下载导入模板！"), MsgBox::IconWarning,
                   MsgBox::ButtonsOk);
        return 0;
    }
    CppSQLite3DB& db = ctx.main.m_db;
    const int limit = clothing ? ProductImport::kClothingBatchRows : ProductImport::kBatchRows;
    Tally stored;
    Tally batch;
    double seconds = 0.0;
    try {
        {
            ExportBusy busy(ctx.exportUi);
            if (sheet.UsedRowCount() > ProductImport::kLargeImportRows)
                CProductsBLL().PrepareLargeImport(db);
            auto unit = std::make_unique<ScopedTransaction>(db);
            int counter = 0;
            for (int row = sheet.FirstDataRow(); row <= sheet.LastDataRow(); ++row) {
                ++counter;
                const ProductRow r = ReadRow(ctx.main, sheet, row, clothing);
                if (counter > limit) {
                    unit->commit();
                    stored.take(batch);
                    unit = std::make_unique<ScopedTransaction>(db);
                    counter = 0;
                }
                const QString reason = StoreRow(db, r, clothing, batch);
                if (!reason.isEmpty()) {
                    ++batch.invalid;
                    batch.rejected.append(Record(r, clothing, reason));
                }
            }
            unit->commit();
            stored.take(batch);
        }
        seconds = double(timer.nsecsElapsed()) / 1e9;
    } catch (const CppSQLite3Exception& e) {
        seconds = double(timer.nsecsElapsed()) / 1e9;
        // The current batch is undone; earlier ones stay stored and are all
        // the summary counts.
        batch = Tally();
        if (clothing)
            CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        SkinMsgBox(kCaption, QStringLiteral("导入货品资料失败，请重试！"), MsgBox::IconWarning, MsgBox::ButtonsOk);
    }
    if (stored.added > 0)
        ctx.main.UpdateProdListCache();
    if (clothing) {
        try {
            ScopedTransaction unit(db);
            CClothingBLL::UpdatProdStockByClo(db);
            unit.commit();
        } catch (const CppSQLite3Exception& e) {
            CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        }
    }
    QString summary;
    if (stored.invalid == 0) {
        summary = ImportSummary::Totals(stored.added, stored.updated) +
                  QString::asprintf("\r\n\r\n 执行时间：%f秒", seconds);
        SkinMsgBox(QStringLiteral("导入提示"), summary, MsgBox::IconInfo, MsgBox::ButtonsOk);
    } else {
        summary = ImportSummary::ExportQuestion(stored.added, stored.updated, stored.invalid);
        ImportSummary::OfferExport(
            ctx, stored.added, stored.updated, stored.invalid, QStringLiteral("导入失败的货品"),
            clothing ? QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,款型,颜色,尺码,库存数量,进货价,批发价,"
                                      "零售价,失败原因")
                     : QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,库存数量,进货价,批发价,零售价,失败原因"),
            stored.rejected);
    }
    CSuperLog::WriteLog(summary, LOG_LEVEL_INFO, true);
    return stored.added + stored.updated > 0 ? 1 : 0;
}

}  // namespace

int ProductImport::ImportProducts(ImportContext& ctx, const QString& path) { return Import(ctx, path, false); }

int ProductImport::ImportClthProducts(ImportContext& ctx, const QString& path) { return Import(ctx, path, true); }
