#pragma once
#include "CClothingBLL.h"
#include "CSysBLL.h"
#include "C_Grid.h"
#include "GridHelpers.h"
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"
#include "ShopFixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// A clothing shop for the row pop-ups, with a small bill grid shown in a
// host window as the grid they serve (header row 0, columns 0 to 5 with
// the style in 3 and the colour in 4).
//
//   styles by code: a 衬衫, b 花衬衫, c 衬衫裙, d 长裙, e 裙, f 风衣, g 长风衣,
//                   h 风衣, i 7'S (stored in its safe form); z 裙裤 disabled
//   风衣 sizes S, M, L
//   colours 白 红 蓝 黑; T恤 holds stock in 红 and 蓝, 背心 in none
class ClothingPopupFixture : public SchemaFixture {
protected:
    static constexpr int kStyleCol = 3;
    static constexpr int kColourCol = 4;

    void SetUp() override
    {
        SchemaFixture::SetUp();
        if (HasFatalFailure())
            return;
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        CppSQLite3DB& d = main->m_db;
        // Only the shop's own dictionary, so lists and their order are known.
        d.execDML(QStringLiteral("DELETE FROM StyleType"));
        d.execDML(QStringLiteral("DELETE FROM StyleColor"));
        QString err;
        for (const char* size : {"S", "M", "L"})
            ASSERT_EQ(clothing.AddStyleTypeSizeRel(d, 0, QStringLiteral("风衣"), QString(), QString::fromUtf8(size),
                                                   QString(), err),
                      1);
        for (const char* colour : {"白", "红", "蓝", "黑"})
            ASSERT_EQ(clothing.AddStyleColor(d, QString::fromUtf8(colour), 0, err), 0);
        ShopFixture shop(d);
        tshirt = shop.AddProduct(QStringLiteral("T恤"), QStringLiteral("T1"));
        shop.AddProduct(QStringLiteral("背心"), QStringLiteral("B1"));
        for (const char* colour : {"红", "蓝"}) {
            const QString sku =
                clothing.GetStyleDataSkuId(d, QStringLiteral("衬衫"), QString::fromUtf8(colour), QStringLiteral("M"));
            ASSERT_FALSE(sku.isEmpty());
            ASSERT_EQ(clothing.SaveProdStyleStock(d, tshirt, sku, 2), 0);
        }
        // The variants add their style; the style list is set up last.
        d.execDML(QStringLiteral("DELETE FROM StyleType"));
        const char* styles[][2] = {{"a", "衬衫"}, {"b", "花衬衫"}, {"c", "衬衫裙"}, {"d", "长裙"}, {"e", "裙"},
                                   {"f", "风衣"}, {"g", "长风衣"}, {"h", "风衣"},   {"i", "7'S"}};
        for (const auto& style : styles) {
            QString name = QString::fromUtf8(style[1]);
            CSysBLL::GetSafeString(name);
            d.execDML(QStringLiteral("INSERT INTO StyleType(STName,SearchCode,IsDisable) VALUES(?,?,0)"),
                      {name, QString::fromUtf8(style[0])});
        }
        d.execDML(QStringLiteral("INSERT INTO StyleType(STName,SearchCode,IsDisable) VALUES('裙裤','z',1)"));

        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        grid = new C_Grid(host.get());
        layout->addWidget(grid);
        InitGridStyle(grid);
        grid->SetCols(6);
        grid->SetRows(8);
        for (int col = 1; col < 6; ++col)
            grid->Column(col).SetWidth(90);
        host->move(40, 40);
        host->resize(600, 320);
        host->show();
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override
    {
        host.reset();
        main.reset();
    }

    // Opens the editor of the cell and types the text as the user would.
    QLineEdit* TypeInCell(int row, int col, const QString& text)
    {
        grid->Cell(row, col).SetFocus();
        grid->view().setFocus();
        grid->view().startEdit();
        QApplication::processEvents();
        QLineEdit* editor = grid->view().lineEditor();
        if (!editor)
            return nullptr;
        editor->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
        QApplication::processEvents();
        return editor;
    }
    [[nodiscard]] int Count(const QString& sql) { return main->m_db.execScalar(sql); }

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<QWidget> host;
    C_Grid* grid = nullptr;
    CClothingBLL clothing;
    MsgBoxRecorder boxes;
    int tshirt = 0;
};
