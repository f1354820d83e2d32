// The application record loader: columns, defaults for NULLs, pictures by
// the icon's name, marks, and a second row into the same record.
#include "AppTypes.h"
#include "CAppInfo.h"
#include "FuncRecordFromQuery.h"
#include "FunIconPainter.h"
#include "SchemaFixture.h"

#include <QDir>
#include <QImage>

namespace {

// Checks how a row of Func becomes a CAppInfo, and how the table of application types ties
// filters, groups and refresh bits together. SetUp writes picture files, each in a colour of its
// own, into the fixture's folder and empties Func. A case then adds rows with AddRow and reads
// them back by name with Load, so the colour of a pixel tells which file was taken. Names have to
// differ within a case, because Load fills the record from one row. The last case needs neither
// files nor rows.
class AppRecord : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        QDir().mkpath(folder.file(QStringLiteral("Skin2/FunIcon")));
        QDir().mkpath(folder.file(QStringLiteral("Skin2/welcome")));
        // The name tool exists as a red PNG and as a blue BMP, so the colour also proves that the
        // extension in the icon name chose the file.
        Picture(Qt::red).save(folder.file(QStringLiteral("Skin2/FunIcon/tool.PNG")), "PNG");
        Picture(Qt::magenta).save(folder.file(QStringLiteral("Skin2/FunIcon/F3290_S.png")), "PNG");
        Picture(Qt::blue).save(folder.file(QStringLiteral("Skin2/FunIcon/tool.bmp")), "BMP");
        // This is the picture a row with an empty icon name ends up with, as the green case below
        // expects.
        Picture(Qt::green).save(folder.file(QStringLiteral("Skin2/FunIcon/Big.bmp")), "BMP");
        Picture(Qt::yellow).save(folder.file(QStringLiteral("Skin2/welcome/new.bmp")), "BMP");
        Picture(Qt::cyan).save(folder.file(QStringLiteral("Skin2/welcome/hot.bmp")), "BMP");
        db.execDML(QStringLiteral("DELETE FROM Func"));
    }
    static QImage Picture(Qt::GlobalColor c)
    {
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(c);
        return image;
    }
    // Price and Rating are written as NULL, so the loader has to supply their defaults. A null
    // icon is stored as NULL, an empty string as an empty string.
    void AddRow(const QString& name, const QVariant& icon, int hot)
    {
        db.execDML(QStringLiteral("INSERT INTO Func(FuncType, FuncName, SmallIcon, IsHot, Price, Rating, FuncStyle, "
                                  "Width, ResCode) VALUES('3', ?, ?, ?, NULL, NULL, '3', 640, '0300')"),
                   {name, icon.isNull() ? SqlValue() : SqlValue(icon.toString()), hot});
    }
    CAppInfo Load(const QString& name)
    {
        CAppInfo record;
        // The query already stands on its row, so the record is filled without stepping; eof here
        // means that no row has this name.
        const CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT * FROM Func WHERE FuncName=?"), {name});
        EXPECT_FALSE(q.eof());
        FuncRecordFromQuery(&record, q);
        return record;
    }
};

}  // namespace

TEST_F(AppRecord, PicturesFollowTheIconNameAndTheMark)
{
    struct Case {
        const char* icon;  // nullptr: NULL
        // The value of IsHot: 1 gives the new mark, 2 the hot mark, and 0 and 3 give none.
        int hot;
        bool picture;      // icon as a picture with alpha
        bool bitmap;
        QRgb colour;
        bool newMark;
        bool hotMark;
    };
    // A PNG name, in capitals or not, fills iconPicture; a BMP or empty name fills iconBitmap, and
    // the other one stays null. A named file that does not exist leaves both null and does not
    // fall back to the green picture.
    const Case cases[] = {
        {"tool.PNG", 1, true, false, qRgb(255, 0, 0), true, false},
        {"F3290_S.png", 0, true, false, qRgb(255, 0, 255), false, false},
        {"tool.bmp", 2, false, true, qRgb(0, 0, 255), false, true},
        {"", 3, false, true, qRgb(0, 255, 0), false, false},
        {"missing.bmp", 0, false, false, 0, false, false},
        {"missing.png", 0, false, false, 0, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("应用%1").arg(n++);
        AddRow(name, c.icon ? QVariant(QString::fromLatin1(c.icon)) : QVariant(), c.hot);
        const CAppInfo r = Load(name);
        EXPECT_EQ(!r.iconPicture.isNull(), c.picture) << c.icon;
        EXPECT_EQ(!r.iconBitmap.isNull(), c.bitmap) << c.icon;
        // With neither flag set this is a null image, so its pixels may be read only inside the
        // check below.
        const QImage& shown = c.picture ? r.iconPicture : r.iconBitmap;
        if (c.picture || c.bitmap) {
            // The mask drops the alpha byte: qRgb(255, 0, 0) is 0xFFFF0000 and is compared as
            // 0xFF0000, so the alpha a loaded format reports does not matter.
            EXPECT_EQ(shown.pixel(10, 10) & 0xFFFFFF, c.colour & 0xFFFFFF) << c.icon;
        }
        EXPECT_EQ(!r.newMark.isNull(), c.newMark) << c.icon;
        EXPECT_EQ(!r.hotMark.isNull(), c.hotMark) << c.icon;
        // Every record gets a tile icon of the home page's size.
        EXPECT_EQ(FunIconPainter::Icon(r).size(), QSize(48, 48)) << c.icon;
    }
}

TEST_F(AppRecord, ColumnsAndDefaultsAndASecondRowReplacesThePictures)
{
    AddRow(QStringLiteral("甲"), QStringLiteral("tool.PNG"), 1);
    AddRow(QStringLiteral("乙"), QStringLiteral("tool.bmp"), 0);
    CAppInfo r = Load(QStringLiteral("甲"));
    EXPECT_EQ(r.FuncName, QStringLiteral("甲"));
    EXPECT_EQ(r.FuncType, QStringLiteral("3"));
    EXPECT_EQ(r.ResCode, QStringLiteral("0300"));
    EXPECT_EQ(r.FuncStyle, 3);
    EXPECT_EQ(r.Width, 640);
    // Both columns are NULL in the row: a missing rating counts as 5, a missing price as 0.
    EXPECT_FLOAT_EQ(r.Rating, 5.0F);
    EXPECT_FLOAT_EQ(r.Price, 0.0F);
    EXPECT_GT(r.ID, 0);

    const CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT * FROM Func WHERE FuncName='乙'"));
    // The record still holds the red picture and the new mark of the first row. The loader has to
    // clear them although the second row brings nothing to put in their place.
    FuncRecordFromQuery(&r, q);
    EXPECT_EQ(r.FuncName, QStringLiteral("乙"));
    EXPECT_TRUE(r.iconPicture.isNull());
    EXPECT_FALSE(r.iconBitmap.isNull());
    EXPECT_TRUE(r.newMark.isNull());
    FuncRecordFromQuery(nullptr, q);  // a null record is left alone
}

TEST(AppTypes, OneTableForFiltersGroupsAndRefreshBits)
{
    const struct {
        const char* type;
        const char* filter;
        int kind;
        const char* title;
        // Each bit equals the group's kind and is a single binary digit, so the three fit into one
        // mask without touching each other: 4 + 2 + 1 = 7.
        int bit;
    } rows[] = {{"1", "店辅管理", 4, "店铺管理", 4}, {"2", "经营报告", 2, "经营报告", 2}, {"3", "常用工具", 1, "常用工具", 1}};
    for (const auto& r : rows) {
        const AppTypes::Row* row = AppTypes::ByType(QString::fromLatin1(r.type));
        ASSERT_NE(row, nullptr) << r.type;
        // Caption and title are checked one by one because they are not the same text for type 1.
        EXPECT_STREQ(row->filterCaption, r.filter);
        EXPECT_EQ(row->groupKind, r.kind);
        EXPECT_EQ(AppTypes::GroupTitle(r.kind), QString::fromUtf8(r.title));
        EXPECT_EQ(AppTypes::RefreshBit(QString::fromLatin1(r.type)), r.bit);
    }
    EXPECT_EQ(AppTypes::ByType(QStringLiteral("4")), nullptr);
    EXPECT_EQ(AppTypes::RefreshBit(QStringLiteral("0")), 0);
    // Kind 3 is not a group, although 3 is a valid type and, as a mask, would mean 2 + 1.
    EXPECT_EQ(AppTypes::GroupTitle(3), QString());

    // "我的应用" shows what the user added, whatever its type.
    CAppInfo added;
    added.FuncType = QStringLiteral("2");
    added.IsApply = 1;
    CAppInfo other;
    other.FuncType = QStringLiteral("2");
    EXPECT_TRUE(AppTypes::MatchesFilter(added, QStringLiteral("4")));
    EXPECT_FALSE(AppTypes::MatchesFilter(other, QStringLiteral("4")));
    EXPECT_TRUE(AppTypes::MatchesFilter(other, QStringLiteral("2")));
    // Being added by the user does not carry a record past the filter of another type.
    EXPECT_FALSE(AppTypes::MatchesFilter(added, QStringLiteral("3")));
}
