/*
 * Runs Qt's stock dialogs on the printer the caller lends. Each dialog lives on the stack and
 * blocks in exec until it is closed. What the user accepts is therefore in the caller's printer on
 * return.
 */
#include "StandardPrintDialogs.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

bool StandardPrintDialogs::choosePrinter(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印机设置"));
    // The host prints later with its own command: here the user only chooses.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

bool StandardPrintDialogs::pageSetup(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void StandardPrintDialogs::preview(QPrinter& printer, QWidget* parent,
                                   const std::function<void(QPrinter*)>& paint)
{
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // The signal can come again while exec runs, so paint must be able to draw all pages
    // repeatedly.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
    dialog.exec();
}
