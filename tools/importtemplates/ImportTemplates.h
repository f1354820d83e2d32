#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <iterator>

// The blank import workbooks: a template name (the file is
// template/<name>.xlsx in the program folder) and the header row, one title
// per column the importer reads, in its order.
struct ImportTemplate {
    QString name;
    QStringList header;
};

[[nodiscard]] const QList<ImportTemplate>& ImportTemplates();
// The file name of a template.
[[nodiscard]] QString ImportTemplateFile(const QString& name);

// The columns of the customer and supplier templates, in their order: what
// each holds and its title in the two. The templates' headers are made from
// this table and the partner importer finds its columns through it.
namespace PartnerTemplate {
enum class Field { Name, Contact, Phone, Fax, Email, QQ, Address, PostCode, Amount, Remark };
struct Column {
    Field field;
    const char* customerTitle;  // UTF-8
    const char* supplierTitle;
};
inline constexpr Column kColumns[] = {
    {Field::Name, "客户名称(必填)", "供应商名称(必填)"},
    {Field::Contact, "联系人", "联系人"},
    {Field::Phone, "电话", "电话"},
    {Field::Fax, "传真", "传真"},
    {Field::Email, "电子邮件", "电子邮件"},
    {Field::QQ, "QQ", "QQ"},
    {Field::Address, "地址", "地址"},
    {Field::PostCode, "邮编", "邮编"},
    {Field::Amount, "应收款", "应付款"},
    {Field::Remark, "备注", "备注"},
};
inline constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// The place of a field's column, 0 the first; -1 for none.
[[nodiscard]] constexpr int ColumnOf(Field field)
{
    for (std::size_t k = 0; k < std::size(kColumns); ++k)
        if (kColumns[k].field == field)
            return static_cast<int>(k);
    return -1;
}

// The header row of the customer or the supplier template.
[[nodiscard]] QStringList Header(bool supplier);
}  // namespace PartnerTemplate
