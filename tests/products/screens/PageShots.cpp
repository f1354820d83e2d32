// Pictures of the products and stock page in the main window, for
// docs/screenshots:  products_page_shots <folder>
// Under Xvfb. Two runs of the whole program in fresh program folders with a
// few products: the seeded administrator, and an operator whose rights lack
// 1009 (print, preview, hide zero stock, batch delete). Each logs in by the
// login dialog, clicks the "货品库存" tile of the home page, and the screen
// is written as the operator sees it; a third run clicks a product of the
// grid, which opens it in the product form, a fourth right-clicks a
// category of the tree and is taken with its menu open, and a fifth saves a
// new product from the form, which stays for the next one.
#include "CAppGroupDlg.h"
#include "MainWindowShot.h"
#include "CSideAppPanelDlg.h"

#include <CBaseBLL.h>
#include <CProdStockDlg.h>
#include <CProdStockForm.h>
#include <CProductsBLL.h>
#include <CSkinBtn.h>
#include <CSysBLL.h>
#include <CUserLoginDlg.h>
#include <SchemaCreator.h>
#include <SpreadApi.h>
#include <CSpreadGrid.h>
#include <SkinStyle.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString kClerk = QStringLiteral("店员");

// A shop with a few categories and products; with a clerk whose rights are
// every product right but 1009.
void MakeShop(const QString& folder, bool clerk)
{
    CppSQLite3DB db;
    CppSQLite3DB stats;
    db.open(folder + QStringLiteral("data.db"));
    stats.open(folder + QStringLiteral("syscfg"));
    SchemaCreator(db, stats, folder).CreateTable();
    CBaseBLL base;
    QString error;
    const int root = base.GetADBaseDataID(db, QStringLiteral("全部类别"), CBaseBLL::kProductTree, error);
    for (const QString& name : {QStringLiteral("饮料"), QStringLiteral("食品"), QStringLiteral("日用")})
        (void)base.InsertADBaseData(db, name, CBaseBLL::kProductTree, root, error);
    const struct {
        const char* name;
        const char* code;
        const char* type;
        const char* unit;
        double stock;
        const char* in;
        const char* price;
        const char* whole;
    } products[] = {
        {"可口可乐 330ml", "6901", "饮料", "罐", 48, "1.80", "3.00", "2.50"},
        {"农夫山泉 550ml", "6902", "饮料", "瓶", 120, "0.90", "2.00", "1.50"},
        {"康师傅红烧牛肉面", "6903", "食品", "袋", 0, "2.10", "3.50", "3.00"},
        {"奥利奥饼干", "6904", "食品", "盒", 15, "5.20", "8.50", "7.00"},
        {"洗衣粉 1kg", "6905", "日用", "袋", -2, "6.00", "9.90", "8.50"},
        {"牙膏 120g", "6906", "日用", "支", 30, "4.30", "7.50", "6.50"},
        {"蓝月亮洗手液", "6907", "日用", "瓶", 0, "9.50", "15.00", "13.00"},
    };
    CProductsBLL bll;
    for (const auto& p : products) {
        bool duplicate = false;
        CppSQLite3Query q = bll.AddProducts(db, QString::fromUtf8(p.name), QString::fromUtf8(p.code),
                                            QString::fromUtf8(p.type), QString::fromUtf8(p.unit),
                                            QString::number(p.stock), QString::fromUtf8(p.in),
                                            QString::fromUtf8(p.price), QString::fromUtf8(p.whole), true, QString(),
                                            duplicate);
        q.finalize();
    }
    if (!clerk)
        return;
    CSysBLL sys;
    (void)sys.AddUser(db, kClerk, QString(), QStringLiteral("女"), QString(), QString());
    const QString id = QString::number(
        db.execScalar(QStringLiteral("SELECT ID FROM [User] WHERE UserName=?;"), {kClerk}));
    for (const char* code : {"1000", "1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "0100", "0500"})
        (void)sys.SetUserResc(db, id, QString::fromLatin1(code), 1);
}

enum class Then { Nothing, OpenForm, OpenMenu, SaveNew };

bool Shoot(const QString& out, const char* file, bool clerk, Then step = Then::Nothing)
{
    MainWindowShot::Run run;
    run.makeShop = [clerk](const QString& folder) { MakeShop(folder, clerk); };
    run.user = clerk ? kClerk : QString();
    run.act = [](CQVMainDlg& dlg) {
        // The tile of the shop group, clicked as the operator does.
        CAppGroupDlg* shop = dlg.SidePanel()->Group(4);
        for (int i = 0; i < int(shop->Items().size()); ++i) {
            if (shop->Items()[size_t(i)]->FuncName != QStringLiteral("货品库存"))
                continue;
            QTest::mouseMove(shop, shop->ItemRect(i).center());
            QTest::mouseClick(shop, Qt::LeftButton, {}, shop->ItemRect(i).center());
        }
    };
    run.then = [step](CQVMainDlg& dlg) {
        auto* page = dlg.findChild<CProdStockDlg*>();
        if (step == Then::SaveNew && page) {
            page->OnButtonNewProduct();
            auto* name = qobject_cast<QLineEdit*>(page->Form()->Field(CProdStockForm::kIdName));
            if (!name)
                return;
            name->setText(QStringLiteral("雪碧 330ml"));
            page->Form()->OnButtonSave();
            return;
        }
        if (step == Then::OpenMenu && page) {
            QTreeWidget* tree = page->Tree();
            const auto found = tree->findItems(QStringLiteral("饮料"), Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                return;
            const QPoint at = tree->viewport()->mapToGlobal(tree->visualItemRect(found.first()).center());
            // The menu runs its own loop; the picture is taken in it.
            QTimer::singleShot(0, page, [page, at] { page->OnCategoryRightClick(at); });
            return;
        }
        if (step != Then::OpenForm || !page)
            return;
        // The second product's name, clicked as the operator does.
        QRect cell;
        CSpreadGrid* grid = page->Grid();
        if (!SSGetCellRect(grid, CProdStockDlg::kColName, 2, &cell))
            return;
        QWidget* target = grid->childAt(cell.center());
        if (target)
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, cell.center()));
    };
    return MainWindowShot::Shoot(QDir(out).filePath(QString::fromLatin1(file)), run);
}

}  // namespace

int main(int argc, char** argv)
{
    return MainWindowShot::Main(argc, argv, "products_page_shots", [](const QString& out) {
        const bool a = Shoot(out, "products-page.png", false);
        const bool b = Shoot(out, "products-page-no-1009.png", true);
        const bool c = Shoot(out, "products-page-form.png", false, Then::OpenForm);
        const bool d = Shoot(out, "products-page-tree-menu.png", false, Then::OpenMenu);
        const bool e = Shoot(out, "products-page-form-after-save.png", false, Then::SaveNew);
        return a && b && c && d && e;
    });
}
