/*
 * Runs the base data calls against a test database: the unit dictionary, the category tree and the
 * income and expense items. Most tests change an entry through base and then read the tables
 * directly, to see which copies of its name in Products, Stocks, CompPrice or Account follow. A
 * result of 0 stands for success, and other values tell the refusals apart, often with a message
 * in err. The tree tests count on two nodes being there from the start: node 1, whose children
 * have Level 1, and node 2, the default category.
 */
#include "ProductsFixture.h"

namespace {

// A node of the category tree under a parent; its ID.
int addNode(CBaseBLL& base, CppSQLite3DB& db, const QString& name, int parent)
{
    QString err;
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so do
    // not compile in a function that returns int.
    EXPECT_EQ(base.InsertADBaseData(db, name, CBaseBLL::kProductTree, parent, err), 0) << err.toStdString();
    // Looking the ID up by name is unambiguous because a name occurs once in the whole tree; a
    // name that is not found gives 0.
    return base.GetADBaseDataID(db, name, CBaseBLL::kProductTree, err);
}

}  // namespace

TEST_F(ProductsTest, UnitsAreUniqueWithinTheirDictionary)
{
    QString err;
    EXPECT_EQ(base.InsertBaseData(db, QStringLiteral("箱"), CBaseBLL::kUnit, err), 0);
    EXPECT_EQ(base.InsertBaseData(db, QStringLiteral("箱"), CBaseBLL::kUnit, err), 1);
    EXPECT_EQ(err, QStringLiteral("箱存在"));
    // A blank name also returns 0, although nothing is stored. The result alone does not prove an
    // insert, hence the row count that follows.
    EXPECT_EQ(base.InsertBaseData(db, QStringLiteral("  "), CBaseBLL::kUnit, err), 0);
    // One row for both names together: the duplicate and the blank name each added nothing.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM BaseData WHERE BaseType=2 AND BaseName IN ('箱','');")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM BaseData WHERE BaseName='箱' AND SearchCode='X';")), 1);

    // A renamed unit follows into the products' unit, not their category.
    const int id = AddProduct(QStringLiteral("纸"), {}, QStringLiteral("0"), {}, QStringLiteral("箱"),
                              QStringLiteral("箱"));
    // This refused rename must leave the entry as it was, since the next call still has to find it
    // under its old name.
    EXPECT_EQ(base.UpdateBaseData(db, CBaseBLL::kUnit, QStringLiteral("箱"), QStringLiteral("个"), err), 2);
    EXPECT_EQ(base.UpdateBaseData(db, CBaseBLL::kUnit, QStringLiteral("箱"), QStringLiteral("大箱"), err), 0);
    // The product was given the same text as category and as unit, so the two columns show that
    // the rename goes by the kind of entry and not by the text alone.
    EXPECT_EQ(Text(QStringLiteral("SELECT UnitName FROM Products WHERE ProductID=?;"), {id}), QStringLiteral("大箱"));
    EXPECT_EQ(Text(QStringLiteral("SELECT TypeName FROM Products WHERE ProductID=?;"), {id}), QStringLiteral("箱"));
    // The key is part of the new name, not equal to it, so the lookup matches inside names.
    CppSQLite3Query units = base.GetBaseDataByType(db, QStringLiteral("箱"), CBaseBLL::kUnit, err);
    ASSERT_FALSE(units.eof());
    EXPECT_EQ(units.getStringField(QStringLiteral("BaseName")), QStringLiteral("大箱"));
}

TEST_F(ProductsTest, CategoriesTakeTheirLevelAndPlaceAmongSiblings)
{
    QString err;
    const int first = addNode(base, db, QStringLiteral("子一"), 2);
    const int second = addNode(base, db, QStringLiteral("子二"), 2);
    // The parent, node 2, is at Level 1, so its children are at 2. SortID counts from 0 among the
    // children of one parent, in the order they were added.
    EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM AdvancedBaseData WHERE ID=?;"), {first}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT SortID FROM AdvancedBaseData WHERE ID=?;"), {first}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT SortID FROM AdvancedBaseData WHERE ID=?;"), {second}), 1);
    // A name is unique in the whole tree, whatever the parent.
    EXPECT_EQ(base.InsertADBaseData(db, QStringLiteral("子一"), 1, 1, err), 1);
    EXPECT_EQ(err, QStringLiteral("类别[子一]已经存在,请确认!"));
    CppSQLite3Query children = base.GetADBaseChildDataByName(db, QStringLiteral("其他类别"), 1, err);
    ASSERT_FALSE(children.eof());
    EXPECT_EQ(children.getIntField(QStringLiteral("ID")), second);  // highest SortID first
    EXPECT_TRUE(base.IsExistSubType(db, QStringLiteral("其他类别")));
    // A leaf answers false; only a node with children of its own has subtypes.
    EXPECT_FALSE(base.IsExistSubType(db, QStringLiteral("子一")));
}

TEST_F(ProductsTest, TheSubtreeOfANodeDepthFirst)
{
    // IDs are given in order: make the node's children 9 and 8, and 12 under 9.
    QString err;
    const int node = addNode(base, db, QStringLiteral("节点"), 1);
    // Uses up the IDs below 8 with fillers under node 1. This relies on new IDs rising by one, and
    // the ASSERTs stop the test if they do not.
    for (int id = node + 1; id < 8; ++id)
        addNode(base, db, QStringLiteral("填%1").arg(id), 1);
    ASSERT_EQ(addNode(base, db, QStringLiteral("八"), node), 8);
    ASSERT_EQ(addNode(base, db, QStringLiteral("九"), node), 9);
    // Two more fillers take 10 and 11, so that the next node gets 12.
    addNode(base, db, QStringLiteral("填10"), 1);
    addNode(base, db, QStringLiteral("填11"), 1);
    ASSERT_EQ(addNode(base, db, QStringLiteral("十二"), 9), 12);

    QString names;
    // The sibling added later comes first, and each node is followed by its own children before
    // the next sibling: 9, its child 12, then 8. The starting node itself is not in the list.
    EXPECT_EQ(base.GetBaseChildIDsByID(db, QString::number(node), 1, names), QStringLiteral("9,12,8"));
    // The names run in the same order as the IDs. Depth shows as leading blanks, four for a child
    // and two more for a grandchild.
    EXPECT_EQ(names, QStringLiteral("    九,      十二,    八"));
    // An ID text that is not a plain number yields an empty list; pasted into a condition, this
    // one would have matched every row.
    EXPECT_EQ(base.GetBaseChildIDsByID(db, QStringLiteral("1) OR (1=1"), 1, names), QString());

    // Moving a node under itself or its own grandchild is refused.
    for (int parent : {12, node}) {
        // Either move would close a loop and cut the branch off from node 1, so the call returns
        // -3 and the parent stays 1.
        EXPECT_EQ(base.UpdateADBaseData(db, 1, node, parent, QStringLiteral("节点"), err), -3) << parent;
        EXPECT_EQ(Count(QStringLiteral("SELECT ParentID FROM AdvancedBaseData WHERE ID=?;"), {node}), 1);
    }
    // -2 is a different refusal: the new name already belongs to node 9.
    EXPECT_EQ(base.UpdateADBaseData(db, 1, 8, node, QStringLiteral("九"), err), -2);
    // Deleting a node that has children is refused.
    EXPECT_EQ(base.DeleteAdBaseData(db, QStringLiteral("九"), 1, err), -1);
    EXPECT_EQ(err, QStringLiteral("该类别存在子类别，不容许删除，请确认！"));
    EXPECT_EQ(base.DeleteAdBaseData(db, QStringLiteral("十二"), 1, err), 0);
    EXPECT_EQ(base.GetADBaseDataID(db, QStringLiteral("十二"), 1, err), 0);
}

TEST_F(ProductsTest, ARenamedCategoryFollowsByItsID)
{
    QString err;
    const int cat = addNode(base, db, QStringLiteral("饮料"), 1);
    const int local = AddProduct(QStringLiteral("可乐"), {}, QStringLiteral("0"), {}, QStringLiteral("饮料"));
    const int net = AddCatalogueProduct(QStringLiteral("雪碧"), QStringLiteral("N1"), QStringLiteral("饮料"));
    // The catalogue product gets the same category ID as well. That its name stays unchanged
    // further down is therefore due to its being a catalogue row, not to a missing link.
    db.execDML(QStringLiteral("UPDATE Products SET TypeID=? WHERE ProductID=?;"), {cat, net});
    db.execDML(QStringLiteral("INSERT INTO CompPrice(ProductID,TypeID,TypeName) VALUES(?,?,'饮料');"), {local, cat});

    const int other = addNode(base, db, QStringLiteral("食品"), 1);
    // One call renames the category and moves it under another one, which takes it from Level 1 to
    // 2.
    EXPECT_EQ(base.UpdateADBaseData(db, 1, cat, other, QStringLiteral("饮品"), err), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM AdvancedBaseData WHERE ID=?;"), {cat}), 2);
    EXPECT_EQ(Text(QStringLiteral("SELECT TypeName FROM Products WHERE ProductID=?;"), {local}), QStringLiteral("饮品"));
    EXPECT_EQ(Text(QStringLiteral("SELECT TypeName FROM Products WHERE ProductID=?;"), {net}), QStringLiteral("饮料"));
    EXPECT_EQ(Text(QStringLiteral("SELECT TypeName FROM Stocks WHERE ProductID=?;"), {local}), QStringLiteral("饮品"));
    EXPECT_EQ(Text(QStringLiteral("SELECT TypeName FROM CompPrice;")), QStringLiteral("饮品"));

    // The default category is node 2 under whatever name the user gave it.
    EXPECT_EQ(base.GetDefaultTypeName(db), QStringLiteral("其他类别"));
    // The default category is renamed while keeping its parent, node 1; GetDefaultTypeName() must
    // then return the new text.
    EXPECT_EQ(base.UpdateADBaseData(db, 1, 2, 1, QStringLiteral("杂项"), err), 0);
    EXPECT_EQ(base.GetDefaultTypeName(db), QStringLiteral("杂项"));
}

TEST_F(ProductsTest, AMovedCategoryTakesItsBranchToTheNewDepth)
{
    QString err;
    const int top = addNode(base, db, QStringLiteral("顶层"), 1);
    const int moved = addNode(base, db, QStringLiteral("移动"), 1);
    const int child = addNode(base, db, QStringLiteral("子类"), moved);
    const int grandchild = addNode(base, db, QStringLiteral("孙类"), child);
    // Reads the stored Level afresh on each call, so a check after a move sees what that move
    // wrote.
    const auto level = [&](int id) {
        return Count(QStringLiteral("SELECT Level FROM AdvancedBaseData WHERE ID=?;"), {id});
    };
    ASSERT_EQ(level(grandchild), 3);

    // Down one level under another top-level category, then back up.
    ASSERT_EQ(base.UpdateADBaseData(db, 1, moved, top, QStringLiteral("移动"), err), 0);
    // The whole branch shifts by the same step: 1, 2, 3 become 2, 3, 4, and the move back takes
    // one off again.
    EXPECT_EQ(level(moved), 2);
    EXPECT_EQ(level(child), 3);
    EXPECT_EQ(level(grandchild), 4);
    ASSERT_EQ(base.UpdateADBaseData(db, 1, moved, 1, QStringLiteral("移动"), err), 0);
    EXPECT_EQ(level(moved), 1);
    EXPECT_EQ(level(child), 2);
    EXPECT_EQ(level(grandchild), 3);
    // Nothing outside the branch moved.
    EXPECT_EQ(level(top), 1);
}

TEST_F(ProductsTest, DraggedNodesTakeTheirNewPlace)
{
    const int a = addNode(base, db, QStringLiteral("甲"), 1);
    const int b = addNode(base, db, QStringLiteral("乙"), 1);
    // Each entry holds the parent, the node's ID and its name. ID 0 stands for a node not yet
    // stored, which the call inserts. Parents come before their children here, giving the chain 1,
    // a, b, new node with Levels 1, 2 and 3.
    std::vector<TREENODE> nodes{{1, a, QStringLiteral("甲")}, {a, b, QStringLiteral("乙")}, {b, 0, QStringLiteral("丙")}};
    EXPECT_EQ(base.SaveProdtypeOrder(db, nodes), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT ParentID FROM AdvancedBaseData WHERE ID=?;"), {b}), a);
    EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM AdvancedBaseData WHERE ID=?;"), {b}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM AdvancedBaseData WHERE BaseName='丙';")), 3);
}

TEST_F(ProductsTest, IncomeAndExpenseItems)
{
    QString err;
    int outcome = 0;
    // The call returns the item list as a query and reports its result through outcome, so the two
    // are checked separately.
    CppSQLite3Query all = base.InsertProject(db, QStringLiteral("快递费"), QStringLiteral("支出"), outcome, err);
    EXPECT_EQ(outcome, 0);
    ASSERT_FALSE(all.eof());
    // Closes the open read before the writes that follow.
    all.finalize();
    const int id = Count(QStringLiteral("SELECT ProjectID FROM Project WHERE ProjectName='快递费' AND ProjectType=3;"));
    ASSERT_GT(id, 0);
    (void)base.InsertProject(db, QStringLiteral("快递费"), QStringLiteral("支出"), outcome, err);
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(err, QStringLiteral("请输入不重复的项目名称！"));

    // A stopped item of that name and kind: the journal may enable it.
    EXPECT_EQ(base.DisableProject(db, id, true, err), 0);
    // Cleared because the duplicate above left a 1 in it; the 2 expected next must come from this
    // call.
    outcome = 0;
    (void)base.InsertProject(db, QStringLiteral("快递费"), QStringLiteral("支出"), outcome, err);
    EXPECT_EQ(outcome, 2);
    EXPECT_EQ(err, QStringLiteral("名称在收支项目中已经存在，但已经停用，是否立即启用？"));
    // This overload finds the item by name, where the call above used the ID. Passing false
    // enables the item again.
    EXPECT_EQ(base.DisableProject(db, QStringLiteral("快递费"), false, err), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT IsDisable FROM Project WHERE ProjectID=?;"), {id}), 0);

    // A used item takes a new name (its journal rows follow), not a new kind.
    db.execDML(QStringLiteral("INSERT INTO Account(ProjectID,ProjectName,AccountType) VALUES(?,'快递费','支出');"),
               {id});
    // One journal row that refers to the item is enough to make it count as used.
    EXPECT_TRUE(base.IsUsed(db, id, err));
    // Name and kind are both new here, and the call is refused as a whole: the later rename to the
    // same name, with the kind kept, succeeds.
    EXPECT_EQ(base.UpdateProject(db, id, QStringLiteral("运输费"), QStringLiteral("收入"), err), 2);
    EXPECT_EQ(err, QStringLiteral("该收支项目已经使用，不能修改项目类别！"));
    EXPECT_EQ(base.UpdateProject(db, id, QStringLiteral("房租"), QStringLiteral("支出"), err), 1);
    EXPECT_EQ(base.UpdateProject(db, id, QStringLiteral("运输费"), QStringLiteral("支出"), err), 0);
    EXPECT_EQ(Text(QStringLiteral("SELECT ProjectName FROM Account;")), QStringLiteral("运输费"));
    // Part of the name is enough for this search.
    CppSQLite3Query found = base.GetProjectByKey(db, QStringLiteral("运输"), QStringLiteral("支出"), 0, 0, err);
    ASSERT_FALSE(found.eof());
    EXPECT_EQ(found.getIntField(QStringLiteral("ProjectID")), id);
}
