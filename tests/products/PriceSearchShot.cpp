// Pictures of the price search for review:  price_search_shots <folder>
// Starts the main window in an empty program folder as the program does,
// logs the seeded administrator in, fills the shop with some products,
// types a keyword into the header's search box and presses Enter; then it
// points at a result row (the row's "修改" button) and writes the screen,
// and double-clicks the row (the row editor over it) and writes it again;
// last it searches for a keyword no product holds.
// Run it under Xvfb.
#include "CPriceSearchDlg.h"
#include "CQVMainDlg.h"
#include "../mainwnd/ShotKit.h"

#include <CLibProdEditDlg.h>
#include <CProductsBLL.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CUserLoginDlg.h>
#include <SkinStyle.h>

#include "../support/TypeText.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

void FillShop(CppSQLite3DB& db)
{
    const char* const names[] = {"可口可乐 330ml", "可口可乐 500ml", "可口可乐 1.25L", "零度可乐 330ml",
                                 "百事可乐 330ml", "百事可乐 600ml", "可乐味棒棒糖", "可乐鸡翅调料",
                                 "健怡可乐 330ml", "可乐杯 450ml",  "可乐瓶开瓶器", "樱桃可乐 330ml"};
    const char* const units[] = {"罐", "瓶", "瓶", "罐", "罐", "瓶", "支", "包", "罐", "个", "个", "罐"};
    CProductsBLL products;
    int i = 0;
    for (const char* name : names) {
        bool exists = false;
        const double in = 1.6 + i * 0.35;
        (void)products.AddProducts(db, QString::fromUtf8(name), QStringLiteral("KL%1").arg(101 + i, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("饮料"), QString::fromUtf8(units[i]), QString::number(24 + 7 * i),
                                   QString::number(in), QString::number(in * 1.6, 'f', 1),
                                   QString::number(in * 1.3, 'f', 1), false, QString(), exists);
        ++i;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("usage: price_search_shots <folder>");
        return 2;
    }
    QTemporaryDir home;
    ShotKit::UseProgramFolder(home);
    QApplication app(argc, argv);
    const QString out = ShotKit::StartApplication(app, argv[1]);

    CQVMainDlg dlg;
    QTimer poll;
    ShotKit::WhenLoginShows(poll, [](CUserLoginDlg* login) {
        QTimer::singleShot(300, login, [login] { ShotKit::LogIn(login); });
    });
    QTimer::singleShot(0, &dlg, [&] {
        QTimer::singleShot(1500, &dlg, [&] {
            FillShop(dlg.m_db);
            auto* box = dlg.findChild<QLineEdit*>(QStringLiteral("editPriceSearch"));
            box->setFocus();
            box->clear();
            TypeText(box, QStringLiteral("可乐"));
            QTest::keyClick(box, Qt::Key_Return);
            QTimer::singleShot(800, &dlg, [&] {
                auto* page = qobject_cast<CPriceSearchDlg*>(dlg.FindPage(QStringLiteral("报价")));
                if (!page) {
                    qWarning("no price search page");
                    dlg.OnBtnClose();
                    return;
                }
                page->HideTips();
                const QPoint row = page->RowRect(3).center() - QPoint(150, 0);
                QTest::mouseMove(page, row);
                QTimer::singleShot(400, &dlg, [&, page, row] {
                    ShotKit::Save(ShotKit::Screen(&dlg, false, 0), out, "price-search-hover.png");
                    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, row);
                    QTest::mouseDClick(page, Qt::LeftButton, Qt::NoModifier, row);
                    if (CLibProdEditDlg* editor = page->Editor()) {
                        editor->NameEdit()->setFocus();
                        editor->NameEdit()->end(false);
                        TypeText(editor->NameEdit(), QStringLiteral(" 新装"));
                    }
                    QTimer::singleShot(400, &dlg, [&] {
                        ShotKit::Save(ShotKit::Screen(&dlg, false, 0), out, "price-search.png");
                        // A keyword nothing holds: the no-result state.
                        auto* box = dlg.findChild<QLineEdit*>(QStringLiteral("editPriceSearch"));
                        box->setFocus();
                        box->selectAll();
                        TypeText(box, QStringLiteral("不存在的货品名称一二三"));
                        QTest::keyClick(box, Qt::Key_Return);
                        QTimer::singleShot(600, &dlg, [&] {
                            ShotKit::Save(ShotKit::Screen(&dlg, false, 0), out, "price-search-none.png");
                            dlg.OnBtnClose();
                        });
                    });
                });
            });
        });
    });
    return dlg.exec() == QDialog::Accepted ? 0 : 1;
}
