#pragma once
#include <QString>

// One SKU quantity of a product as the clothing product grid hands it over
// (CClothingBLL::SaveStyleProd): the grid's SKU id (not read by the save),
// colour, size, the SKU's sort number and the product's stock of it.
struct medata {
    QString skuId;
    QString colorName;
    QString sizeName;
    int sortId = 0;
    double count = 0.0;
};
