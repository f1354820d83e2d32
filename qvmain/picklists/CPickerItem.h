#pragma once
#include <QString>

// One entry of an item pick list: an identifier, the name shown and the
// search code the caller filtered by.
struct CPickerItem {
    int id = 0;
    QString name;
    QString searchCode;
};
