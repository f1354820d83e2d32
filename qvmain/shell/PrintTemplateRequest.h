#pragma once
#include <QString>

// What a page hands the print template dialog: the bill type of the rows
// it wrote to SysPrintData, the template file, the dialog's caption, the
// number of entries and the mode. The dialog may change the copies, and
// tells whether the template was saved with edits.
struct PrintTemplateRequest {
    static constexpr int kModeEdit = 1;
    static constexpr int kModePrint = 2;
    static constexpr int kModePreview = 4;

    QString type;          // bill type, e.g. "货品库存"
    QString templateFile;  // e.g. "ProdStockBill.ndf"
    QString caption;
    long entries = 0;
    int mode = kModePrint;
    int copies = 1;  // in and out
    // Values from the sample rows of SysPrintTestData instead of the page's
    // rows of SysPrintData (editing a template without a bill).
    int sampleData = 0;
    int noteEdited = 0;  // out: the template was saved with edits
};
