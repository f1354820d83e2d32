#pragma once
#include "QvbllExport.h"

#include "BillLines.h"
#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>
#include <vector>

// The local copy of the shop's marketplace data (net_tb* tables): item to
// product mapping, downloaded orders and refunds and their conversion into
// local sale bills, the shop, items, logistics companies, addresses, areas
// and waybill printing. The marketplace's values come in as arrays of texts
// whose position decides the column. Every text passes through
// CSysBLL::GetSafeString and travels bound (lists of order numbers too).
// No virtual functions, no declared constructor. Split over CNetDataBLL*.cpp.
class QVBLL_API CNetDataBLL {
public:
    // Rows of texts as the marketplace dialogs hand them over; a short row
    // reads its missing texts as empty.
    using Rows = std::vector<QStringList>;

    // The customer of every bill made from an order or a refund.
    static constexpr const char* kNetCustomer = "淘宝网客户";

    // ---- Item mapping ----
    // Columns ProductID, ProductName, ProductCode, SearchCode, SkuID, Status
    // (1 mapped, 0 suggested by the outer code).
    [[nodiscard]] CppSQLite3Query GetTPProdToJHB(CppSQLite3DB& db, QString numIid, QString skuId, QString outerId);
    // Links the item (and SKU) to the product of that name (made when
    // missing) as one unit: 0, -1.
    int UpdateTBProdJHB(CppSQLite3DB& db, QString numIid, QString skuId, QString unusedProductId, QString productCode,
                        QString productName, QString& errText);
    // The item's local ProductID, mapping (and making) it first when needed;
    // "0" when none could be had. Exceptions pass.
    [[nodiscard]] QString GetLocalProdID(CppSQLite3DB& db, QString numIid, QString outerId, QString skuId,
                                         QString title, QString skuProperties);
    [[nodiscard]] bool GetLocalProdBySkuID(CppSQLite3DB& db, QString numIid, QString skuId, QString& productId,
                                           QString& productCode, QString& productName);
    // Every line of the order is mapped. Exceptions pass.
    [[nodiscard]] bool IsCanDeliver(CppSQLite3DB& db, QString tid);
    // The products of that name; a plain local product is made when none.
    [[nodiscard]] CppSQLite3Query AddNetProd(CppSQLite3DB& db, QString productCode, QString productName);

    // ---- Orders ----
    // head: 25 texts (buyer_memo .. seller_memo), lines: 13 texts a row.
    // Replaces any earlier copy of the order, as one unit: 1, or -1.
    int SaveOrderBill(CppSQLite3DB& db, const QStringList& head, const Rows& lines, int lineCount, QString& errText);
    // Lines of the seller's orders waiting for shipment, and of those
    // shipped whose sale bill is still to be made: of those whose
    // buyer or a line title holds the keyword; else of the listed orders
    // (tidList: comma-separated quoted order numbers); else all.
    [[nodiscard]] CppSQLite3Query GetOrderBillsData(CppSQLite3DB& db, QString sellerNick, QString keyword, QString,
                                                    QString, long& count, QString tidList, QString& errText);
    [[nodiscard]] CppSQLite3Query GetOrderBillByID(CppSQLite3DB& db, QString tid, QString& errText);
    [[nodiscard]] CppSQLite3Query GetOrderBillItemByID(CppSQLite3DB& db, QString tid, long& count, QString& errText);
    [[nodiscard]] CppSQLite3Query GetLastDT(CppSQLite3DB& db);
    // Marks the order shipped and purges orders paid over 300 days ago.
    // Exceptions pass.
    void UpdateTBBillState(CppSQLite3DB& db, QString tid);
    // One order, or (empty tid) every order waiting for shipment. Exceptions pass.
    void DeleteTBBills(CppSQLite3DB& db, QString tid);
    // Every order not handled locally: 0, -1.
    int DeleteOrderBill(CppSQLite3DB& db);
    // The older download form: head 16 texts, lines 14 texts a row. 0, -1.
    int UpdateTBBillData(CppSQLite3DB& db, const QStringList& head, const Rows& lines, int lineCount,
                         QString& errText);

    // ---- Refunds ----
    // 27 texts: 1 stored, 0 refused (already turned into a bill), -1.
    int UpdateTBRefund(CppSQLite3DB& db, const QStringList& refund, QString unused);
    [[nodiscard]] CppSQLite3Query GetRefundByID(CppSQLite3DB& db, QString refundId);

    // ---- Orders and refunds into local sale bills ----
    // Each saves a bill for kNetCustomer (kind "3" order, "4" refund) and
    // marks the order / refund handled, as one unit (nesting in the
    // caller's transaction). billCode: in the number to use (empty: drawn),
    // out the saved bill's number. A failed save returns its own result
    // (-1, or -2 for an unresolvable line) with its message in errText and
    // leaves nothing behind; no message is shown here.
    // Sale forms: 0 on success. Clothing forms: the new SaleID (order) / 0
    // (refund). Lines: the eight texts of an ordinary bill row.
    int InsertTBBillToSaleBill(CppSQLite3DB& db, QString& billCode, QString billDate, QString billAmount,
                               QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                               const BillLines& lines, int lineCount, QString userName, QString tid,
                               QString& errText);
    int InsertTBBillToClthBill(CppSQLite3DB& db, QString& billCode, QString billDate, QString billAmount,
                               QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                               const BillLines& lines, int lineCount, QString userName, QString tid,
                               QString& errText);
    int InsertRefundToSaleBill(CppSQLite3DB& db, QString& billCode, QString billDate, QString billAmount,
                               QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                               const BillLines& lines, int lineCount, QString userName, QString refundId,
                               QString& errText);
    int InsertRefundToClthBill(CppSQLite3DB& db, QString& billCode, QString billDate, QString billAmount,
                               QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                               const BillLines& lines, int lineCount, QString userName, QString refundId,
                               QString& errText);

    // ---- Shop and items ----
    // 15 texts (sid .. modified); a first sender address is made from the
    // shop's. One unit: a failure keeps the old shop row. 0, -1.
    int UpdateTBShopInfoData(CppSQLite3DB& db, const QStringList& shop, QString& errText);
    int UpdataTBShopInfoData(CppSQLite3DB& db, QString shopName, QString shopAddress);
    // 19 texts (num_iid .. sku_val): 1 stored, 0 empty array, -1.
    int UpdateTBProdData(CppSQLite3DB& db, const QStringList& item, QString unused);

    // ---- Logistics companies (rows: code, id, name) ----
    int InsertCompany(CppSQLite3DB& db, const Rows& rows, int rowCount, QString& errText);
    int UpdateCompany(CppSQLite3DB& db, const Rows& rows, int rowCount, QString& errText);
    [[nodiscard]] CppSQLite3Query GetCompanyInfo(CppSQLite3DB& db, QString& errText);
    [[nodiscard]] CppSQLite3Query GetDeliveryComInfo(CppSQLite3DB& db, QString companyName, QString& errText);

    // ---- Addresses and areas ----
    [[nodiscard]] CppSQLite3Query GetSellerInfo(CppSQLite3DB& db, QString unused, QString& errText);
    [[nodiscard]] CppSQLite3Query GetSenderAddr(CppSQLite3DB& db);
    // Replaces the values of the stored sender (the first lastupdate stays),
    // or stores the first one. false when it could not be written (logged).
    bool UpdateSenderAddr(CppSQLite3DB& db, QString name, QString mobile, QString zip, QString province, QString city,
                          QString district, QString address);
    // Rows changed, or -1.
    int UpdateReceiverAddr(CppSQLite3DB& db, QString name, QString mobile, QString zip, QString province,
                           QString city, QString district, QString address, QString companyCode,
                           QString companyName, QString outerId, QString tid, QString& errText);
    [[nodiscard]] CppSQLite3Query GetCityInfo(CppSQLite3DB& db, QString areaName, QString& errText);
    [[nodiscard]] CppSQLite3Query GetCityInfoByName(CppSQLite3DB& db, QString province, QString city,
                                                    QString district, QString& errText);

    // ---- Waybill printing (exceptions pass) ----
    [[nodiscard]] CppSQLite3Query QueryExpressOrder(CppSQLite3DB& db, QString keyword, QString fromDate,
                                                    QString toDate, long& count);
    [[nodiscard]] CppSQLite3Query GetOrderProds(CppSQLite3DB& db, QString tid);
    [[nodiscard]] CppSQLite3Query GetOrderInfo(CppSQLite3DB& db, QString tid);
    void UpdateOrderIsPrint(CppSQLite3DB& db, const QStringList& tids);
};
