#pragma once
#include "CBillDlg.h"
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"

#include <memory>

// A shop for the bill entry page: three products with retail, wholesale and
// purchase prices and stocks 5, 0 and -2, a customer with a special price
// for 可乐, one without, and a supplier; the main window's services on it.
//
//   可乐 C1  retail 3.00  wholesale 2.50  purchase 2.00  stock 5   (老王 2.80)
//   雪碧 S1  retail 4.00  wholesale 3.50  purchase 3.00  stock 0
//   芬达 F1  retail 5.00  wholesale 4.50  purchase 4.00  stock -2
class BillFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown page of the mode, 900 x 600.
    CBillDlg* OpenPage(const QString& mode);

    // The active cell at (col, row), then the text typed there as the user
    // types it, and the cell left for (leaveCol, leaveRow).
    void TypeInCell(int col, int row, const QString& text);
    // The same on the item grid of any entry page.
    static void TypeInCell(CSpreadGrid* grid, int col, int row, const QString& text);
    // Typed into a focused edit (any text, also Chinese).
    static void TypeText(QWidget* target, const QString& text);
    void Leave(int col, int row, int toCol, int toRow);
    void Key(QWidget* target, Qt::Key key);
    [[nodiscard]] QString Cell(int col, int row) const;
    [[nodiscard]] QString Total(int col) const;
    [[nodiscard]] QString Edit(int id) const;
    [[nodiscard]] int Counter(const QString& prefix);
    // A control of the page by its id.
    template <typename T>
    T* Ctl(int id) const
    {
        return page->findChild<T*>(QStringLiteral("ctl_%1").arg(id));
    }
    void SetPartner(const QString& name);

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CBillDlg> page;
    MsgBoxRecorder boxes;
    int cola = 0;
    int sprite = 0;
    int fanta = 0;
};

// Fills the shop of BillFixture on an open connection.
void MakeBillShop(CppSQLite3DB& db, int& cola, int& sprite, int& fanta);
