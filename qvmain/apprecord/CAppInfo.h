#pragma once
#include <QImage>
#include <QString>

// One application of the catalogue Func (a built-in function, a web tool or
// a downloadable tool) as the home tiles and the application centre show
// it, with its pictures. Records are held by std::unique_ptr; the pictures
// go with the record.
class CAppInfo {
public:
    CAppInfo() = default;
    virtual ~CAppInfo();
    CAppInfo(const CAppInfo&) = default;
    CAppInfo& operator=(const CAppInfo&) = default;

    // The picture files of the icon, relative to the program folder.
    static constexpr const char* kIconFolder = "Skin2/FunIcon/";
    static constexpr const char* kDefaultIcon = "Skin2/FunIcon/Big.bmp";
    static constexpr const char* kNewMark = "Skin2/welcome/new.bmp";
    static constexpr const char* kHotMark = "Skin2/welcome/hot.bmp";

    int listIndex = 0;     // position in the holder's tile list
    QString zelStoreUrl;   // carried only
    int ID = 0;
    QString FuncType;      // "1" shop management, "2" reports, "3" tools
    QString FuncName;      // display name, the key the main window opens it by
    QString Desc;
    QString SmallIcon;     // file name under Skin2/FunIcon
    QString BigIcon;
    QString FuncCode;
    QString ResCode;       // rights code; empty = open to everybody
    int IsNormal = 1;
    int IsNetStore = 0;
    int IsApply = 0;
    int IsUse = 0;
    QString OrderNo;
    float Price = 0.0F;
    QString ReleaseDate;
    QString StartDate;
    QString ExpireDate;
    QString LimitVersion = QStringLiteral("2.0.0.0");
    float Rating = 5.0F;
    QString Version = QStringLiteral("2.0.0.0");
    int FuncStyle = 1;     // 2 package to download, 3 web window, 4 web page
    QString FuncURL;
    int Width = 1;
    int Height = 1;
    int IsRecommend = 0;
    int TotalUsers = 0;
    int TotalComments = 0;
    QString Remark;
    int workState = 0;     // scratch state of the holder
    int IsHot = 0;         // 1 "new" mark, 2 "hot" mark
    QString STORE_ID;
    QString ShelfId;
    QString productType;
    QString productId;
    QString productCode;
    QString orderUrl;
    QString storeUrl;
    QString priceLabel;

    // The icon as a picture with alpha (PNG files) or as a bitmap keyed
    // magenta (everything else); at most one of them is set.
    QImage iconPicture;
    QImage iconBitmap;
    QImage newMark;
    QImage hotMark;

    // The mark over the icon: the "new" one for IsHot 1, the "hot" one for
    // 2, else none.
    [[nodiscard]] QImage Mark() const;
    // Drops every picture.
    void ClearPictures();
};
