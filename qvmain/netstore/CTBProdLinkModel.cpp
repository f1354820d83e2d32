/*
 * Keeps the local code and name of the grid rows consistent with each other and with the local
 * products. Row::value holds code and name joined as last seen: the Leave methods act only when
 * the row differs from it, and the other editing methods update it when their result should not
 * count as a new edit. The Leave methods ask the other rows before the database, so entries not
 * saved yet take part in the rules. Save then settles the codes per name and passes each open row
 * to the linker.
 */
#include "CTBProdLinkModel.h"

#include <CProductsBLL.h>
#include <CppSQLite3DB.h>

#include <QHash>
#include <QSet>

namespace {

// Pick, state and product id always go; the flags choose the rest. Leaving value alone keeps the
// old text, so the changed row counts as edited at the next leave and is checked again.
void ClearLocal(CTBProdLinkModel::Row& row, bool code, bool name, bool value)
{
    if (code)
        row.code.clear();
    if (name)
        row.name.clear();
    row.pick.clear();
    row.state.clear();
    row.productId.clear();
    if (value)
        row.value.clear();
}

// Takes only the first record, even if several products match.
std::optional<CTBProdLinkModel::Product> FirstProduct(CppSQLite3Query query)
{
    if (query.eof())
        return std::nullopt;
    return CTBProdLinkModel::Product{query.getStringField("ProductID"), query.getStringField("ProductCode"),
                                     query.getStringField("ProductName")};
}

}  // namespace

CTBProdLinkModel::CTBProdLinkModel(Finder byCode, Finder byName)
    : m_byCode(std::move(byCode)), m_byName(std::move(byName))
{
}

CTBProdLinkModel CTBProdLinkModel::OverDatabase(CppSQLite3DB& db)
{
    return CTBProdLinkModel(
        [&db](const QString& code) { return FirstProduct(CProductsBLL().GetProductByCode(db, code)); },
        [&db](const QString& name) { return FirstProduct(CProductsBLL().GetProductByName(db, name)); });
}

bool CTBProdLinkModel::Changed(Row& row)
{
    const QString seen = row.code + row.name;
    if (seen == row.value)
        return false;
    row.value = seen;
    return true;
}

// Returns the first match in row order. The pointer goes into m_rows and holds only until rows are
// added or removed.
const CTBProdLinkModel::Row* CTBProdLinkModel::Other(int r, const std::function<bool(const Row&)>& match) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (int(i) != r && match(m_rows[i]))
            return &m_rows[i];
    return nullptr;
}

// Checks run from strongest to weakest: a product already shown, a clash over the name, another
// row with this code, a local product, and last a name shared with rows that have no code. The
// first that applies decides.
void CTBProdLinkModel::LeaveCode(int r)
{
    if (r < 0 || size_t(r) >= m_rows.size())
        return;
    Row& row = m_rows[size_t(r)];
    // Changed runs first on purpose, so an emptied code is noted as seen before the method
    // returns.
    if (!Changed(row) || row.code.isEmpty())
        return;
    const QString code = row.code;
    // A row that showed a local product starts over.
    if (!row.productId.isEmpty()) {
        ClearLocal(row, true, true, true);
        return;
    }
    const QString name = row.name;
    // The name already belongs to another row with a code, so this row keeps the typed code and
    // loses the name.
    if (!name.isEmpty() && Other(r, [&](const Row& o) { return o.name == name && !o.code.isEmpty(); })) {
        ClearLocal(row, false, true, false);
        return;
    }
    // Example: row 0 holds A1 and Cup; typing A1 in row 2 gives it Cup too, and value becomes
    // A1Cup, so the next leave sees no change.
    if (const Row* same = Other(r, [&](const Row& o) { return o.code == code; })) {
        row.name = same->name;
        row.pick = same->pick;
        row.productId = same->productId;
        row.state = kUnlinked;
        row.value = code + row.name;
        return;
    }
    if (const std::optional<Product> p = m_byCode ? m_byCode(code) : std::nullopt) {
        row.name = p->name;
        row.state = kUnlinked;
        row.productId = p->id;
        row.value = code + p->name;
        return;
    }
    // Any other row with this name has no code here, or the first clash check would have returned.
    // The typed code stays, the name goes, and value is set to match.
    if (!name.isEmpty() && Other(r, [&](const Row& o) { return o.name == name && o.code != code; })) {
        ClearLocal(row, false, true, false);
        row.value = code;
    }
    // Otherwise the code stays alone: the save makes a new product with it.
}

// Mirrors LeaveCode, but is stricter on a clash: if another row uses this code with a name, both
// code and name of this row are emptied, not just one.
void CTBProdLinkModel::LeaveName(int r)
{
    if (r < 0 || size_t(r) >= m_rows.size())
        return;
    Row& row = m_rows[size_t(r)];
    if (!Changed(row) || row.name.isEmpty())
        return;
    const QString name = row.name;
    if (!row.productId.isEmpty()) {
        ClearLocal(row, true, true, true);
        return;
    }
    const QString code = row.code;
    if (!code.isEmpty() && Other(r, [&](const Row& o) { return o.code == code && !o.name.isEmpty(); })) {
        ClearLocal(row, true, true, true);
        return;
    }
    if (const Row* same = Other(r, [&](const Row& o) { return o.name == name; })) {
        row.code = same->code;
        row.pick = same->pick;
        row.productId = same->productId;
        row.state = kUnlinked;
        row.value = row.code + name;
        return;
    }
    if (const std::optional<Product> p = m_byName ? m_byName(name) : std::nullopt) {
        row.code = p->code;
        row.productId = p->id;
        row.state = kUnlinked;
        row.value = p->code + name;
        return;
    }
    // The rows sharing this code have no name at this point, so the typed name wins and only this
    // row's code is dropped.
    if (!code.isEmpty() && Other(r, [&](const Row& o) { return o.code == code; })) {
        ClearLocal(row, true, false, false);
        row.value = name;
        return;
    }
    row.state = kUnlinked;
}

int CTBProdLinkModel::CopyUnlinked()
{
    int changed = 0;
    for (Row& row : m_rows) {
        if (row.title.isEmpty() || !row.name.isEmpty())
            continue;
        // Code, name and value are set together, so leaving a copied cell does not start the clash
        // rules.
        row.code = row.outerId;
        row.name = row.title;
        row.state = kUnlinked;
        row.value = row.outerId + row.title;
        ++changed;
    }
    return changed;
}

bool CTBProdLinkModel::EnterCode(int r)
{
    if (r < 0 || size_t(r) >= m_rows.size())
        return false;
    Row& row = m_rows[size_t(r)];
    if (row.code.isEmpty())
        return false;
    // Finding the product also sets value, so LeaveCode does nothing afterwards. With the product
    // id emptied, a later edit is not treated as a row that starts over.
    if (const std::optional<Product> p = m_byCode ? m_byCode(row.code) : std::nullopt) {
        row.code = p->code;
        row.name = p->name;
        row.productId.clear();
        row.value = p->code + p->name;
        return true;
    }
    // Value is left old so that LeaveCode still runs. Example: a row showing A1 and Cup gets B2
    // and Enter; name and id are emptied, then B2 differs from A1Cup on leaving, and with no
    // product id the typed code survives.
    if (!row.productId.isEmpty()) {
        row.name.clear();
        row.state.clear();
        row.productId.clear();
    }
    return false;
}

void CTBProdLinkModel::EnterName(int r)
{
    if (r < 0 || size_t(r) >= m_rows.size())
        return;
    Row& row = m_rows[size_t(r)];
    if (row.name.isEmpty()) {
        if (!row.productId.isEmpty())
            ClearLocal(row, true, true, true);
        return;
    }
    if (const std::optional<Product> p = m_byName ? m_byName(row.name) : std::nullopt) {
        row.code = p->code;
        row.value = p->code + row.name;
    } else if (!row.productId.isEmpty()) {
        // Keeps the typed name and the old value, so LeaveName still checks the name against the
        // other rows.
        ClearLocal(row, true, false, false);
    }
}

// A name that is no local product is only written to the row; value stays old, so leaving the cell
// applies the normal rules.
void CTBProdLinkModel::ChooseName(int r, const QString& name)
{
    if (r < 0 || size_t(r) >= m_rows.size())
        return;
    Row& row = m_rows[size_t(r)];
    row.name = name;
    if (const std::optional<Product> p = m_byName ? m_byName(name) : std::nullopt) {
        row.code = p->code;
        row.name = p->name;
        row.state.clear();
        row.productId.clear();
        // Without this the rules would take the choice for an edit when the
        // cell is left, and drop it when another row shows the same product.
        row.value = row.code + row.name;
    }
}

QString CTBProdLinkModel::SaveResult::Summary() const
{
    return QStringLiteral("同步成功！本次您共同步了%1条淘宝商品信息到钧衡簿中,其中销售中的%2条，仓库中的%3条。")
        .arg(std::max(0, onSale + inventory))
        .arg(onSale)
        .arg(inventory);
}

CTBProdLinkModel::SaveResult CTBProdLinkModel::Save(const Linker& link, const std::function<bool()>& cancelled)
{
    SaveResult r;
    // The code each name got from the first row that gave it one.
    QHash<QString, QString> codeOfName;
    // One set per list: an item with three sku rows counts once, while an item found in both lists
    // counts once in each.
    QSet<QString> counted[2];
    for (Row& row : m_rows) {
        if (cancelled && cancelled()) {
            r.cancelled = true;
            break;
        }
        if (row.numIid.isEmpty())
            continue;
        // Runs before the linked rows are skipped, so they give and take codes too. Example: Cup
        // without code, Cup with A1, Cup with B2: the first stays empty, the second sets A1 and
        // the third becomes A1.
        if (!row.name.isEmpty()) {
            const auto it = codeOfName.constFind(row.name);
            if (it != codeOfName.constEnd())
                row.code = it.value();
            else if (!row.code.isEmpty())
                codeOfName.insert(row.name, row.code);
        }
        const bool onSale = row.kind == QStringLiteral("销售中");
        QSet<QString>& items = counted[onSale ? 0 : 1];
        if (!items.contains(row.numIid)) {
            items.insert(row.numIid);
            ++(onSale ? r.onSale : r.inventory);
        }
        if (row.state == QStringLiteral("已关联")) {
            ++r.linked;
            continue;
        }
        if (row.name.isEmpty()) {
            row.code = row.outerId;
            row.name = row.title;
        }
        // Without a linker every open row counts as failed. A failure does not stop the loop, and
        // since only linked rows are skipped, the next save tries the failed ones again.
        if (link && link(row)) {
            row.state = QStringLiteral("已关联");
            ++r.linked;
        } else {
            row.state = QStringLiteral("同步失败");
            ++r.failed;
        }
    }
    return r;
}
