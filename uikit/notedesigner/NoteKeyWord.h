#pragma once
#include <QString>

// A field the host offers to templates: its name ("@单据编号"), whether it
// belongs to the list rows, and whether it is money.
struct NoteKeyWord {
    QString name;
    bool inEntry = false;
    bool money = false;
};
