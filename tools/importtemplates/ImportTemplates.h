#pragma once
#include <QList>
#include <QString>
#include <QStringList>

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
