/*
 * Holds the listed waybills in memory and serves them to a Qt view cell by cell. Load turns query
 * rows into m_rows and notes each identifier's row number in m_byId, so the two are filled and
 * cleared together. Text builds a cell's words with the help of the kLook table, and data hands
 * them on beside the check state. Changes to single rows are made in place and announced with
 * dataChanged, while Load and Clear reset the whole model.
 */
#include "WaybillListModel.h"

#include "WaybillRowReader.h"

#include <CppSQLite3Exception.h>
#include <CppSQLite3Query.h>

#include <array>

namespace {

using R = WaybillRecord;

// A column's title, width and the fields it shows, joined (a place is its
// province, city and district). The check box, status and identifier
// columns show the row's own state.
struct ColumnLook {
    const char* title;
    int width;
    std::array<QString R::*, 3> fields;
};
// Indexed by the Column values, so the rows must stand in the enum's order. A forgotten row still
// compiles: the entries after it move up and the last one is left with a null title and width 0.
// Field places not given are null member pointers, which Text skips.
constexpr std::array<ColumnLook, WaybillListModel::kColumns> kLook = {{
    {"", 19, {}},
    {"快递公司", 60, {&R::GdsCompany}},
    {"状态", 60, {}},
    {"收货人姓名", 80, {&R::BuyerName}},
    {"电话", 90, {&R::BuyerPhone}},
    {"手机", 80, {&R::BuyerMobile}},
    {"单位名称", 150, {&R::BuyerCompany}},
    {"目的地", 120, {&R::ToState, &R::ToCity, &R::ToDistrict}},
    {"地址", 226, {&R::BuyerAddr}},
    {"邮编", 50, {&R::BuyerPostCode}},
    {"发货人姓名", 0, {&R::SellerName}},
    {"电话", 0, {&R::SellerPhone}},
    {"手机", 0, {&R::SellerMobile}},
    {"单位名称", 0, {&R::SellerCompany}},
    {"始发地", 0, {&R::FromState, &R::FromCity, &R::FromDistrict}},
    {"地址", 0, {&R::SellerAddr}},
    {"邮编", 0, {&R::SellerPostCode}},
    {"ID", 0, {}},
}};

}  // namespace

WaybillListModel::WaybillListModel(QObject* parent) : QAbstractTableModel(parent) {}

QString WaybillListModel::Title(int col)
{
    return col >= 0 && col < kColumns ? QString::fromUtf8(kLook[std::size_t(col)].title) : QString();
}

int WaybillListModel::Width(int col) { return col >= 0 && col < kColumns ? kLook[std::size_t(col)].width : 0; }

void WaybillListModel::Load(CppSQLite3Query& q)
{
    // The reset must be closed by endResetModel on the failure path too, which is why the catch
    // sits between the two calls.
    beginResetModel();
    m_rows.clear();
    m_byId.clear();
    try {
        if (!q.eof()) {
            const WaybillRowReader reader(q);
            for (; !q.eof(); q.nextRow()) {
                WaybillListRow row{reader.Id(q), reader.IsPrint(q), reader.Record(q), false};
                // A print count of 0 starts checked, 1 or more unchecked; Text uses the same limit
                // for the status column.
                row.checked = row.isPrint <= 0;
                // The size before the push is the new row's index, 0 for the first. The insert has
                // to come before the move, which may empty row.id. If an identifier came twice,
                // the later row would take its place in the map.
                m_byId.insert(row.id, int(m_rows.size()));
                m_rows.push_back(std::move(row));
            }
        }
    } catch (const CppSQLite3Exception&) {
        // A failed read shows an empty list rather than a part of it.
        m_rows.clear();
        m_byId.clear();
    }
    endResetModel();
}

void WaybillListModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    m_byId.clear();
    endResetModel();
}

int WaybillListModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks with a valid parent for the children of a cell; a table has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WaybillListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QString WaybillListModel::Text(int row, int col) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const WaybillListRow& r = m_rows[std::size_t(row)];
    switch (col) {
    case ColCheck:
    case ColId:
        return r.id;
    case ColStatus:
        return r.isPrint <= 0 ? QStringLiteral("未打印") : QStringLiteral("已打印");
    default:
        break;
    }
    // Parts are joined without a separator, so 广东省, 深圳市 and 南山区 give 广东省深圳市南山区. A column outside
    // the table gives an empty text.
    QString text;
    if (col >= 0 && col < kColumns) {
        for (QString R::*field : kLook[std::size_t(col)].fields) {
            if (field)
                text += r.bill.*field;
        }
    }
    return text;
}

QVariant WaybillListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The identifier of column 0 stays behind its check box.
        return col == ColCheck ? QVariant() : QVariant(Text(index.row(), col));
    case Qt::CheckStateRole:
        if (col == ColCheck)
            return m_rows[std::size_t(index.row())].checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return col == ColCheck ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::UserRole:
        // The identifier can be had from any cell of the row, whichever column was clicked.
        return m_rows[std::size_t(index.row())].id;
    default:
        return {};
    }
}

QVariant WaybillListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Title(section);
    return {};
}

Qt::ItemFlags WaybillListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColCheck)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool WaybillListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != ColCheck || role != Qt::CheckStateRole)
        return false;
    // Only the full Qt::Checked sets the box; a partial state counts as unchecked.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

const WaybillListRow* WaybillListModel::Find(const QString& id) const
{
    const auto it = m_byId.constFind(id);
    // The pointer leads into m_rows and holds only until the next Load or Clear.
    return it == m_byId.constEnd() ? nullptr : &m_rows[std::size_t(*it)];
}

void WaybillListModel::SetChecked(int row, bool on)
{
    if (row < 0 || row >= rowCount() || m_rows[std::size_t(row)].checked == on)
        return;
    m_rows[std::size_t(row)].checked = on;
    const QModelIndex cell = index(row, ColCheck);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

void WaybillListModel::SetAllChecked(bool on)
{
    for (WaybillListRow& r : m_rows)
        r.checked = on;
    // One signal covers the column from first to last row. An empty list has no valid cell to
    // name, so nothing is emitted.
    if (!m_rows.empty())
        emit dataChanged(index(0, ColCheck), index(rowCount() - 1, ColCheck), {Qt::CheckStateRole});
}

std::vector<int> WaybillListModel::CheckedRows() const
{
    std::vector<int> rows;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].checked)
            rows.push_back(int(i));
    }
    return rows;
}

void WaybillListModel::SetCourier(int row, const QString& courier)
{
    if (row < 0 || row >= rowCount())
        return;
    // Changes the listed copy only; nothing is written to the store here.
    m_rows[std::size_t(row)].bill.GdsCompany = courier;
    const QModelIndex cell = index(row, ColCourier);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}
