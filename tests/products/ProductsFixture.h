#pragma once
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>

class CSkinEdit;

// A seeded shop with a small category tree and the main window's services
// on it, and a page with a skinned edit (the anchor of the drop-downs),
// shown and active with the focus in the edit.
//
//   全部类别 (1)
//     其他类别 (seeded)
//     饮料
//       果汁
//     食品
class ProductsFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a category under a parent given by name; its ID.
    int AddCategory(const QString& name, const QString& parent);
    [[nodiscard]] int CategoryID(const QString& name);
    // Adds a local product through the library, then gives it that stock
    // (any value, also one that rounds to zero); its ProductID.
    int AddProduct(const QString& name, const QString& category, double stock, const QString& code = QString(),
                   const QString& inPrice = QStringLiteral("1"), const QString& remark = QString());
    // A style type with its sizes in that order, through the library.
    void AddStyleType(const QString& name, const QStringList& sizes);
    [[nodiscard]] int Field(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] QString Text(const QString& sql, const SqlParams& params = {});

    // An operator with just these rights in place of the owner.
    void Operator(const QStringList& rights);
    // Every row of the tables, to show that nothing changed.
    [[nodiscard]] QString Dump(std::initializer_list<const char*> tables);
    // Runs open (it opens a popup menu) and reads the menu, then closes it:
    // "command text" per item, empty when no menu opened.
    static QStringList PopupMenuItems(const std::function<void()>& open);

    static void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    static void Type(QWidget* target, const QString& text);

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<QWidget> page;
    CSkinEdit* edit = nullptr;   // 120 wide at (20, 20)
    CSkinEdit* other = nullptr;  // at (20, 80)
    MsgBoxRecorder boxes;
};
