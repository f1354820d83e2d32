#pragma once
#include "NdfTypes.h"

#include <QString>
#include <QStringList>

// The paper of a family of templates and the sizes that go with it, in
// 0.1 mm and tenths of a point.
struct NotePaper {
    int width;   // upright, as the template stores it
    int height;
    Ndf::Orientation orientation;
    int margin;        // left, top and right; objects stay inside
    int footerBand;    // bottom margin: the page number prints in it
    int rows;          // list rows per page the host sets for these kinds
    int fontSize;      // fields, labels and the table
    int lineHeight;    // a line of head or foot fields
    int headerHeight;  // the table's caption row
    int rowHeight;
    int cellsPerLine;  // head and foot fields side by side
    int shopSize;      // the shop name line
    int titleSize;
    bool pageNumbers;
};

// One template: which kind's fields it binds, where it goes and what it
// shows. Field lists hold names as "@单据编号"; "|" starts a new line and
// "*2" after a name lets its cell span two.
struct NoteLayout {
    QString path;   // in the program folder: "BackupNoteFiles/SaleBill.ndf"
    QString kind;   // NoteType name whose fields it binds
    QString title;  // printed under the shop name
    const NotePaper* paper;
    QString head;
    QString columns;
    QString foot;
    // List fields of the kind it leaves out of its table on purpose.
    QStringList omits = {};
};
