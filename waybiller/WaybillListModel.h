#pragma once
#include "WaybillRecord.h"

#include <QAbstractTableModel>
#include <QHash>

#include <vector>

class CppSQLite3Query;

// One listed waybill: its identifier, print count, record and check box.
struct WaybillListRow {
    QString id;
    int isPrint = 0;
    WaybillRecord bill;
    bool checked = false;
};

// The rows of the waybill list and the bill map behind them: the 18
// columns of a listed waybill, its check box in column 0. The view asks for
// the rows it shows; nothing is copied per cell.
class WaybillListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColCheck = 0,
        ColCourier = 1,
        ColStatus = 2,
        ColBuyerName,
        ColBuyerPhone,
        ColBuyerMobile,
        ColBuyerCompany,
        ColTo,
        ColBuyerAddr,
        ColBuyerPostCode,
        ColSellerName,
        ColSellerPhone,
        ColSellerMobile,
        ColSellerCompany,
        ColFrom,
        ColSellerAddr,
        ColSellerPostCode,
        ColId,
        kColumns
    };

    explicit WaybillListModel(QObject* parent = nullptr);

    // The column's title and width (0: hidden).
    [[nodiscard]] static QString Title(int col);
    [[nodiscard]] static int Width(int col);

    // Replaces every row with those of the query (rows of ExpressBill);
    // unprinted bills start checked. An empty query leaves the list empty.
    void Load(CppSQLite3Query& q);
    void Clear();

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    [[nodiscard]] const WaybillListRow& Row(int row) const { return m_rows[std::size_t(row)]; }
    // The bill map: a listed bill by identifier, nullptr when not listed.
    [[nodiscard]] const WaybillListRow* Find(const QString& id) const;
    [[nodiscard]] QString Text(int row, int col) const;
    void SetChecked(int row, bool on);
    void SetAllChecked(bool on);
    // Rows checked now, in list order.
    [[nodiscard]] std::vector<int> CheckedRows() const;
    void SetCourier(int row, const QString& courier);

private:
    std::vector<WaybillListRow> m_rows;
    QHash<QString, int> m_byId;
};
