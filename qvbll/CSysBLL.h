#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// System helpers, settings, operators and rights, the application
// catalogue, print kinds, memo notes and usage records. Stateless: an object
// is a handle to a set of operations on the connection each method is given.
// The implementation is spread over CSysBLL*.cpp files, one per area.
class QVBLL_API CSysBLL {
public:
    CSysBLL() = default;
    CSysBLL(const CSysBLL&) = default;
    CSysBLL& operator=(const CSysBLL&) = default;
    virtual ~CSysBLL();

    // ---- Time and date texts, bill codes, safe texts, pinyin, statements ----

    // ---- Shop profile, settings, service accounts, usage records ----

    // ---- Operators, login and rights ----

    // ---- Application catalogue, print kinds, search history, import staging ----

    // ---- Memo notes and reminders ----

    // ---- Delete and disable prompts ----

    // ---- Print setup, shop profile and industry choice ----
};
