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
// The menu buttons and their entries.
inline constexpr int kMenuFile = 1579;
inline constexpr int kMenuEdit = 1580;
inline constexpr int kMenuDraw = 1581;
inline constexpr int kMenuAlign = 1582;
inline constexpr int kChooseMenu = 2298;
inline constexpr int kHeaderFooter = 1210;
inline constexpr int kOverprint = 1211;
inline constexpr int kObjectProperties = 1212;
inline constexpr int kMenuDrawLine = 1220;  // 1221 rectangle, 1222 text
inline constexpr int kMenuInsertPicture = 1223;
inline constexpr int kMenuAlignLeft = 1230;    // to 1233 bottom
inline constexpr int kMenuSameHeight = 1234;   // 1235 width, 1236 both
// The tool buttons.
inline constexpr int kDrawLine = 1587;  // 1588 rectangle, 1589 text
inline constexpr int kDrawRect = 1588;
inline constexpr int kDrawText = 1589;
inline constexpr int kDrawPicture = 1590;
inline constexpr int kAlignLeft = 1591;   // to 1594 bottom
inline constexpr int kSameHeight = 1595;  // 1596 width, 1597 both
inline constexpr int kSplitFirst = 1621;  // to 1623
// The control.
inline constexpr int kNote = 1290;
}  // namespace PrintDesignerIds
