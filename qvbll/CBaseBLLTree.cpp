/*
 * Keeps the category tree in AdvancedBaseData, where ParentID links a node to its parent, Level is
 * its depth and SortID its place among its siblings. Insert, move and reorder work out Level from
 * the parent's row, so that row must be right first; insert and reorder also take the next SortID
 * from MaxChildSortID. GetBaseChildIDsByID walks a branch downwards, and UpdateADBaseData relies
 * on it to refuse a move that would close a loop. Some methods turn the wrapper's exception into a
 * result, others let it pass to the caller.
 */
#include "CBaseBLL.h"

#include "BllTexts.h"
#include "ScopedTransaction.h"

#include <QStringList>

#include <algorithm>

using BllTexts::LogMessage;
using BllTexts::Safe;

namespace {

const QString kDefaultTypeName = QStringLiteral("其他类别");
// Node kDefaultNodeId supplies the default name only while its Remark is exactly this text.
const QString kCustomRemark = QStringLiteral("自定义类别");
constexpr int kDefaultNodeId = 2;

// The IDs of a comma list as bound values and their "?,?" placeholders;
// anything that is not a number is left out, so the list never reaches the
// statement as text.
struct IdList {
    SqlParams values;
    QString marks;
};

// An entry is trimmed before conversion, and a number outside the int range is dropped like a
// word: " 3,x,5" gives the values 3 and 5 and the marks "?,?". Values and marks grow together, so
// their counts match.
IdList parseIds(const QString& ids)
{
    IdList list;
    for (const QString& part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok)
            continue;
        list.values.emplace_back(id);
        list.marks += list.marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
    }
    return list;
}

void chopTrailing(QString& text, QChar c)
{
    while (text.endsWith(c))
        text.chop(1);
}

void chopLeading(QString& text, QChar c)
{
    while (text.startsWith(c))
        text.remove(0, 1);
}

}  // namespace

// False also comes back after a failed query, which the catch passes to LogMessage together with
// errText.
bool CBaseBLL::IsTypeExist(CppSQLite3DB& db, QString name, int baseType, QString& errText)
{
    try {
        return db.execScalar(
                   QStringLiteral("SELECT count(*) FROM AdvancedBaseData WHERE BaseName=? AND BaseType=?;"),
                   {Safe(name), baseType}) > 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return false;
}

CppSQLite3Query CBaseBLL::GetAdBaseDataByType(CppSQLite3DB& db, QString key, int baseType, QString& errText)
{
    try {
        const QString safe = Safe(key);
        // ExactFirst brings the third placeholder with its ORDER BY term: the text here shows two,
        // and safe is bound last for the one in the ordering.
        return db.execQuery(QStringLiteral("SELECT * FROM AdvancedBaseData WHERE BaseType=? AND BaseName LIKE ? "
                                           "ORDER BY %1, ID DESC;")
                                .arg(BllTexts::ExactFirst(QStringLiteral("BaseName"))),
                            {baseType, BllTexts::EndsWith(safe), safe});
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return {};
}

int CBaseBLL::GetADBaseDataID(CppSQLite3DB& db, QString name, int baseType, QString& /*errText*/)
{
    return db.execScalar(QStringLiteral("SELECT ID FROM AdvancedBaseData WHERE BaseName=? AND BaseType=?;"),
                         {Safe(name), baseType});
}

// The result has the comma form that GetBaseChildIDsByID takes as ids, highest ID first. No match
// gives an empty string; exceptions pass.
QString CBaseBLL::GetTypeIDsByName(CppSQLite3DB& db, QString key, int baseType, QString& /*errText*/)
{
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("SELECT ID FROM AdvancedBaseData WHERE BaseType=? AND BaseName LIKE ? ORDER BY ID DESC;"),
        {baseType, BllTexts::EndsWith(Safe(key))});
    QStringList ids;
    for (; !q.eof(); q.nextRow())
        ids << QString::number(q.getIntField(0));
    return ids.join(QLatin1Char(','));
}

// Collects the descendants of ids depth first, without ids themselves, and appends their indented
// names to names. For node 1 with children 5 and 4, and 7 under 5, the result is "5,7,4": 5 is
// taken, the call for "5" adds 7, then 4 is taken and the call for "5,7,4" finds only what hangs
// under 4. A list without a number returns empty and leaves names as it was.
QString CBaseBLL::GetBaseChildIDsByID(CppSQLite3DB& db, QString ids, int baseType, QString& names)
{
    const IdList list = parseIds(ids);
    QString result;
    if (list.values.empty())
        return result;
    // The marks stand twice in the statement, so the values are bound twice after the type: "3,5"
    // with baseType 1 binds 1,3,5,3,5.
    SqlParams params{baseType};
    params.insert(params.end(), list.values.begin(), list.values.end());
    params.insert(params.end(), list.values.begin(), list.values.end());
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT ID, BaseName, Level FROM AdvancedBaseData "
                                                    "WHERE BaseType=? AND ID NOT IN (%1) AND ParentID IN (%1) "
                                                    "ORDER BY ID DESC;")
                                         .arg(list.marks),
                                     params);
    // The children are read in full first: the recursion below runs
    // statements of its own on the same connection.
    struct Child {
        int id;
        QString name;
        int level;
    };
    std::vector<Child> children;
    for (; !q.eof(); q.nextRow())
        children.push_back({q.getIntField(0), q.getStringField(1), q.getIntField(2)});
    q.finalize();

    for (const Child& child : children) {
        result += QString::number(child.id) + QLatin1Char(',');
        // A trailing comma is cut first because the next line brings its own. The indentation
        // shows the depth in a flat list: level 2 gives four spaces, and a negative level counts
        // as 0.
        chopTrailing(names, QLatin1Char(','));
        names += QLatin1Char(',') + QString(std::max(0, child.level) * 2, QLatin1Char(' ')) + child.name;
        // The recursive call gets the IDs gathered so far, not just this child, so that its NOT IN
        // part keeps nodes already found from coming up again.
        QString soFar = result;
        chopTrailing(soFar, QLatin1Char(','));
        const QString below = GetBaseChildIDsByID(db, soFar, baseType, names);
        if (!below.isEmpty()) {
            result += below + QLatin1Char(',');
            names += QLatin1Char(',');
        }
    }
    chopTrailing(result, QLatin1Char(','));
    chopTrailing(names, QLatin1Char(','));
    chopLeading(names, QLatin1Char(','));
    return result;
}

// The base type plays no part: one row of that name is taken and its children are counted; an
// unknown name gives false.
bool CBaseBLL::IsExistSubType(CppSQLite3DB& db, QString name)
{
    CppSQLite3Query node =
        db.execQuery(QStringLiteral("SELECT ID FROM AdvancedBaseData WHERE BaseName=? LIMIT 1;"), {Safe(name)});
    if (node.eof())
        return false;
    const int id = node.getIntField(0);
    node.finalize();
    return db.execScalar(QStringLiteral("SELECT count(*) FROM AdvancedBaseData WHERE ParentID=?;"), {id}) > 0;
}

CppSQLite3Query CBaseBLL::GetADBaseChildDataByName(CppSQLite3DB& db, QString name, int baseType, QString& errText)
{
    try {
        // Where the name stands more than once in the type, the row with the highest ID is the one
        // whose direct children are listed.
        const int id = db.execScalar(
            QStringLiteral("SELECT max(ID) FROM AdvancedBaseData WHERE BaseName=? AND BaseType=?;"),
            {Safe(name), baseType});
        return db.execQuery(QStringLiteral("SELECT * FROM AdvancedBaseData WHERE ParentID=? ORDER BY SortID DESC;"),
                            {id});
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return {};
}

// A missing node, another remark and a failed read all end in kDefaultTypeName; the empty catch is
// there to reach that return.
QString CBaseBLL::GetDefaultTypeName(CppSQLite3DB& db)
{
    try {
        CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT BaseName, Remark FROM AdvancedBaseData WHERE ID=?;"),
                                         {kDefaultNodeId});
        if (!q.eof() && q.getStringField(1) == kCustomRemark)
            return q.getStringField(0);
    } catch (const CppSQLite3Exception&) {
    }
    return kDefaultTypeName;
}

int CBaseBLL::MaxChildSortID(CppSQLite3DB& db, int parentId)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT max(SortID) FROM AdvancedBaseData WHERE ParentID=?;"),
                                     {parentId});
    // An aggregate over no rows still yields one row, holding NULL, hence the null check. The -1
    // makes callers that add 1 start a childless parent at 0.
    return q.eof() || q.fieldIsNull(0) ? -1 : q.getIntField(0);
}

// Adds a node behind the last child of parentId: 0, or 1 for a taken name or a failure. The name
// must be free in the whole base type, not just under this parent.
int CBaseBLL::InsertADBaseData(CppSQLite3DB& db, QString name, int baseType, int parentId, QString& errText)
{
    name = Safe(name);
    if (IsTypeExist(db, name, baseType, errText)) {
        errText = QStringLiteral("类别[") + name + QStringLiteral("]已经存在,请确认!");
        return 1;
    }
    try {
        CppSQLite3Query parent =
            db.execQuery(QStringLiteral("SELECT Level FROM AdvancedBaseData WHERE ID=?;"), {parentId});
        // A parentId without a row makes a top node of level 0; under a parent of level 1 the new
        // node gets 2.
        const int level = parent.eof() ? 0 : parent.getIntField(0) + 1;
        parent.finalize();
        const int sortId = MaxChildSortID(db, parentId) + 1;
        const QString now = BllTexts::NowLong();
        db.execDML(QStringLiteral("INSERT INTO AdvancedBaseData(BaseName,SearchCode,BaseType,SortID,UserID,UserName,"
                                  "CreateDate,LastUpdateDate,Remark,ParentID,Level) "
                                  "VALUES(?,?,?,?,'0','',?,?,'',?,?);"),
                   {name, FirstPY(name), baseType, sortId, now, now, parentId, level});
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return 1;
}

// Renames and moves a node: 0 done, -3 for a new parent inside its own branch, -2 for a name that
// another node of the type has, -1 for a database failure. The checks come before the unit opens,
// so a refusal changes no row.
int CBaseBLL::UpdateADBaseData(CppSQLite3DB& db, int baseType, int id, int newParentId, QString newName,
                               QString& errText)
{
    newName = Safe(newName);
    try {
        const QString descendants = GetBaseChildIDsByID(db, QString::number(id), kProductTree, errText);
        // A node moved under itself or under one of its descendants would cut
        // its branch off the tree.
        if (newParentId == id || descendants.split(QLatin1Char(',')).contains(QString::number(newParentId)))
            return -3;
        if (db.execScalar(
                QStringLiteral("SELECT count(*) FROM AdvancedBaseData WHERE BaseName=? AND BaseType=? AND ID<>?;"),
                {newName, baseType, id}) > 0)
            return -2;

        // The tree and the tables that copy the name change as one unit. The commit follows the
        // last statement, so an exception on the way never reaches it.
        ScopedTransaction unit(db);
        // This has to run before the branch update, which starts from the Level written here:
        // under a parent of level 1 the node gets 2, then its children 3 and their children 4.
        db.execDML(QStringLiteral("UPDATE AdvancedBaseData SET BaseName=?, SearchCode=?, ParentID=?, "
                                  "Level=(SELECT Level FROM AdvancedBaseData WHERE ID=?)+1 WHERE ID=?;"),
                   {newName, FirstPY(newName), newParentId, newParentId, id});
        // The moved node's whole branch takes its new depth, so indentation
        // and later inserts under a descendant stay right.
        db.execDML(QStringLiteral("WITH RECURSIVE branch(ID, Level) AS ("
                                  "SELECT ID, Level FROM AdvancedBaseData WHERE ID=? "
                                  "UNION ALL SELECT a.ID, branch.Level+1 FROM AdvancedBaseData a "
                                  "JOIN branch ON a.ParentID=branch.ID WHERE a.BaseType=?) "
                                  "UPDATE AdvancedBaseData SET Level=(SELECT Level FROM branch WHERE "
                                  "branch.ID=AdvancedBaseData.ID) WHERE ID IN (SELECT ID FROM branch);"),
                   {id, baseType});
        // Products and the tables below keep the name beside TypeID, so a rename must be carried
        // into them. In Products only rows with IsLocal=1 take it.
        db.execDML(QStringLiteral("UPDATE Products SET TypeName=? WHERE TypeID=? AND IsLocal=1;"), {newName, id});
        // A table name cannot be bound as a value, so it enters the statement as text, taken from
        // this fixed list.
        for (const char* table : {"SaleBillItems", "PurBillItems", "Stocks", "CompPrice"})
            db.execDML(QStringLiteral("UPDATE %1 SET TypeName=? WHERE TypeID=?;").arg(QLatin1String(table)),
                       {newName, id});
        unit.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return -1;
}

// Refuses while a matching node has children, whose ParentID would otherwise point to a deleted
// row. The refusal and a database failure both give -1; 0 also comes back when no row matched.
int CBaseBLL::DeleteAdBaseData(CppSQLite3DB& db, QString name, int baseType, QString& errText)
{
    name = Safe(name);
    try {
        if (db.execScalar(QStringLiteral("SELECT count(*) FROM AdvancedBaseData WHERE ParentID IN "
                                         "(SELECT ID FROM AdvancedBaseData WHERE BaseName=? AND BaseType=?);"),
                          {name, baseType}) > 0) {
            errText = QStringLiteral("该类别存在子类别，不容许删除，请确认！");
            return -1;
        }
        db.execDML(QStringLiteral("DELETE FROM AdvancedBaseData WHERE BaseName=? AND BaseType=?;"), {name, baseType});
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return -1;
}

// Orders nodes by their place in the list, moving each behind the present last child of its
// parent: children at 0, 1 and 2, all listed, end at 3, 4 and 5. A parent must come before its
// children, because a child's Level is read from the parent's row as it stands at that moment.
int CBaseBLL::SaveProdtypeOrder(CppSQLite3DB& db, std::vector<TREENODE>& nodes)
{
    try {
        for (const TREENODE& node : nodes) {
            const QString name = Safe(node.name);
            if (db.execScalar(QStringLiteral("SELECT count(*) FROM AdvancedBaseData WHERE BaseName=?;"), {name}) ==
                0) {
                // InsertADBaseData catches the wrapper's exceptions itself and its result is not
                // read here, so the loop goes on with the next node.
                QString ownError;
                InsertADBaseData(db, name, kProductTree, node.parentId, ownError);
                continue;
            }
            const int sortId = MaxChildSortID(db, node.parentId) + 1;
            db.execDML(QStringLiteral("UPDATE AdvancedBaseData SET ParentID=?, SortID=?, "
                                      "Level=(SELECT Level FROM AdvancedBaseData WHERE ID=?)+1 WHERE BaseName=?;"),
                       {node.parentId, sortId, node.parentId, name});
        }
        return 0;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("SaveProdtypeOrder:") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    return -1;
}
