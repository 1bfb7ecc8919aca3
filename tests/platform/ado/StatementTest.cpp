// Prepared statements kept per text, and values bound by the engine's protocol: what the
// statement cache and the binding can get wrong.
#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using ado::Variant;

namespace {

// More distinct texts than a connection keeps statements for.
constexpr int ManyTexts = 450;

// Gives each test a table holding exactly the numbers 1, 2 and 3, so a count of 3 is the known
// answer the tests build on. The tests are parameterised, and each runs again for every engine in
// the list at the end.
class StatementTest : public testsupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        connection().Execute(u"CREATE TABLE CLINICAL_AREA.tbNumber (n integer PRIMARY KEY)"_s);
        for (int n = 1; n <= 3; ++n)
            connection().Execute(u"INSERT INTO CLINICAL_AREA..tbNumber (n) VALUES (?)"_s, {n});
    }

    // A text of its own for each number, so that each takes a statement of its own.
    qint64 distinct(int number)
    {
        // The number becomes part of the SQL text through arg(), while 0 stays a bound value. All
        // three rows satisfy n > 0, so the answer is 3 + number: distinct(7) returns 10. A result
        // from any other text would therefore show as a wrong sum.
        return connection()
            .Execute(u"SELECT count(*) + %1 FROM CLINICAL_AREA..tbNumber WHERE n > ?"_s.arg(number), {0})
            .Fields(0)
            .Value()
            .toInt();
    }
};

TEST_P(StatementTest, ATextRunAgainAfterItsStatementWasDroppedStillWorks)
{
    const QString sql = u"SELECT n FROM CLINICAL_AREA..tbNumber WHERE n = ?"_s;
    EXPECT_EQ(connection().Execute(sql, {2}).Fields(0).Value().toInt(), 2);
    for (int i = 0; i < ManyTexts; ++i)
        ASSERT_EQ(distinct(i), 3 + i);
    // Binds 3 where the first run bound 2, so a value left over from that run would be noticed.
    EXPECT_EQ(connection().Execute(sql, {3}).Fields(0).Value().toInt(), 3);
    // The first of the many, dropped long since, runs again too.
    EXPECT_EQ(distinct(0), 3);
}

// Reads one recordset row by row while the same text, and 450 others, run in between. The outer
// reading must neither restart nor end early because of them.
TEST_P(StatementTest, AStatementInUseSurvivesWhatItsCallerRunsMeanwhile)
{
    const QString all = u"SELECT n FROM CLINICAL_AREA..tbNumber ORDER BY n"_s;
    // The handler captures this, so it may only be called while this test object lives. Its
    // distinct() calls go through connection(), the connection the procedure is started on below.
    ado::Catalogue::instance().addProcedure(
        u"CLINICAL_AREA"_s, u"sp_Test_EachNumber"_s, ado::Catalogue::Writes::No, {},
        [this, all](ado::Connection &on, const QList<Variant> &) {
            QList<QList<Variant>> rows;
            // Each of the three passes runs 451 statements before MoveNext(), so the outer
            // recordset has to keep its place across 1353 of them.
            for (ado::Recordset rs = on.Execute(all); !rs.Eof(); rs.MoveNext()) {
                // The same text again, and enough others to push it out of the cache.
                const qint64 count = on.Execute(all).RecordCount();
                for (int i = 0; i < ManyTexts; ++i)
                    distinct(i);
                rows.append({rs.Fields(0).Value(), count});
            }
            // The columns follow the order in which each row was filled: the number first, then
            // the inner count. The expected rows are (1, 3), (2, 3) and (3, 3).
            return ado::Recordset({u"n"_s, u"count"_s}, rows);
        });
    ado::Recordset rs = connection().ExecuteProcedure(u"CLINICAL_AREA..sp_Test_EachNumber"_s);
    // Stops the test here on a wrong count, because the loop below reads three rows without asking
    // for Eof().
    ASSERT_EQ(rs.RecordCount(), 3);
    for (int n = 1; n <= 3; ++n, rs.MoveNext()) {
        EXPECT_EQ(rs.Fields(0).Value().toInt(), n);
        EXPECT_EQ(rs.Fields(1).Value().toInt(), 3);
    }
    EXPECT_EQ(connection().Execute(all).RecordCount(), 3);
}

TEST_P(StatementTest, EveryKindOfValueComesBackExactly)
{
    connection().Execute(u"CREATE TABLE CLINICAL_AREA.tbValue (id integer PRIMARY KEY, t text, "
                         "i bigint, d double precision, b boolean)"_s);
    // One row of tbValue: text, whole, real and flag go to the columns t, i, d and b in that
    // order.
    struct Case
    {
        const char *name;
        Variant text;
        Variant whole;
        Variant real;
        Variant flag;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through one would bring
    // back 9007199254740992. The two qint64 limits and the extreme doubles likewise show up any
    // narrowing on the way.
    const Case cases[] = {
        {"non-ASCII text", u"Ñiño ção 日本 😀 ß"_s, qint64(0), 0.0, true},
        {"empty text", u""_s, qint64(1), -2.5, false},
        {"Null everywhere", Variant(), Variant(), Variant(), Variant()},
        {"null QString as Null", QString(), std::numeric_limits<qint64>::max(), 0.1, true},
        {"64-bit extremes", u"x"_s, std::numeric_limits<qint64>::min(), 1e-300, false},
        {"past double's whole numbers", u"y"_s, qint64(9007199254740993), 1.7976931348623157e308, true},
    };
    // Raised before use, so the ids run from 1 to 6 in the order of the cases. Reading back by id
    // therefore pairs row and case, and the lookups at the end can expect 1 and 6.
    int id = 0;
    for (const Case &c : cases)
        connection().Execute(u"INSERT INTO CLINICAL_AREA..tbValue (id, t, i, d, b) VALUES (?, ?, ?, ?, ?)"_s,
                             {++id, c.text, c.whole, c.real, c.flag});
    ado::Recordset rs = connection().Execute(u"SELECT t, i, d, b FROM CLINICAL_AREA..tbValue ORDER BY id"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(rs.Eof());
        // A Variant made from a null QString is not itself null, yet the column holds Null after
        // binding it. Both forms must count as Null here, while u""_s must come back as text that
        // is empty but present.
        const bool nullText = c.text.isNull() || c.text.toVariant().toString().isNull();
        EXPECT_EQ(rs.Fields(0).Value().isNull(), nullText);
        // QString compares null and empty as equal, so this line alone could not tell the two
        // apart; the isNull() check before it does.
        EXPECT_EQ(rs.Fields(0).Value().toText(), c.text.toText());
        EXPECT_EQ(rs.Fields(1).Value().isNull(), c.whole.isNull());
        EXPECT_EQ(rs.Fields(1).Value().toInt(), c.whole.toInt());
        EXPECT_EQ(rs.Fields(2).Value().isNull(), c.real.isNull());
        // Compared with EXPECT_EQ and not within a tolerance, since 0.1 and 1e-300 must return as
        // the very same double.
        EXPECT_EQ(rs.Fields(2).Value().toDouble(), c.real.toDouble());
        EXPECT_EQ(rs.Fields(3).Value().isNull(), c.flag.isNull());
        EXPECT_EQ(rs.Fields(3).Value().toBool(), c.flag.toBool());
        rs.MoveNext();
    }
    // Found again by the same values: bound, not turned into text on the way.
    EXPECT_EQ(connection()
                  .Execute(u"SELECT id FROM CLINICAL_AREA..tbValue WHERE t = ? AND i = ?"_s,
                           {u"Ñiño ção 日本 😀 ß"_s, qint64(0)})
                  .Fields(0)
                  .Value()
                  .toInt(),
              1);
    EXPECT_EQ(connection()
                  .Execute(u"SELECT id FROM CLINICAL_AREA..tbValue WHERE i = ?"_s, {qint64(9007199254740993)})
                  .Fields(0)
                  .Value()
                  .toInt(),
              6);
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
