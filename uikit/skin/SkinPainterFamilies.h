#pragma once

class SkinPainterTable;

// The families of stand-in skin pictures; each adds its names to the table.
namespace SkinPainterFamilies {

// Push buttons in four states (normal, on, press, disable).
void AddButtonPictures(SkinPainterTable& t);
// The pages' tool pictures: the print pair, the search button, the drop
// arrow, the drawn scroll bar and the stock report's mini icon.
void AddPageToolPictures(SkinPainterTable& t);
// Close, maximise, minimise and restore buttons of the captions.
void AddCaptionButtonPictures(SkinPainterTable& t);
// Corners, edges and background of the skinned pop-ups.
void AddDialogFramePictures(SkinPainterTable& t);
// Corners and edges of the main window.
void AddMainFramePictures(SkinPainterTable& t);
// The program's small logo.
void AddLogoPictures(SkinPainterTable& t);
// Information, question, warning and success icons of the message box.
void AddMessageIconPictures(SkinPainterTable& t);
// Check box and radio button tiles.
void AddCheckPictures(SkinPainterTable& t);
// Page title strip, operation strip and separator line.
void AddStripPictures(SkinPainterTable& t);
// Header of the main window: search box background, mood line, tool icons.
void AddHeaderPictures(SkinPainterTable& t);
// Default head pictures of the operator.
void AddAvatarPictures(SkinPainterTable& t);
// Tab strip: background, tabs, close icon and scroll buttons.
void AddTabPictures(SkinPainterTable& t);
// Cells, header and step buttons of the lunar month calendars.
void AddCalendarPictures(SkinPainterTable& t);
// The bill entry page: paid-amount buttons, cashier, print pair, scroll bar.
void AddBillPictures(SkinPainterTable& t);
// The two pictures of the local backup and restore dialog.
void AddBackupPictures(SkinPainterTable& t);
// The exit survey's impression tags in four looks, and its background.
void AddSurveyPictures(SkinPainterTable& t);
// The cloud backup dialog: its head, account picture and command buttons.
void AddCloudPictures(SkinPainterTable& t);
// The print template designer's toolbar: menu buttons, command and tool
// icons in four states, the separator.
void AddDesignerToolPictures(SkinPainterTable& t);
// The application centre: the skinned scroll bar's picture, the filter
// buttons, the search frame, the tile buttons and the rating stars.
void AddAppCentrePictures(SkinPainterTable& t);
// The function icons' grid: hover and off frames, the manage-mode badges
// and the side panel's expand buttons.
void AddFunIconPictures(SkinPainterTable& t);
// The big logo of the about box.
void AddSettingsPictures(SkinPainterTable& t);
// The store hub's five command tiles in four states and the store icon.
void AddStorePictures(SkinPainterTable& t);
// The welcome window's guide pictures and topic marks, and the new-function
// ribbon of the home tiles.
void AddWelcomePictures(SkinPainterTable& t);
// The updater's left picture.
void AddUpgradePictures(SkinPainterTable& t);
// The heads of the barcode cashier and of its binding dialog.
void AddPaymentPictures(SkinPainterTable& t);
// The pages' mini link icons (style and size data, colours, products,
// customers, suppliers, income and expense items, the reports).
void AddLinkIconPictures(SkinPainterTable& t);

}  // namespace SkinPainterFamilies
