/*
 * Checks how a recordset moves, finds its fields and reports misuse, against a three-row patient
 * table on each database engine. Most tests open a query into a recordset and walk it with the
 * cursor, comparing error numbers where a read or move is not allowed. One test builds a recordset
 * from rows in memory without a database, and the last compares a batch reader with a whole fetch
 * of the same query.
 */
#include "platform/ado/Recordset.h"
#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using ado::Recordset;
using ado::Variant;

namespace {

// Turns an expected failure into a number that can be compared: 0 means the action threw nothing.
// Exceptions of other types pass through and fail the test.
int errorNumber(const std::function<void()> &action)
{
    try {
        action();
    } catch (const base::Error &error) {
        return error.number();
    }
    return 0;
}

class RecordsetTest : public testsupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The numbers are text, so "001" keeps its zeros, and equal lengths make text order match
        // numeric order.
        connection().Execute(u"CREATE TABLE CLINICAL_AREA.tbPatient (HospNum text, LastName text)"_s);
        for (const auto &[number, name] :
             {std::pair{u"001"_s, u"Cruz"_s}, {u"002"_s, u"Reyes"_s}, {u"003"_s, u"Santos"_s}})
            connection().Execute(u"INSERT INTO CLINICAL_AREA.tbPatient (HospNum, LastName) VALUES (?, ?)"_s,
                                 {number, name});
    }
};

TEST_P(RecordsetTest, EmptyResultIsAtBothEnds)
{
    Recordset rs;
    rs.Open(u"SELECT HospNum, LastName FROM CLINICAL_AREA..tbPatient WHERE HospNum = ?"_s, connection(),
            {u"999"_s});
    EXPECT_EQ(rs.State(), Recordset::adStateOpen);
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(rs.FieldCount(), 2);
    // The column exists in the result, so the error is about the missing row and not about the
    // name.
    EXPECT_EQ(errorNumber([&] { rs.Fields(u"HospNum"_s); }), base::Error::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs.MoveNext(); }), base::Error::NoCurrentRecord);
    // On an empty result MoveFirst raises nothing, unlike MoveNext just above.
    rs.MoveFirst();
    EXPECT_TRUE(rs.Eof());
}

TEST_P(RecordsetTest, Navigation)
{
    Recordset rs;
    rs.Open(u"SELECT HospNum, LastName FROM CLINICAL_AREA..tbPatient ORDER BY HospNum"_s, connection());
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    QStringList names;
    QList<int> positions;
    while (!rs.Eof()) {
        positions << rs.AbsolutePosition();
        names << rs.Fields(u"LastName"_s).Value().toText();
        rs.MoveNext();
    }
    EXPECT_EQ(positions, (QList<int>{1, 2, 3}));
    EXPECT_EQ(names, (QStringList{u"Cruz"_s, u"Reyes"_s, u"Santos"_s}));
    // Past the last row the position is -1, the same as for an empty result.
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(errorNumber([&] { rs.Fields(0); }), base::Error::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs.MoveNext(); }), base::Error::NoCurrentRecord);
    // Running off the end is not final: the rows are kept, and MoveFirst returns to position 1.
    rs.MoveFirst();
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(rs.Fields(u"hospnum"_s).Value().toText(), u"001"_s);
    EXPECT_EQ(rs.rows().size(), 3);
}

TEST_P(RecordsetTest, FieldsByNameCaseBlindAndByIndex)
{
    Recordset rs;
    rs.Open(u"SELECT HospNum, LastName AS PatientName FROM CLINICAL_AREA..tbPatient ORDER BY HospNum"_s,
            connection());
    ASSERT_EQ(rs.FieldCount(), 2);
    // Compared in lower case because PostgreSQL folds an unquoted alias to lower case, while
    // SQLite keeps it as written.
    EXPECT_EQ(rs.fieldNames().at(1).toLower(), u"patientname"_s);
    EXPECT_EQ(rs.Fields(u"PATIENTNAME"_s).Value().toText(), u"Cruz"_s);
    EXPECT_EQ(rs.Fields(u"patientname"_s).Name().toLower(), u"patientname"_s);
    EXPECT_EQ(rs.Fields(1).Value().toText(), u"Cruz"_s);
    EXPECT_EQ(rs.Fields(0).Value().toText(), u"001"_s);
    try {
        rs.Fields(u"Surname"_s);
        ADD_FAILURE() << "found a missing field";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), base::Error::ItemNotFound);
        EXPECT_TRUE(error.description().contains(u"Surname"_s));
    }
    // Two fields make 0 and 1 the valid indexes, so 2 and -1 are the nearest ones outside on
    // either side.
    EXPECT_EQ(errorNumber([&] { rs.Fields(2); }), base::Error::ItemNotFound);
    EXPECT_EQ(errorNumber([&] { rs.Fields(-1); }), base::Error::ItemNotFound);
}

TEST_P(RecordsetTest, ClosedRecordsetRefusesReads)
{
    Recordset rs;
    EXPECT_EQ(rs.State(), Recordset::adStateClosed);
    // A closed recordset has no end to report, so even Eof is an error and not simply true.
    EXPECT_EQ(errorNumber([&] { rs.Eof(); }), base::Error::ObjectClosed);
    rs.Open(u"SELECT HospNum FROM CLINICAL_AREA..tbPatient"_s, connection());
    rs.Close();
    EXPECT_EQ(rs.State(), Recordset::adStateClosed);
    EXPECT_EQ(errorNumber([&] { rs.RecordCount(); }), base::Error::ObjectClosed);
    EXPECT_EQ(errorNumber([&] { rs.Fields(0); }), base::Error::ObjectClosed);
    // Closing a recordset that is already closed raises nothing.
    rs.Close();
    // Opened again it reads afresh.
    rs.Open(u"SELECT count(*) AS n FROM CLINICAL_AREA..tbPatient"_s, connection());
    EXPECT_EQ(rs.Fields(u"N"_s).Value().toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordsetTest, testsupport::allEngines(), testsupport::engineName);

// A plain TEST, since rows given to the constructor need no engine. The recordset starts open on
// its first row.
TEST(RecordsetInHand, RowsBuiltByAProcedure)
{
    Recordset rs({u"Code"_s, u"Amount"_s}, {{u"A1"_s, 10.5}, {u"B2"_s, Variant()}});
    EXPECT_EQ(rs.State(), Recordset::adStateOpen);
    EXPECT_EQ(rs.Fields(u"amount"_s).Value().toDouble(), 10.5);
    rs.MoveNext();
    EXPECT_TRUE(rs.Fields(u"AMOUNT"_s).Value().isNull());
    EXPECT_EQ(rs.AbsolutePosition(), 2);
}

TEST_P(RecordsetTest, AReaderHandsOverEveryRowInBatchesAsExecuteGivesThem)
{
    const QString sql = u"SELECT HospNum, LastName FROM CLINICAL_AREA..tbPatient WHERE HospNum > ? "
                        u"ORDER BY HospNum"_s;
    // Every stored number sorts after "000", so the query returns all three rows.
    const Recordset whole = connection().Execute(sql, {u"000"_s});
    const std::unique_ptr<ado::RowReader> reader = connection().OpenReader(sql, {u"000"_s});
    EXPECT_EQ(reader->fieldNames(), whole.fieldNames());
    QList<QList<Variant>> rows;
    QList<qsizetype> sizes;
    for (bool more = true; more;) {
        // read adds to rows without clearing it, so the sizes noted are running totals: 2 after
        // the first batch, 3 after the second. The call that reaches the end returns false but
        // still delivers its rows, so they must be counted before the loop stops.
        more = reader->read(2, rows);
        sizes.append(rows.size());
    }
    EXPECT_EQ(rows, whole.rows());
    EXPECT_EQ(sizes, (QList<qsizetype>{2, 3}));
}

} // namespace
