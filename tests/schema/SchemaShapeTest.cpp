// A file's schema held against a new shop's: what the engine reads alike
// compares alike, anything more is named.
#include "SchemaFixture.h"
#include "SchemaShape.h"
#include "SchemaStatement.h"
#include "SchemaTables.h"

#include <QDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(SchemaStatement, BlanksCommentsAndTheCaseOfBareWordsDoNotCount)
{
    // Only commas between declarations part them. Those in 'x,y', NUMERIC(10,4) and IN (1,2) stand
    // inside quotes or inner brackets, so three parts come out. Bare words are raised to capitals,
    // while quoted text keeps its case.
    const SchemaStatement plain(QStringLiteral("CREATE TABLE t (a INT DEFAULT 'x,y', b NUMERIC(10,4), CHECK (a IN (1,2)))"));
    EXPECT_TRUE(plain.IsWhole());
    EXPECT_EQ(plain.Head(), QStringLiteral("CREATE TABLE T"));
    EXPECT_EQ(plain.Parts(), (QStringList{QStringLiteral("A INT DEFAULT 'x,y'"), QStringLiteral("B NUMERIC ( 10 , 4 )"),
                                          QStringLiteral("CHECK ( A IN ( 1 , 2 ) )")}));
    // The three unequal cases differ in the case of a literal, in quotes around a column name and
    // in a clause after the closing bracket.
    const struct {
        const char* sql;
        bool same;
    } cases[] = {
        {"create table T(\n  a int default 'x,y', -- a note, with a comma\n  b numeric( 10,4 ),"
         " /* (a rule) */ check(a in (1, 2)))",
         true},
        {"CREATE TABLE t (a INT DEFAULT 'X,Y', b NUMERIC(10,4), CHECK (a IN (1,2)))", false},
        {"CREATE TABLE t (\"a\" INT DEFAULT 'x,y', b NUMERIC(10,4), CHECK (a IN (1,2)))", false},
        {"CREATE TABLE t (a INT DEFAULT 'x,y', b NUMERIC(10,4), CHECK (a IN (1,2))) WITHOUT ROWID", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const SchemaStatement other(QString::fromUtf8(c.sql));
        EXPECT_EQ(other.Text() == plain.Text(), c.same) << other.Text().toStdString();
    }
    // The open quote, and below it the open comment, swallow the closing bracket, so the statement
    // never ends.
    EXPECT_FALSE(SchemaStatement(QStringLiteral("CREATE TABLE t (a INT DEFAULT 'x)")).IsWhole());
    EXPECT_FALSE(SchemaStatement(QStringLiteral("CREATE TABLE t (a INT /* )")).IsWhole());
}

class SchemaShapeTest : public SchemaFixture {
protected:
    // Compares the test's database with one newly made in a subfolder and returns what the first
    // has beyond the second; a count of 0 means nothing more. It can be called again within a
    // test, since mkpath() accepts a folder that exists.
    SchemaShape::Extra Beyond()
    {
        const QString scratch = folder.file(QStringLiteral("fresh/"));
        QDir().mkpath(scratch);
        return SchemaShape::Of(db.handle()).BeyondOf(SchemaShape::Fresh(scratch));
    }
};

TEST_F(SchemaShapeTest, ANewShopsOwnDeclarationsInAnotherOrderAndSpellingAreNothingMore)
{
    EXPECT_EQ(Beyond().count, 0);
    // The declarations of Stocks reversed, in lower case, laid out anew;
    // a table of the file's own beside it.
    const SchemaStatement stocks(SchemaTables::get(u"Stocks").create);
    QStringList parts = stocks.Parts();
    std::reverse(parts.begin(), parts.end());
    // Dropping the table drops its indexes too, and they are not made again here. The count still
    // stays 0, because something lacking is not something beyond.
    db.execDML(QStringLiteral("drop table Stocks"));
    db.execDML(QStringLiteral("create table stocks (\n  %1\n) -- rebuilt").arg(parts.join(QStringLiteral(",\n  ")).toLower()));
    db.execDML(QStringLiteral("create table Notes (Text varchar(10) check (length(Text) < 10))"));
    const SchemaShape::Extra none = Beyond();
    EXPECT_EQ(none.count, 0) << none.type.toStdString() << " " << none.name.toStdString() << " "
                             << none.detail.toStdString();

    // A collation added to one of them, a trigger and a view: each named,
    // the trigger first.
    db.execDML(QStringLiteral("alter table stocks rename column UserName to OldName"));
    // The rename before this line frees the name, as SQLite refuses a second column called
    // UserName. The column left as OldName does not add to the count.
    db.execDML(QStringLiteral("alter table stocks add column UserName VARCHAR(30) DEFAULT '' COLLATE NOCASE"));
    db.execDML(QStringLiteral("create view Sold as select * from SaleBills"));
    db.execDML(QStringLiteral("create trigger Touch after insert on Notes begin delete from Notes; end"));
    // The count of 3 is the collation, the view and the trigger; type and name describe only the
    // first of them.
    const SchemaShape::Extra extra = Beyond();
    EXPECT_EQ(extra.type, QStringLiteral("trigger"));
    EXPECT_EQ(extra.name, QStringLiteral("Touch"));
    EXPECT_EQ(extra.count, 3);
}

}  // namespace
