#pragma once
#include <QString>

// One node of the category tree, in tree order: parent id, own id, name.
struct TREENODE {
    int parentId = 0;
    int id = 0;
    QString name;
};
