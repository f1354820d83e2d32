#pragma once
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CppSQLite3DB;

// The rows of the product dialog's grid as the editing rules see them,
// without widgets: what the seller types into the local code or name of a
// row is checked against the other rows and the local products when he
// leaves the cell. The grid shows the rows and hands the cells it leaves
// to LeaveCode and LeaveName.
class CTBProdLinkModel {
public:
    static inline const QString kUnlinked = QStringLiteral("未关联");

    struct Product {
        QString id;
        QString code;
        QString name;
    };
    // Looks a local product up by code or by name.
    using Finder = std::function<std::optional<Product>(const QString& key)>;

    // One grid row, by the grid's columns 1 to 11.
    struct Row {
        QString numIid;     // 1
        QString kind;       // 2 "销售中" or "仓库中"
        QString outerId;    // 3 merchant code
        QString title;      // 4
        QString code;       // 5 local product code
        QString name;       // 6 local product name
        QString pick;       // 7
        QString state;      // 8 "已关联", "未关联", "同步失败" or empty
        QString productId;  // 9
        QString skuId;      // 10
        QString value;      // 11 code and name as last seen
        bool operator==(const Row&) const = default;
    };

    CTBProdLinkModel(Finder byCode, Finder byName);
    // Finders over CProductsBLL on the connection (which must outlive the
    // model).
    [[nodiscard]] static CTBProdLinkModel OverDatabase(CppSQLite3DB& db);

    [[nodiscard]] std::vector<Row>& Rows() { return m_rows; }
    [[nodiscard]] const std::vector<Row>& Rows() const { return m_rows; }

    // The seller left the code (column 5) or the name (column 6) of row r
    // (from 0).
    void LeaveCode(int r);
    void LeaveName(int r);
    // "直接复制": every row with a title and no local name takes its
    // merchant code and title as the new local product; the rows changed.
    int CopyUnlinked();

    // Enter in the local code of row r: a code of a local product takes its
    // name (true: the seller goes on to the next row); an unknown code on a
    // row that showed a product drops that product (false: he goes on to
    // the row's name).
    bool EnterCode(int r);
    // Enter in the local name of row r: an emptied name on a row that
    // showed a product empties the row's local columns, a name of a local
    // product takes its code, an unknown one drops the product shown.
    void EnterName(int r);
    // The pick list's choice for row r: the name, and when it is a local
    // product's its code, the row's link state and product id emptied.
    // Noted as seen, so leaving the cell keeps the choice.
    void ChooseName(int r, const QString& name);

    // Writes one link (num_iid, sku_id, local code, local name); false
    // when it failed.
    using Linker = std::function<bool(const Row& row)>;
    struct SaveResult {
        int linked = 0;
        int failed = 0;
        int onSale = 0;  // items, each num_iid once per list
        int inventory = 0;
        bool cancelled = false;
        [[nodiscard]] QString Summary() const;
    };
    // The save in row order: later rows of a name take the code of the
    // first row that gives that name a code, rows already linked are
    // counted and skipped, a row without a local name becomes a new product
    // named after its title and coded with its merchant code, and each
    // link marks its row "已关联" or "同步失败". cancelled is asked before
    // every row. Linear in the rows.
    SaveResult Save(const Linker& link, const std::function<bool()>& cancelled = {});

private:
    // Whether code and name changed since last seen; notes them if so.
    bool Changed(Row& row);
    // Another row than r that matches.
    [[nodiscard]] const Row* Other(int r, const std::function<bool(const Row&)>& match) const;

    std::vector<Row> m_rows;
    Finder m_byCode;
    Finder m_byName;
};
