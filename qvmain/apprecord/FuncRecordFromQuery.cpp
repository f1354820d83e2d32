/*
 * Copies one database row into a record and then attaches its pictures. The small readers fetch a
 * column by name and fix what NULL turns into; the fields are filled first, because the icon and
 * mark steps work from the record and no longer look at the query. File paths are the program
 * folder plus a constant or the record's own icon name.
 */
#include "FuncRecordFromQuery.h"

#include "CAppInfo.h"

#include <CppSQLite3Query.h>
#include <ProgramFolder.h>
#include <SkinDraw.h>

#include <QImageReader>

namespace {

QString Text(const CppSQLite3Query& q, const char* column) { return q.getStringField(QString::fromLatin1(column)); }
int Int(const CppSQLite3Query& q, const char* column) { return q.getIntField(QString::fromLatin1(column), 0); }
// The caller picks the value for NULL because one default does not suit both users: Price passes
// 0.0, Rating passes 5.0.
float Float(const CppSQLite3Query& q, const char* column, double nullValue)
{
    return float(q.getFloatField(QString::fromLatin1(column), nullValue));
}

// A PNG keeps its transparency as it is; it is read as it stands, without
// the key-colour handling of the skin bitmaps.
QImage LoadPng(const QString& path)
{
    QImageReader reader(path);
    // The bytes decide the decoder, not the suffix; if reading fails, read() returns a null image.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

}  // namespace

void FuncRecordFromQuery(CAppInfo* record, const CppSQLite3Query& query)
{
    if (!record)
        return;
    CAppInfo& r = *record;
    r.STORE_ID = Text(query, "STORE_ID");
    r.ShelfId = Text(query, "ShelfId");
    r.productType = Text(query, "productType");
    r.productId = Text(query, "productId");
    r.productCode = Text(query, "productCode");
    r.orderUrl = Text(query, "orderUrl");
    r.storeUrl = Text(query, "storeUrl");
    r.priceLabel = Text(query, "priceLabel");
    r.ID = Int(query, "ID");
    r.FuncType = Text(query, "FuncType");
    r.FuncName = Text(query, "FuncName");
    r.Desc = Text(query, "Desc");
    r.SmallIcon = Text(query, "SmallIcon");
    r.BigIcon = Text(query, "BigIcon");
    r.FuncCode = Text(query, "FuncCode");
    r.ResCode = Text(query, "ResCode");
    r.IsNormal = Int(query, "IsNormal");
    r.IsNetStore = Int(query, "IsNetStore");
    r.IsApply = Int(query, "IsApply");
    r.IsUse = Int(query, "IsUse");
    r.OrderNo = Text(query, "OrderNo");
    r.Price = Float(query, "Price", 0.0);
    r.ReleaseDate = Text(query, "ReleaseDate");
    r.StartDate = Text(query, "StartDate");
    r.ExpireDate = Text(query, "ExpireDate");
    r.LimitVersion = Text(query, "LimitVersion");
    r.Rating = Float(query, "Rating", 5.0);
    r.Version = Text(query, "Version");
    r.Remark = Text(query, "Remark");
    r.FuncURL = Text(query, "FuncURL");
    r.FuncStyle = Int(query, "FuncStyle");
    r.Width = Int(query, "Width");
    r.Height = Int(query, "Height");
    r.IsRecommend = Int(query, "IsRecommend");
    r.TotalComments = Int(query, "TotalComments");
    r.TotalUsers = Int(query, "TotalUsers");
    r.IsHot = Int(query, "IsHot");

    // Has to follow the SmallIcon assignment, which it reads, and precede the marks, since it
    // starts by dropping the record's pictures.
    LoadRecordIcon(record);
    const QString folder = ProgramFolder::path();
    // The marks exclude each other; another value, such as the 0 read for NULL, loads neither.
    if (r.IsHot == 1)
        r.newMark = SkinDraw::LoadBitmapFile(folder + QLatin1String(CAppInfo::kNewMark));
    else if (r.IsHot == 2)
        r.hotMark = SkinDraw::LoadBitmapFile(folder + QLatin1String(CAppInfo::kHotMark));
}

void LoadRecordIcon(CAppInfo* record)
{
    if (!record)
        return;
    CAppInfo& r = *record;
    r.ClearPictures();
    const QString folder = ProgramFolder::path();
    if (!r.SmallIcon.isEmpty()) {
        const QString path = folder + QLatin1String(CAppInfo::kIconFolder) + r.SmallIcon;
        // Only the last three characters count: "note.png" gives "PNG" and fills iconPicture,
        // "note.bmp" gives "BMP" and fills iconBitmap.
        if (r.SmallIcon.right(3).toUpper() == QLatin1String("PNG"))
            r.iconPicture = LoadPng(path);
        else
            r.iconBitmap = SkinDraw::LoadBitmapFile(path);
    } else {
        r.iconBitmap = SkinDraw::LoadBitmapFile(folder + QLatin1String(CAppInfo::kDefaultIcon));
    }
}
