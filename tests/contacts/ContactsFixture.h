#pragma once
#include "CAddressBookDlg.h"
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"

#include <functional>
#include <memory>

class C_Grid;

// A seeded shop (groups 客户, 供应商, 亲人, 同事, 同学) with the main window's
// services logged in as the administrator, and helpers to fill and drive the
// address book.
class ContactsFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A plain contact through the library; its CompanyID.
    int AddContact(const QString& group, const QString& name, const QString& mobile);
    [[nodiscard]] int Scalar(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] QString Text(const QString& sql, const SqlParams& params = {});

    // The address book, shown and initialised (not modal).
    std::unique_ptr<CAddressBookDlg> OpenBook();
    // The grid row showing a contact's name, -1 when none does.
    [[nodiscard]] static int RowOf(C_Grid* grid, const QString& name);
    // The names in the grid, top down.
    [[nodiscard]] static QStringList Names(C_Grid* grid);
    // A real click on a grid cell; false when the cell is not on screen.
    static bool ClickCell(C_Grid* grid, int row, int col);
    // Runs act on the next modal dialog as soon as it is up.
    static void OnNextModal(std::function<void(QWidget*)> act);

    std::unique_ptr<HeadlessMainServices> main;
    MsgBoxRecorder boxes;
};
