#pragma once
#include "QvbllExport.h"

#include "CSysBLL.h"
#include "CppSQLite3DB.h"
#include "TREENODE.h"

#include <QString>
#include <vector>

// Base data: the flat dictionaries of BaseData (units, old flat categories),
// the product category tree AdvancedBaseData, the income and expense items
// of Project (ProjectType below 4) and read access to the trade categories.
// Results: 0 success, 1 failure or an existing name; the tree writers use
// negative refusals. Error texts on a database failure hold the wrapper's
// message, which is also logged. The implementation is spread over
// CBaseBLL*.cpp by area.
class QVBLL_API CBaseBLL {
public:
    // BaseType values of the tables.
    static constexpr int kFlatCategory = 1;
    static constexpr int kUnit = 2;
    static constexpr int kProductTree = 1;

    CBaseBLL() = default;
    CBaseBLL(const CBaseBLL&) = default;
    CBaseBLL& operator=(const CBaseBLL&) = default;
    virtual ~CBaseBLL();

    // ---- Dictionaries (BaseData) ----
    // Rows of the type whose name or search code ends with the key.
    [[nodiscard]] CppSQLite3Query GetBaseDataByType(CppSQLite3DB& db, QString key, int baseType, QString& errText);
    // Every row of one type in stored order; database failures reach the
    // caller.
    [[nodiscard]] CppSQLite3Query ListBaseData(CppSQLite3DB& db, int baseType);
    // 0 added (an empty name adds nothing); 1 the name exists ("<name>存在") or failure.
    int InsertBaseData(CppSQLite3DB& db, QString name, int baseType, QString& errText);
    // 0 done; 2 the new name is taken; 1 failure. The new name follows into
    // products, bill lines and stock rows: a category (type 1) as TypeName,
    // a unit (type 2) as UnitName.
    int UpdateBaseData(CppSQLite3DB& db, int baseType, QString oldName, QString newName, QString& errText);
    int DeleteBaseDataByName(CppSQLite3DB& db, QString name, int baseType, QString& errText);
    int DeleteBaseData(CppSQLite3DB& db, int id, QString& errText);
    [[nodiscard]] bool IsExist(CppSQLite3DB& db, QString name, int baseType, QString& errText);

    // ---- Category tree (AdvancedBaseData) ----
    [[nodiscard]] bool IsTypeExist(CppSQLite3DB& db, QString name, int baseType, QString& errText);
    // Nodes whose name ends with the key, newest first.
    [[nodiscard]] CppSQLite3Query GetAdBaseDataByType(CppSQLite3DB& db, QString key, int baseType, QString& errText);
    // These four let the wrapper's exception reach the caller.
    [[nodiscard]] int GetADBaseDataID(CppSQLite3DB& db, QString name, int baseType, QString& errText);
    [[nodiscard]] QString GetTypeIDsByName(CppSQLite3DB& db, QString key, int baseType, QString& errText);
    // Every descendant of the listed nodes, depth first, as a comma list;
    // names receives (appended) their names indented two blanks per level.
    [[nodiscard]] QString GetBaseChildIDsByID(CppSQLite3DB& db, QString ids, int baseType, QString& names);
    [[nodiscard]] bool IsExistSubType(CppSQLite3DB& db, QString name);
    // Children of the newest node of that name, highest SortID first.
    [[nodiscard]] CppSQLite3Query GetADBaseChildDataByName(CppSQLite3DB& db, QString name, int baseType,
                                                           QString& errText);
    // The user's name of node 2 while it is the seeded custom category, else
    // "其他类别" (also on any failure).
    [[nodiscard]] QString GetDefaultTypeName(CppSQLite3DB& db);
    // 0 added; 1 the name exists anywhere in the tree (message) or failure.
    int InsertADBaseData(CppSQLite3DB& db, QString name, int baseType, int parentId, QString& errText);
    // 0 done; -2 name taken; -3 the new parent is the node itself or lies in
    // its subtree; -1 failure. errText receives the descendants' names.
    int UpdateADBaseData(CppSQLite3DB& db, int baseType, int id, int newParentId, QString newName, QString& errText);
    // 0 deleted; -1 refused (has children; message) or failure.
    int DeleteAdBaseData(CppSQLite3DB& db, QString name, int baseType, QString& errText);
    // The nodes of the tree page in tree order after a drag: 0, -1 failure
    // (the nodes done so far stay done).
    int SaveProdtypeOrder(CppSQLite3DB& db, std::vector<TREENODE>& nodes);

    // ---- Income and expense items (Project, ProjectType below 4) ----
    [[nodiscard]] CppSQLite3Query GetProject(CppSQLite3DB& db, QString accountTypeKey, int includeDisabled,
                                             QString& errText);
    // accountType empty: both kinds; projectType <= 0: any item type.
    [[nodiscard]] CppSQLite3Query GetProjectByKey(CppSQLite3DB& db, QString key, QString accountType,
                                                  int projectType, int includeDisabled, QString& errText);
    [[nodiscard]] CppSQLite3Query GetProjectById(CppSQLite3DB& db, int projectId);
    // outcome: 1 the name is taken, 2 it is taken by a stopped item of this
    // account type (the question text is in errText); left alone on success.
    // Returns every item by ProjectID.
    [[nodiscard]] CppSQLite3Query InsertProject(CppSQLite3DB& db, QString name, QString accountType, int& outcome,
                                                QString& errText);
    // 0 done; 1 name taken (message) or failure; 2 kind change of a used item refused.
    int UpdateProject(CppSQLite3DB& db, int projectId, QString name, QString accountType, QString& errText);
    int DeleteProject(CppSQLite3DB& db, int projectId, QString& errText);
    int DisableProject(CppSQLite3DB& db, int projectId, bool disable, QString& errText);
    // Acts on the stopped items of that name only.
    int DisableProject(CppSQLite3DB& db, QString name, bool disable, QString& errText);
    [[nodiscard]] bool IsUsed(CppSQLite3DB& db, int projectId, QString& errText);
    // Another item (ProjectID other than excludeId) bears the name.
    [[nodiscard]] bool IsExist(CppSQLite3DB& db, int excludeId, QString name, QString& errText);

    // ---- Trade categories (SystemProdType, UserSelProdType); no handlers ----
    [[nodiscard]] CppSQLite3Query GetSystemProdType(CppSQLite3DB& db, int parentId);
    [[nodiscard]] int GetSystemProdTypeID(CppSQLite3DB& db, QString typeName);
    [[nodiscard]] CppSQLite3Query GetUserSelProdType(CppSQLite3DB& db, QString typeName);
    int DeleteUserSelProdType(CppSQLite3DB& db, QString typeName);
    [[nodiscard]] bool IsExistUserSelType(CppSQLite3DB& db, QString typeName);

private:
    [[nodiscard]] QString FirstPY(const QString& text);
    [[nodiscard]] int MaxChildSortID(CppSQLite3DB& db, int parentId);

    CSysBLL m_sysBll;
};
