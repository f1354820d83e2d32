#pragma once
#include <QString>

// An identifier and a name that lists and trees keep as item data.
class CIdNameData {
public:
    CIdNameData() = default;
    CIdNameData(int id, QString name) : m_nID(id), m_strName(std::move(name)) {}
    virtual ~CIdNameData() = default;
    CIdNameData(const CIdNameData&) = default;
    CIdNameData& operator=(const CIdNameData&) = default;

    int m_nID = -1;
    QString m_strName;
};
