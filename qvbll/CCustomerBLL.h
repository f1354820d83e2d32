#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Trading partners of table Companies: customers (CompanyType 1) and
// suppliers (2); address-book contacts (3) share the table. A name is unique
// among customers and suppliers taken together. CurAmount is the partner's
// debt (what a customer owes, what the shop owes a supplier), kept with two
// decimals; InitAmount is the opening debt, recorded as an opening-balance
// bill (CSaleBLL/CPurBLL::InsertVirtualBill). Every text is made safe
// (CSysBLL::GetSafeString) and travels bound. The writers return 1 on
// success and -1 on failure with the text in errText (also logged).
// Stateless: an object is a handle to a set of operations on the connection
// each method is given. The implementation is spread over CCustomerBLL*.cpp.
class QVBLL_API CCustomerBLL {
public:
    // CompanyType values.
    static constexpr int kCustomer = 1;
    static constexpr int kSupplier = 2;
    static constexpr int kContact = 3;

    CCustomerBLL() = default;
    CCustomerBLL(const CCustomerBLL&) = default;
    CCustomerBLL& operator=(const CCustomerBLL&) = default;
    virtual ~CCustomerBLL();

    // ---- Writers ----
    // A new partner with its opening-balance bill (customer: sale side,
    // supplier: purchase side), as one unit. When a customer or supplier of
    // that name exists nothing is inserted: the oldest one gets these fields
    // (UpdateCompany, code kept, type kept) and is enabled again. An empty
    // code draws one (GetNewCustomerCode of the customers); an empty opening
    // amount is 0, another one must be a number. Returns the CompanyID, -1
    // for an empty name (errText untouched) or a failure.
    int InsertCompany(CppSQLite3DB& db, QString name, QString fullName, QString code, QString contact, QString tel,
                      QString fax, QString email, QString qq, QString address, QString postCode,
                      QString openingAmount, QString remark, int isBoth, int companyType, QString& errText);
    // A partner named on a bill or journal entry: an existing customer or
    // supplier of that name is only enabled again and its ID returned (its
    // fields and debt are left alone); else a new one with no opening debt.
    int InsertCompany(CppSQLite3DB& db, QString name, int companyType, QString& errText);
    // Edits a customer or supplier as one unit: 2 when another partner has
    // the name (message); the change of the opening amount moves CurAmount
    // and the opening-balance bill; the new name and code reach the bills,
    // the ledger, the journal and the customer prices; the partner is
    // enabled. 1, or -1.
    int UpdateCompany(CppSQLite3DB& db, int companyId, QString name, QString fullName, QString code,
                      QString contact, QString tel, QString fax, QString email, QString qq, QString address,
                      QString postCode, QString openingAmount, QString remark, int isBoth, QString& errText);
    int SetEnableByID(CppSQLite3DB& db, int companyId, int isDisable, QString& errText);
    // The debt moved by the amount and rounded to two decimals. 1, or -1.
    int AddCurrentAmount(CppSQLite3DB& db, int companyId, double amount, QString& errText);
    int DecCurrentAmount(CppSQLite3DB& db, int companyId, double amount, QString& errText);
    // Refused (-1, message) while the partner has bills other than its
    // opening-balance bill, or when they cannot be counted. Otherwise, as
    // one unit: its opening-balance bills, its receipts, payments and
    // journal entries (taken out of their month totals; the day rows of
    // the bills stay, they belong to the day), the partner and its customer
    // prices go. 1, or -1.
    int DeleteCompany(CppSQLite3DB& db, int companyId, QString& errText);

    // ---- Questions and codes ----
    // Bills of the partner other than opening-balance bills (sale and
    // purchase identifiers taken together); -1 on failure.
    [[nodiscard]] int IsHasBills(CppSQLite3DB& db, int companyId, QString& errText);
    // Another customer or supplier (CompanyID other than excludeId) has this
    // exact name; false on failure.
    [[nodiscard]] bool IsExisted(CppSQLite3DB& db, QString name, int excludeId, QString& errText);
    // Any customer or supplier has this name; exceptions pass.
    [[nodiscard]] bool IsExisted(CppSQLite3DB& db, QString name);
    // The code after the newest partner's of the type (CSysBLL::GetNewCode);
    // no uniqueness check.
    [[nodiscard]] QString GetNewCustomerCode(CppSQLite3DB& db, int companyType, QString& errText);
    // The customer or supplier of that name; 0 when none.
    [[nodiscard]] int GetCompanyIDByName(CppSQLite3DB& db, QString name);
    // An enabled, not deleted user customer / supplier exists; exceptions pass.
    [[nodiscard]] bool HaveCustData(CppSQLite3DB& db);
    [[nodiscard]] bool HaveSuppData(CppSQLite3DB& db);

    // ---- Queries (every column; empty with the failure in errText) ----
    // User partners (not the built-in ones) of the type (0: every type)
    // whose code, name or search code holds the key; newest name first.
    [[nodiscard]] CppSQLite3Query QueryCompanyList(CppSQLite3DB& db, QString key, int includeDisabled, int companyType,
                                                   QString& errText);
    [[nodiscard]] CppSQLite3Query QueryCompanyByID(CppSQLite3DB& db, int companyId, QString& errText);
    // Customers and suppliers of exactly that name, oldest first.
    [[nodiscard]] CppSQLite3Query QueryCompanyByName(CppSQLite3DB& db, QString name, QString& errText);
    [[nodiscard]] CppSQLite3Query QueryCompanyByNameTel(CppSQLite3DB& db, int companyType, QString nameKey,
                                                        QString telKey, bool includeDisabled, QString& errText);
    // User partners of the type whose name, telephone, contact or search
    // code holds the key; without showAll only those with a debt (stopped
    // ones included). By search code.
    [[nodiscard]] CppSQLite3Query QueryByKeyword(CppSQLite3DB& db, int companyType, QString key, bool showAll,
                                                 QString& errText);
    // Partners for a pick list: columns SearchCode, CompanyName of the
    // enabled customers and suppliers (companyType 0) or of one type (1 or
    // 2; any other type gives an empty result); the default partners only
    // with withSystem, and then first. The failure text goes to errText and
    // the log.
    [[nodiscard]] CppSQLite3Query QueryCompForSelect(CppSQLite3DB& db, QString key, bool withSystem, int companyType,
                                                     QString& errText);

    // ---- Printing ----
    // Appends the print rows of the partner list (QueryByKeyword) to
    // SysPrintData: the shop rows of each header block, the partners in the
    // first. lastEntry receives the last entry number. Exceptions pass.
    void InsertPrintData(CppSQLite3DB& db, QString key, int companyType, bool showAll, QString billType,
                         long headerBlocks, long& lastEntry);

    // ---- Address book: contacts and their groups ----
    // Groups are Project rows of ProjectType 4 ("客户"), 5 ("供应商") and 6
    // (user groups); entries are Companies rows under a ContactGroup name:
    // plain contacts (kContact) beside the customers and suppliers. A group
    // holds at most one contact of a name. Failures are logged as
    // "Method:statement"; writers then return -1, lists an empty result.
    [[nodiscard]] CppSQLite3Query QueryContactList(CppSQLite3DB& db, QString key, QString& errText);
    // Types 4 to 6 with allKinds, else the user groups (6) only.
    [[nodiscard]] CppSQLite3Query GetContactGroup(CppSQLite3DB& db, QString key, int allKinds);
    [[nodiscard]] CppSQLite3Query GetContactsGroup(CppSQLite3DB& db, QString groupName);
    // Entries of the group (empty: every group) holding the key.
    [[nodiscard]] CppSQLite3Query GetContactsByGroup(CppSQLite3DB& db, QString groupName, QString key, long& count);
    [[nodiscard]] CppSQLite3Query GetADDContacts(CppSQLite3DB& db, long& count);
    [[nodiscard]] CppSQLite3Query GetContactsBySelect(CppSQLite3DB& db);
    // 1 the group (empty: any) has live entries, 0 none, -1 failure.
    [[nodiscard]] int IsUseGroup(CppSQLite3DB& db, QString groupName);
    // 0 added, 1 the name exists.
    int AddContactsGroup(CppSQLite3DB& db, QString groupName);
    // 0 renamed (members follow), 1 the new name is taken.
    int UpdateContactsGroup(CppSQLite3DB& db, QString oldName, QString newName);
    // The group only; its entries keep their ContactGroup text.
    int DeleteContactsGroup(CppSQLite3DB& db, QString groupName);
    // The group with every entry; -2 (nothing deleted) while an entry may
    // not be removed (CSysBLL::GetTipsMsgByCompanies other than 1).
    int DeletGroupandContacts(CppSQLite3DB& db, QString groupName);
    // 0 added (the group made when missing); the CompanyID of the contact
    // the group already holds under that name.
    int AddContacts(CppSQLite3DB& db, QString groupName, QString name, QString mobile);
    // 0 done, 1 the name is taken. A plain contact moved into "客户" or
    // "供应商" becomes a customer or supplier; the name reaches the bills.
    int UpdateContactByID(CppSQLite3DB& db, QString groupName, QString name, QString tel, int companyId);
    // Plain contacts only; 0 either way.
    int DeleteContactByID(CppSQLite3DB& db, int companyId);
    int UpdateIsSelectByID(CppSQLite3DB& db, int isSelect, int companyId);
    int ClearSelect(CppSQLite3DB& db);

private:
    int InsertNew(CppSQLite3DB& db, QString name, QString fullName, QString code, QString contact, QString tel,
                  QString fax, QString email, QString qq, QString address, QString postCode, QString openingAmount,
                  QString remark, int isBoth, int companyType, QString& errText);
    // The oldest customer or supplier of that name (0 when none).
    [[nodiscard]] int OldestByName(CppSQLite3DB& db, const QString& safeName);
    int MoveCurrentAmount(CppSQLite3DB& db, int companyId, double amount, const QString& title, QString& errText);
};
