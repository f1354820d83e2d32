#pragma once
#include "QvbllExport.h"

#include "BillLines.h"
#include "CppSQLite3DB.h"
#include "medata.h"

#include <QString>
#include <QStringList>
#include <vector>

// The clothing-trade mode: style types (StyleType), colours (StyleColor),
// the sizes of each style (StyleTypeSizeRel), a general size list
// (StyleSize), SKU rows combining them (StyleData), the stock of each SKU of
// each product (ProdStyleStock) and the SKU lines of bills
// (ClthSKUBillItems). The tables are linked by names; a SKU row is shared by
// every product of its style, its stock is kept per product. Search codes
// are always worked out from the names. Every text passes through
// CSysBLL::GetSafeString and travels bound. No method opens a transaction
// of its own except the bill save, edit and delete, whose savepoint nests in
// the page's transaction (a failure leaves nothing of the bill behind).
//
// Results: 0 success unless stated, 2 duplicate or in use, 3 stock not zero,
// -1 failure (logged; titled failures also go to errText). Methods marked
// "exceptions pass" let the wrapper's exception reach the caller.
// Stateless; the implementation is spread over CClothingBLL*.cpp.
class QVBLL_API CClothingBLL {
public:
    // Bill types of the clothing bills (also ClthSKUBillItems.BillType).
    static constexpr int kSale = 1;
    static constexpr int kPurchase = 2;
    // A clothing bill row holds the eight texts of an ordinary line
    // (BillLines.h), column 8 the size text "style|colour|size|qty|..." and
    // column 9 (not read).
    static constexpr int kSizeText = 8;
    static constexpr int kColumns = 10;

    CClothingBLL() = default;
    CClothingBLL(const CClothingBLL&) = default;
    CClothingBLL& operator=(const CClothingBLL&) = default;
    virtual ~CClothingBLL();

    // ---- Style types (exceptions pass unless a failure is named) ----
    // A stopped name is started (0); a live one is a duplicate (2, message);
    // else a new row with SortID = sortId + 1 (-1: after the largest).
    int AddStyleType(CppSQLite3DB& db, QString name, int sortId, QString& errText);
    // Carries the new name into the bill SKU lines, SKU rows, size rows and
    // products, then renames the row; SKU ids stay. 2 when taken.
    int UpdateStyleType(CppSQLite3DB& db, QString newName, int id, int sortId, QString oldName, QString& errText);
    int RemoveStyleTypeByName(CppSQLite3DB& db, QString name);
    // Stopping: 3 while a SKU of the style has stock. Starting always goes.
    int StopOrStartStyleTypeByTypeName(CppSQLite3DB& db, int isDisable, QString name);
    [[nodiscard]] CppSQLite3Query QueryStyleTypeList(CppSQLite3DB& db, QString key, int showAll, QString& errText);
    [[nodiscard]] CppSQLite3Query getStyleTypeByTypeName(CppSQLite3DB& db, QString name);
    // Starts or adds the style type first, then its started row.
    [[nodiscard]] CppSQLite3Query GetStyleDataByName(CppSQLite3DB& db, QString name);
    [[nodiscard]] CppSQLite3Query GetClthStyleData(CppSQLite3DB& db);
    [[nodiscard]] CppSQLite3Query GetStyleName(CppSQLite3DB& db, QString name);

    // ---- Colours ----
    // As AddStyleType; a new row takes sortId as given.
    int AddStyleColor(CppSQLite3DB& db, QString name, int sortId, QString& errText);
    int UpdateStyleColor(CppSQLite3DB& db, QString name, int id, int sortId, QString& errText);
    int RemoveStyleColor(CppSQLite3DB& db, int id);
    // 2 used on a bill line with a quantity; 3 the colour has SKU stock rows.
    [[nodiscard]] int ColorRemoveCheck(CppSQLite3DB& db, int id);
    // 3 while a SKU of the colour has stock.
    int StopOrStartStyleColor(CppSQLite3DB& db, int isDisable, int id);
    [[nodiscard]] CppSQLite3Query QueryStyleColorList(CppSQLite3DB& db, QString key, int showAll, QString& errText);
    [[nodiscard]] CppSQLite3Query GetClthStyleColorData(CppSQLite3DB& db);
    [[nodiscard]] QString QueryStyleColorNameByID(CppSQLite3DB& db, int id);
    int UpdateStyleDataColor(CppSQLite3DB& db, QString newName, QString oldName);
    int UpdateClthSKUBillItemsColor(CppSQLite3DB& db, QString oldName, QString newName);

    // ---- General size list (StyleSize) ----
    int AddStyleSize(CppSQLite3DB& db, QString name, int sortId, QString& errText);
    int UpdateStyleSize(CppSQLite3DB& db, QString name, int id, int sortId, QString& errText);
    int RemoveStyleSize(CppSQLite3DB& db, int id);
    int StopOrStartStyleSize(CppSQLite3DB& db, int isDisable, int id);

    // ---- Sizes of a style (StyleTypeSizeRel) ----
    // 0 restarted, 2 duplicate (message), 1 inserted at the end of the
    // style's order. Search codes passed in are not used.
    int AddStyleTypeSizeRel(CppSQLite3DB& db, int unused, QString style, QString styleSearchCode, QString size,
                            QString sizeSearchCode, QString& errText);
    // 1 done, 2 duplicate.
    int UpdateStyleTypeSizeRel(CppSQLite3DB& db, int id, int unused, QString style, QString styleSearchCode,
                               QString size, QString sizeSearchCode, QString& errText);
    int RemoveStyleTypeSizeRel(CppSQLite3DB& db, int id);
    [[nodiscard]] int StyleTypeSizeRelRemoveCheck(CppSQLite3DB& db, int id);
    int RemoveStyleTypeSizeRelByStyleName(CppSQLite3DB& db, QString style);
    // 2 the style is on a bill line with a quantity, 3 a product has it.
    [[nodiscard]] int StyleTypeSizeRelRemoveCheckBySN(CppSQLite3DB& db, QString style);
    // Stopping: 3 while a SKU of the size (of the style) has stock.
    int StopOrStartStyleTypeSizeRelByID(CppSQLite3DB& db, int isDisable, int id);
    int StopOrStartStyleTypeSizeRelByTypeName(CppSQLite3DB& db, int isDisable, QString style);
    [[nodiscard]] CppSQLite3Query QueryStyleTypeSizeRelListByStyleTypeName(CppSQLite3DB& db, QString key,
                                                                            int showAll, QString& errText);
    [[nodiscard]] CppSQLite3Query GetClthStyleSizeDataByName(CppSQLite3DB& db, QString style);
    [[nodiscard]] QString QueryStyleTypeSizeRelSizeNameByID(CppSQLite3DB& db, int id);
    // The n-th name gets SortID n (from 1).
    int UpdateSizeOrder(CppSQLite3DB& db, QString style, const std::vector<QString>& sizes);
    int UpdateStyleTypeSizeRelStyleName(CppSQLite3DB& db, QString newName, QString unused, QString oldName);
    int UpdateStyleDataSize(CppSQLite3DB& db, QString style, QString newSize, QString oldSize);
    int UpdateClthSKUBillItemsByTypeSize(CppSQLite3DB& db, QString style, QString newSize, QString oldSize);

    // ---- SKU rows (StyleData) ----
    // 2 duplicate (message); an empty SKU id becomes "style-colour-size".
    int AddStyleData(CppSQLite3DB& db, QString skuId, int unused, QString style, QString styleSearchCode,
                     QString color, QString colorSearchCode, QString size, QString sizeSearchCode, QString& errText);
    int UpdateStyleData(CppSQLite3DB& db, int id, QString unusedText, int unused, QString style,
                        QString styleSearchCode, QString color, QString colorSearchCode, QString size,
                        QString sizeSearchCode, QString& errText);
    // 2 while a bill SKU line uses it; else marked removed: 1.
    int RemoveStyleData(CppSQLite3DB& db, int id);
    int RemoveStyleDataByStyleName(CppSQLite3DB& db, QString style);
    int StopOrStartStyleDataByID(CppSQLite3DB& db, int isDisable, int id);
    int StopOrStartStyleDataByTypeName(CppSQLite3DB& db, int isDisable, QString style);
    [[nodiscard]] CppSQLite3Query QueryStyleDataListByStyleTypeName(CppSQLite3DB& db, QString key, int showAll,
                                                                     QString& errText);
    int UpdateStyleDataStyleName(CppSQLite3DB& db, QString newName, QString unused, QString oldName);
    // The SKU id of the combination; a missing one is made (when all three
    // names are given) and the colour, style type and style size are
    // started or added. Empty when no row existed and a name was empty.
    [[nodiscard]] QString GetStyleDataSkuId(CppSQLite3DB& db, QString style, QString color, QString size);
    [[nodiscard]] CppSQLite3Query GetSizeByStyleName(CppSQLite3DB& db, QString style);
    [[nodiscard]] CppSQLite3Query GetColorByStyleName(CppSQLite3DB& db, QString style);
    [[nodiscard]] CppSQLite3Query GetStyleSizebyStyle(CppSQLite3DB& db, QString style);
    [[nodiscard]] CppSQLite3Query GetStyleSizebyName(CppSQLite3DB& db, QString style, QString size);
    int UpdateClthSKUBillItemsStyleType(CppSQLite3DB& db, QString oldName, QString newName);
    // The column must be one of ClthSKUBillItems' own (ID excluded): any
    // other name is refused with -1 and logged.
    int UpdateClthSKUBillItemsBySkuid(CppSQLite3DB& db, QString column, QString value, QString skuId);

    // ---- Products and their SKU stock ----
    // Binds the product to the started style type of that name.
    int SaveProdStyle(CppSQLite3DB& db, QString style, int productId);
    // The product's SKU grid: 0, or -1 (empty list, no SKU id, failure).
    int SaveStyleProd(CppSQLite3DB& db, int productId, QString style, std::vector<medata>& rows);
    // One SKU quantity of a product named by name and code (import).
    int SaveStyleProd(CppSQLite3DB& db, QString productCode, QString productName, QString style, QString color,
                      QString size, double count);
    int SaveProdStyleStock(CppSQLite3DB& db, int productId, QString skuId, double count);
    int AddProdStyleStock(CppSQLite3DB& db, QString skuId, QString productId, double count);
    int DecProdStyleStock(CppSQLite3DB& db, QString skuId, QString productId, double count);
    int DeleteProdStockBySkuid(CppSQLite3DB& db, int productId, QString skuId);
    // Rows deleted, or -1.
    int DeleteClthProdStockByID(CppSQLite3DB& db, int productId);
    [[nodiscard]] int IsExistSKUIDInCloBillItem(CppSQLite3DB& db, int productId, QString style, QString color);

    // ---- Clothing bills ----
    // Saves the bill as an ordinary sale (billType 1) or purchase (2) and
    // writes a SKU line and moves the SKU stock for every size with a
    // quantity. The new bill's identifier; -1 with the message; -2 with
    // "code~name" of a line whose product cannot be resolved. billKind is
    // the head's BillType ("1", "3" marketplace order, "4" return ...).
    int InsertBill(CppSQLite3DB& db, int billType, QString billCode, QString billDate, QString companyName,
                   QString billAmount, QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                   const BillLines& lines, int lineCount, QString userName, QString& errText, QString billKind);
    // Delete, then save as new: -1 when the delete fails, else the save's.
    int UpdateBillByID(CppSQLite3DB& db, int billId, int billType, QString billCode, QString billDate,
                       QString companyName, QString billAmount, QString dueAmount, QString discountRate,
                       QString paidAmount, QString remark, const BillLines& lines, int lineCount, QString userName,
                       QString& errText, QString billKind);
    // Gives the SKU stock back and removes the SKU lines, then the ordinary
    // delete: its result (1), -1, or 0 for another bill type.
    int DeleteClthBillByID(CppSQLite3DB& db, int billId, int billType, QString& errText);
    // Moves one SKU's stock of the product by a bill quantity (sale out,
    // purchase in). skuId "-1": the product's first SKU; empty: the SKU of
    // the names. A product without a style is bound to the style and its
    // first SKU row takes its whole current stock. 0, or -1.
    int UpdateProdStyleStockByBill(CppSQLite3DB& db, int productId, int billType, QString style, QString color,
                                   QString size, double count, QString skuId);
    [[nodiscard]] int CheckBillCode(CppSQLite3DB& db, QString billCode, int billType);
    [[nodiscard]] CppSQLite3Query QueryBillByID(CppSQLite3DB& db, QString billType, int billId, QString& errText);
    // The size grid of a bill line: every size of its style with the line's
    // quantity (empty when unused).
    [[nodiscard]] CppSQLite3Query QuryBillItemStyleSize(CppSQLite3DB& db, QString billType, QString billCode,
                                                        QString itemId, QString productId);
    // What a line names that the shop does not know, checked before a store
    // (which would add it): the colour of sizeText ("style|colour|size|qty|
    // ...") must be one of the colours (颜色资料) or of those the product
    // holds, each size with a quantity one of the style's sizes or of
    // ownSizes (the sizes the line was given besides). A line without a
    // style, an empty colour and unreadable lists pass.
    struct UnknownVariant {
        enum Part { kNone, kColour, kSize };
        Part part = kNone;
        QString name;
        [[nodiscard]] explicit operator bool() const { return part != kNone; }
    };
    [[nodiscard]] UnknownVariant FindUnknownVariant(CppSQLite3DB& db, QString productName, const QString& sizeText,
                                                    const QStringList& ownSizes);
    // The refusal of line lineNo (as the bill numbers its lines) with that
    // style: 第3行的颜色"白色1"不存在, 第3行的尺码"XL"不是款型"风衣"的尺码.
    [[nodiscard]] static QString UnknownVariantText(int lineNo, const QString& style, const UnknownVariant& unknown);
    // Columns flg ('1' the product's own colours, first), ColorName.
    [[nodiscard]] CppSQLite3Query QueryColorForBill(CppSQLite3DB& db, QString productName, QString key);
    [[nodiscard]] CppSQLite3Query QuryClthBillList(CppSQLite3DB& db, QString fromDate, QString toDate, QString key,
                                                   QString& errText);
    [[nodiscard]] CppSQLite3Query QuryClthBillItemList(CppSQLite3DB& db, QString fromDate, QString toDate,
                                                       QString key, QString& errText);
    [[nodiscard]] CppSQLite3Query QuryClthPurBillList(CppSQLite3DB& db, QString fromDate, QString toDate,
                                                      QString key, QString& errText);
    [[nodiscard]] CppSQLite3Query QuryClthPurBillItemList(CppSQLite3DB& db, QString fromDate, QString toDate,
                                                          QString key, QString& errText);

    // ---- Stock views and upkeep ----
    // The product's colour-by-size grid; colorCount gets its colours.
    [[nodiscard]] CppSQLite3Query GetProdStyleData(CppSQLite3DB& db, QString style, int productId, int& colorCount);
    // Products of the category ("全部类别": all) with one row per SKU.
    [[nodiscard]] CppSQLite3Query GetProductsByTypeID(CppSQLite3DB& db, QString typeName, QString key,
                                                      int nonZeroOnly, long& count, int includeStopped);
    // 1 when neither the product nor any SKU of it holds stock; exceptions pass.
    [[nodiscard]] int IsZoreStock(CppSQLite3DB& db, long productId);
    // Product totals and opening rows brought into line with the SKU stock.
    static int UpdatProdStockByClo(CppSQLite3DB& db);
    [[nodiscard]] static int CheckUseClothingProperty(CppSQLite3DB& db);
};
