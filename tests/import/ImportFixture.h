#pragma once
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "RecordingExportUi.h"
#include "SchemaFixture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class ImportProgress;

// A shop with the main window's services headless, the message boxes and
// the export dialogs recorded, and workbooks written by the test.
class ImportFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A workbook at the program folder's name: rows of cells from (row,
    // col), 1-based; a QString cell is text, a double a number, an invalid
    // QVariant no cell.
    QString Workbook(const QString& name, const QList<QVariantList>& rows, int row = 1, int col = 1) const;
    // Runs the dialog's importer of the kind on the file, the walk watched
    // by progress when set.
    int Import(int kind, const QString& path);
    // The customer 老李 and the products 毛巾 and 牙刷 (unit 条).
    void AddCustomerAndProducts();
    // Every row of the tables an import writes, in order: the books.
    [[nodiscard]] QString Books();
    // The texts of the boxes shown so far.
    [[nodiscard]] QStringList Shown() const;
    // A query's single value as text.
    [[nodiscard]] QString Value(const QString& sql, const QStringList& args = {});

    std::unique_ptr<HeadlessMainServices> main;
    MsgBoxRecorder boxes;
    RecordingExportUi exportUi;
    ImportProgress* progress = nullptr;
};
