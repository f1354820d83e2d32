#pragma once
#include <PrintKinds.h>

#include <QString>

// The words the print designer and its dialogs share.
namespace PrintNames {
inline const QString kTitle = QStringLiteral("打印");
inline const QString kClothingTrade = QStringLiteral("服装鞋帽");
// The print kinds the dialog treats apart.
inline const QString kSaleBill = PrintKinds::kSaleBill.Kind();
inline const QString kPurBill = PrintKinds::kPurBill.Kind();
inline const QString kSaleList = PrintKinds::kSaleList.Kind();
inline const QString kPurList = PrintKinds::kPurList.Kind();
inline const QString kTooSmall = QStringLiteral("可打印幅面太小，请调整打印页面或页边距及纸张方向！现在调整吗？");
inline const QString kSetDone = QStringLiteral("设置成功");
inline const QString kNoPrinter = QStringLiteral("您还没有安装打印机，请安装打印机！");
inline const QString kNoTemplate = QStringLiteral("打印模板不存在！请确认！");
inline const QString kSaved = QStringLiteral("保存成功");
inline const QString kAskSaveEdited = QStringLiteral("模板已修改，是否保存？");
inline const QString kAskSaveRestored = QStringLiteral("模板已恢复为初始模板，是否保存？");
inline const QString kPdfSavedAs = QStringLiteral("另存PDF路径为：");
inline const QString kPdfOpenNow = QStringLiteral("。是否现在要打开它？");
inline const QString kPdfFailed = QStringLiteral("导出PDF文件失败！");
inline const QString kPdfNoViewer = QStringLiteral("打开文件失败，请确认是否安装PDF阅读器！");
inline const QString kExportPdf = QStringLiteral("导出PDF");
// Without a printer a print is saved as a PDF file the user places; the
// dialog's title names what is printed (a bill, a list, a report).
inline QString SavePdfTitle(const QString& kind) { return QStringLiteral("没有打印机，将%1另存为PDF").arg(kind); }
inline const QString kPdfFilter = QStringLiteral("PDF文件 (*.pdf)");
// The head field whose value names the saved file.
inline const QString kBillCodeField = QStringLiteral("单据编号");
// The folders of the program folder that hold templates.
inline const QString kWorkingFolder = QStringLiteral("NoteFiles");
inline const QString kShippedFolder = QStringLiteral("BackupNoteFiles");
}  // namespace PrintNames
