// Writes the blank import workbooks into the folder given (the program
// folder's template/), each replacing the one before whole.
#include "ImportTemplates.h"

#include <WorkbookWriter.h>

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

// Takes each template from ImportTemplates, writes its titles into row 0 of a new workbook and
// stops at the first that cannot be closed; a wrong call exits with 2, a failure with 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: importtemplates <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (const ImportTemplate& t : ImportTemplates()) {
        WorkbookWriter writer(folder + u'/' + ImportTemplateFile(t.name), QStringLiteral("sheet1"));
        for (int c = 0; c < t.header.size(); ++c) {
            writer.writeText(0, c, t.header[c]);
            // Two units per character and two spare, at least 10: "品名规格(必填)" has 8 characters and
            // gets 18.
            writer.setColumnWidth(c, qMax(10, int(t.header[c].size()) * 2 + 2));
        }
        QString error;
        if (!writer.close(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
