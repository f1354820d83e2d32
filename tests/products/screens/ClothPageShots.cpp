// Pictures of the clothing products page in the main window, for
// docs/screenshots:  cloth_page_shots <folder>
// Under Xvfb. Runs of the whole program in fresh program folders of a
// clothing shop: the seeded administrator logs in by the login dialog, the
// page opens as from its tile, and the screen is written with the list
// view, then, in a second run, with a product open in the form.
#include "MainWindowShot.h"

#include <CBaseBLL.h>
#include <CClothProdStockDlg.h>
#include <CClothingBLL.h>
#include <CProdTypePanelDlg.h>
#include <CProductsBLL.h>
#include <CSysBLL.h>
#include <SchemaCreator.h>
#include <SkinStyle.h>

#include <QApplication>
#include <QDir>

namespace {

// Fills an empty program folder before the main window is constructed. The order matters: tables
// first, then categories and the clothing style, then the products, and last the jacket's stock by
// colour and size, which needs both the product's ID and the style.
void MakeShop(const QString& folder)
{
    CppSQLite3DB db;
    CppSQLite3DB stats;
    // The file name is appended directly, so the folder must end with a slash, as the one
    // MainWindowShot::Shoot passes does.
    db.open(folder + QStringLiteral("data.db"));
    stats.open(folder + QStringLiteral("syscfg"));
    SchemaCreator(db, stats, folder).CreateTable();
    // An UPDATE adds no row, so this relies on CreateTable having put one into SystemInfo.
    db.execDML(QStringLiteral("UPDATE SystemInfo SET Industry=?;"), {QStringLiteral("服装鞋帽")});
    (void)CSysBLL().UpdateSysSetting(db, QStringLiteral("IsUseIndustry"), QStringLiteral("1"));
    CBaseBLL base;
    QString error;
    // The three categories are added under this root, and the products below refer to them by
    // name.
    const int root = base.GetADBaseDataID(db, QStringLiteral("全部类别"), CBaseBLL::kProductTree, error);
    for (const QString& name : {QStringLiteral("上衣"), QStringLiteral("裤装"), QStringLiteral("鞋帽")})
        (void)base.InsertADBaseData(db, name, CBaseBLL::kProductTree, root, error);
    CClothingBLL clothing;
    (void)clothing.AddStyleType(db, QStringLiteral("上装"), 0, error);
    // Covers the sizes used by the jacket's stock rows further down.
    for (const char* size : {"S", "M", "L", "XL"})
        (void)clothing.AddStyleTypeSizeRel(db, 0, QStringLiteral("上装"), QString(), QString::fromLatin1(size),
                                           QString(), error);
    // The stock figures include a zero (FZ003) and a negative one (FZ005), so the picture has such
    // rows as well as ordinary ones.
    const struct {
        const char* name;
        const char* code;
        const char* type;
        double stock;
        const char* in;
        const char* price;
        const char* whole;
    } products[] = {
        {"夹克 男款", "FZ001", "上衣", 14, "120", "199", "160"},  {"风衣 长款", "FZ002", "上衣", 6, "210", "359", "300"},
        {"衬衫 条纹", "FZ003", "上衣", 0, "55", "99", "80"},      {"牛仔裤 直筒", "FZ004", "裤装", 22, "80", "149", "120"},
        {"休闲裤", "FZ005", "裤装", -2, "60", "119", "95"},       {"运动鞋", "FZ006", "鞋帽", 9, "150", "269", "220"},
        {"棒球帽", "FZ007", "鞋帽", 30, "18", "39", "30"},
    };
    CProductsBLL bll;
    for (const auto& p : products) {
        bool duplicate = false;
        CppSQLite3Query q = bll.AddProducts(db, QString::fromUtf8(p.name), QString::fromUtf8(p.code),
                                            QString::fromUtf8(p.type), QStringLiteral("件"), QString::number(p.stock),
                                            QString::fromUtf8(p.in), QString::fromUtf8(p.price),
                                            QString::fromUtf8(p.whole), true, QString(), duplicate);
        // Ends the statement before the next product is added, so that no open query is left on
        // the database.
        q.finalize();
    }
    // The ID is looked up by product code, because the loop above keeps nothing of what
    // AddProducts returns.
    const int jacket = db.execScalar(QStringLiteral("SELECT ProductID FROM Products WHERE ProductCode='FZ001';"));
    // The counts add up to the jacket's stock in the table above: 3 + 4 + 2 + 5 = 14. Change one
    // and the other has to follow.
    const struct {
        const char* colour;
        const char* size;
        double count;
    } stock[] = {{"黑色", "M", 3}, {"黑色", "L", 4}, {"卡其", "M", 2}, {"卡其", "XL", 5}};
    for (const auto& s : stock) {
        // Colour and size within the style give one SKU, and the count is stored for the jacket
        // under that SKU.
        const QString sku = clothing.GetStyleDataSkuId(db, QStringLiteral("上装"), QString::fromUtf8(s.colour),
                                                       QString::fromLatin1(s.size));
        (void)clothing.SaveProdStyleStock(db, jacket, sku, s.count);
    }
    (void)clothing.SaveProdStyle(db, QStringLiteral("上装"), jacket);
}

// One picture is one complete run of the program in its own temporary folder, so nothing done in
// the first run shows up in the second. Returns whether the picture was written.
bool Shoot(const QString& out, const char* file, bool openForm)
{
    MainWindowShot::Run run;
    run.makeShop = MakeShop;
    run.act = [](CQVMainDlg& dlg) { dlg.OpenFunction(4, QStringLiteral("货品库存"), 0); };
    // Runs 600 ms after act, which gives the page time to open, and 600 ms before the picture at
    // the default settleMs of 1200. openForm is captured by value because the lambda is stored in
    // run and called later.
    run.then = [openForm](CQVMainDlg& dlg) {
        auto* page = dlg.findChild<CClothProdStockDlg*>();
        // If the page isn't found, the click is skipped and the picture is still taken, so a true
        // result doesn't prove that the form was open.
        if (page && openForm)
            page->Panel()->OnGridClick(2, CProdTypePanelDlg::kColName);
    };
    return MainWindowShot::Shoot(QDir(out).filePath(QString::fromLatin1(file)), run);
}

}  // namespace

int main(int argc, char** argv)
{
    return MainWindowShot::Main(argc, argv, "cloth_page_shots", [](const QString& out) {
        // Both results are stored before they are combined; with the calls inside the && a failed
        // first picture would skip the second.
        const bool a = Shoot(out, "products-clothing-page.png", false);
        const bool b = Shoot(out, "products-clothing-page-form.png", true);
        return a && b;
    });
}
