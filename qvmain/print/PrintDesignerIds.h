#pragma once

// The command ids of the print template dialog: its buttons, the entries
// of its menus and the choose-template commands. Buttons and menu entries
// of one command reach the same code through CPrintTemplateDlg::OnCommand.
namespace PrintDesignerIds {
inline constexpr int kSave = 1192;
inline constexpr int kMenuSave = 1200;
inline constexpr int kPrint = 1440;
inline constexpr int kMenuPrint = 1204;
inline constexpr int kPreview = 1439;
inline constexpr int kMenuPreview = 1203;
inline constexpr int kPrinterSetup = 1584;
inline constexpr int kMenuPrinterSetup = 1201;
inline constexpr int kPageSetup = 1585;
inline constexpr int kMenuPageSetup = 1202;
inline constexpr int kClose = 1503;
inline constexpr int kMenuClose = 1205;
inline constexpr int kHiddenClose = 1535;
inline constexpr int kOtherSettings = 1530;
inline constexpr int kMenuOtherSettings = 1206;
inline constexpr int kExportPdf = 1207;
// The choose-template menu.
inline constexpr int kChooseStandard = 1240;
inline constexpr int kChooseProdCode = 1241;
inline constexpr int kChooseSmall = 1242;
inline constexpr int kChooseIndustry = 1243;
// Buttons that load an alternative layout without clearing the industry
// flag; the last two stay disabled.
inline constexpr int kRestoreStandard = 1874;
inline constexpr int kSmallTicket = 2119;
inline constexpr int kProdCodeLayout = 2120;
// The control.
inline constexpr int kNote = 1290;
}  // namespace PrintDesignerIds
