/*
 * Calls stored procedures and functions by name through a connection, once per database engine,
 * and checks how names, arguments and transactions are handled. The set-up puts small test
 * procedures into the process-wide catalogue and creates a one-column table; a test then calls
 * them by text name or through a ProcedureCall and reads the recordset that comes back. Procedures
 * that write leave rows in that table, which the tests read over a second connection, so only
 * committed work counts. Refused calls are judged both by their error and by the table staying
 * empty.
 */
#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using ado::Catalogue;
using ado::Variant;

namespace {

// Shared by the registration of sp_Test_Named and by its body, so both ends agree on names and
// order. Three names are required and two optional, which is where the "3 to 5" expected further
// down comes from.
const ado::ProcedureParameters &namedParameters()
{
    static const ado::ProcedureParameters parameters({u"Line"_s, u"Code"_s, u"Amount"_s},
                                                     {u"Remark"_s, u"Note"_s});
    return parameters;
}

// Procedures of the test, in the same catalogue the program's own go to.
void registerTestProcedures()
{
    // A static initialised by a lambda runs once per process, although every test's set-up calls
    // this function. The catalogue is a single instance, so the procedures stay registered for the
    // tests that follow.
    static const bool done = [] {
        Catalogue &catalogue = Catalogue::instance();
        catalogue.addProcedure(u"CLINICAL_AREA"_s, u"sp_Test_Echo"_s, Catalogue::Writes::No,
                               ado::ProcedureParameters({}, {u"First"_s, u"Second"_s, u"Third"_s}),
                               [](ado::Connection &, const QList<Variant> &arguments) {
                                   // One row per argument, so the row count shows how many arrived
                                   // and a Null still takes up a row.
                                   QList<QList<Variant>> rows;
                                   for (const Variant &argument : arguments)
                                       rows.append({argument});
                                   return ado::Recordset({u"Value"_s}, rows);
                               });
        // The same procedure name goes into two databases, and each body answers with its own
        // database's name. That answer tells a test which of the two was picked.
        catalogue.addProcedure(u"PATIENT_DATA"_s, u"sp_Test_Where"_s, Catalogue::Writes::No, {},
                               [](ado::Connection &, const QList<Variant> &) {
                                   return ado::Recordset({u"Db"_s}, {{u"PATIENT_DATA"_s}});
                               });
        catalogue.addProcedure(u"CLINICAL_AREA"_s, u"sp_Test_Where"_s, Catalogue::Writes::No, {},
                               [](ado::Connection &, const QList<Variant> &) {
                                   return ado::Recordset({u"Db"_s}, {{u"CLINICAL_AREA"_s}});
                               });
        // Writes its rows one by one; a number already there fails half-way.
        catalogue.addProcedure(u"BILLING"_s, u"sp_Test_SaveLines"_s, Catalogue::Writes::Yes,
                               ado::ProcedureParameters({u"Line1"_s}, {u"Line2"_s, u"Line3"_s}),
                               [](ado::Connection &connection, const QList<Variant> &arguments) {
                                   // Each value is a separate INSERT. With 1 already stored, the
                                   // values 3, 4, 1 write two rows before the primary key refuses
                                   // the third.
                                   for (const Variant &line : arguments)
                                       connection.Execute(
                                           u"INSERT INTO BILLING..tbLine (LineNo) VALUES (?)"_s, {line});
                                   return ado::Recordset();
                               });
        // Reads its values by name and writes them as one line of text, with what it was sent.
        catalogue.addProcedure(
            u"BILLING"_s, u"sp_Test_Named"_s, Catalogue::Writes::Yes, namedParameters(),
            [](ado::Connection &connection, const QList<Variant> &values) {
                // Pairs the plain list of values with the parameter names, so the body can ask for
                // "line" although the parameter is declared as "Line".
                const ado::ProcedureArguments a(u"sp_Test_Named"_s, namedParameters(), values);
                // The row is the trace that the body ran: tests of refused calls expect the table
                // to stay empty.
                connection.Execute(u"INSERT INTO BILLING..tbLine (LineNo) VALUES (?)"_s,
                                   {a.value(u"line"_s)});
                const QString note = a.isGiven(u"Note"_s) ? a.text(u"Note"_s) : u"(none)"_s;
                // Joins the list exactly as received. A skipped optional before a given one shows
                // as "null", while those left out at the end do not appear at all.
                QStringList sent;
                for (const Variant &value : values)
                    sent << (value.isNull() ? u"null"_s : value.toText());
                return ado::Recordset({u"Sent"_s, u"Note"_s}, {{sent.join(u'|'), note}});
            });
        catalogue.addFunction(u"CLINICAL_AREA"_s, u"fn_Test_Next"_s,
                              [](ado::Connection &, const QList<Variant> &arguments) {
                                  // QList::value gives a default Variant for a missing index,
                                  // where at(0) would assert on an empty list.
                                  return Variant(arguments.value(0).toInt() + 1);
                              });
        return true;
    }();
    (void)done;
}

class ProcedureTest : public testsupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        registerTestProcedures();
        // The primary key is what makes a repeated line number fail, and the transaction tests
        // depend on that failure.
        connection().Execute(u"CREATE TABLE BILLING.tbLine (LineNo integer PRIMARY KEY)"_s);
    }

    // Reads over a second connection, so rows still inside the test connection's open transaction
    // are not in the result.
    QList<int> lines()
    {
        auto other = database().connect();
        ado::Recordset rs = other->Execute(u"SELECT LineNo FROM BILLING..tbLine ORDER BY LineNo"_s);
        QList<int> numbers;
        for (; !rs.Eof(); rs.MoveNext())
            numbers << static_cast<int>(rs.Fields(0).Value().toInt());
        return numbers;
    }

    QString where(const QString &name)
    {
        return connection().ExecuteProcedure(name).Fields(u"db"_s).Value().toText();
    }
};

TEST_P(ProcedureTest, NamesResolveCaseBlind)
{
    // A name without a database is looked up in the default one. The bare sp_Test_Where gives
    // PATIENT_DATA here and CLINICAL_AREA once the default changes below.
    connection().setDefaultDatabase(u"PATIENT_DATA"_s);
    EXPECT_EQ(where(u"sp_Test_Where"_s), u"PATIENT_DATA"_s);
    EXPECT_EQ(where(u"CLINICAL_AREA..sp_Test_Where"_s), u"CLINICAL_AREA"_s);
    EXPECT_EQ(where(u"clinical_area..SP_TEST_WHERE"_s), u"CLINICAL_AREA"_s);
    EXPECT_EQ(where(u"Clinical_Area.dbo.sp_test_where"_s), u"CLINICAL_AREA"_s);
    EXPECT_EQ(where(u"  Patient_Data..sp_Test_Where "_s), u"PATIENT_DATA"_s);
    connection().setDefaultDatabase(u"CLINICAL_AREA"_s);
    EXPECT_EQ(where(u"SP_TEST_WHERE"_s), u"CLINICAL_AREA"_s);
}

TEST_P(ProcedureTest, ArgumentsArePositional)
{
    ado::Recordset rs;
    rs.OpenProcedure(u"CLINICAL_AREA..sp_Test_Echo"_s, connection(), {u"first"_s, Variant(), 3});
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Fields(0).Value().toText(), u"first"_s);
    rs.MoveNext();
    EXPECT_TRUE(rs.Fields(0).Value().isNull());
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(u"VALUE"_s).Value().toInt(), 3);
}

TEST_P(ProcedureTest, UnknownProcedureIsNamed)
{
    // The last name exists in two other databases but not in STATION, so a qualified name must not
    // fall back to another database. The bare sp_Nope is looked up in the default set below.
    const QString names[] = {u"CLINICAL_AREA..sp_Nope"_s, u"sp_Nope"_s, u"STATION..sp_Test_Where"_s};
    connection().setDefaultDatabase(u"STATION"_s);
    for (const QString &name : names) {
        try {
            connection().ExecuteProcedure(name);
            ADD_FAILURE() << "ran " << name.toStdString();
        } catch (const base::Error &error) {
            EXPECT_EQ(error.number(), base::Error::ProcedureNotFound);
            // section with -1 takes the text after the last dot: "CLINICAL_AREA..sp_Nope" gives
            // "sp_Nope".
            EXPECT_TRUE(error.description().contains(name.section(u'.', -1)))
                << error.description().toStdString();
        }
    }
    EXPECT_THROW(connection().ExecuteFunction(u"CLINICAL_AREA..fn_Nope"_s), base::Error);
}

TEST_P(ProcedureTest, AWritingProcedureRunsInItsOwnTransaction)
{
    connection().ExecuteProcedure(u"BILLING..sp_Test_SaveLines"_s, {1, 2});
    EXPECT_EQ(lines(), (QList<int>{1, 2}));
    // The third line fails: the two before it go too.
    EXPECT_THROW(connection().ExecuteProcedure(u"BILLING..sp_Test_SaveLines"_s, {3, 4, 1}), base::Error);
    EXPECT_EQ(lines(), (QList<int>{1, 2}));
    EXPECT_EQ(connection().transactionDepth(), 0);
    // Its empty result is an open recordset.
    const ado::Recordset rs = connection().ExecuteProcedure(u"BILLING..sp_Test_SaveLines"_s, {5});
    EXPECT_EQ(rs.State(), ado::Recordset::adStateOpen);
    EXPECT_TRUE(rs.Eof());
}

TEST_P(ProcedureTest, AWritingProcedureJoinsTheCallersTransaction)
{
    connection().BeginTrans();
    connection().ExecuteProcedure(u"BILLING..sp_Test_SaveLines"_s, {1});
    EXPECT_EQ(lines(), QList<int>{});
    EXPECT_THROW(connection().ExecuteProcedure(u"BILLING..sp_Test_SaveLines"_s, {2, 1}), base::Error);
    // Its failure undid its own lines only; the caller goes on.
    connection().ExecuteProcedure(u"BILLING..sp_Test_SaveLines"_s, {3});
    connection().CommitTrans();
    EXPECT_EQ(lines(), (QList<int>{1, 3}));

    connection().BeginTrans();
    connection().ExecuteProcedure(u"BILLING..sp_Test_SaveLines"_s, {4});
    connection().RollbackTrans();
    EXPECT_EQ(lines(), (QList<int>{1, 3}));
}

// Serves two tests. Where calls are refused, sent holds the quoted parameter name expected in the
// error text, and note is unused.
struct NamedCase
{
    const char *name;
    QList<std::pair<QString, Variant>> values;
    QString sent; // the values as the procedure received them, in its parameters' order
    QString note;
};

TEST_P(ProcedureTest, NamedValuesArriveInTheProceduresOrder)
{
    const QList<NamedCase> cases{
        {"in order", {{u"Line"_s, 1}, {u"Code"_s, u"CY"_s}, {u"Amount"_s, 250}}, u"1|CY|250"_s, u"(none)"_s},
        {"any order, any case",
         {{u"AMOUNT"_s, 250}, {u"line"_s, 2}, {u"code"_s, u"CY"_s}},
         u"2|CY|250"_s,
         u"(none)"_s},
        {"last optional given, the one before it Null",
         {{u"Note"_s, u"late"_s}, {u"Code"_s, u"MD"_s}, {u"Line"_s, 3}, {u"Amount"_s, Variant()}},
         u"3|MD|null|null|late"_s,
         u"late"_s},
        {"first optional only",
         {{u"Line"_s, 4}, {u"Code"_s, u"PH"_s}, {u"Amount"_s, 1}, {u"Remark"_s, u"r"_s}},
         u"4|PH|1|r"_s,
         u"(none)"_s},
    };
    for (const NamedCase &c : cases) {
        ado::ProcedureCall call(u"BILLING..sp_Test_Named"_s);
        for (const auto &[name, value] : c.values)
            call.set(name, value);
        const ado::Recordset rs = connection().ExecuteProcedure(call);
        EXPECT_EQ(rs.Fields(u"Sent"_s).Value().toText(), c.sent) << c.name;
        EXPECT_EQ(rs.Fields(u"Note"_s).Value().toText(), c.note) << c.name;
    }
    // Every case uses its own line number, since the table keeps its rows from one case to the
    // next.
    EXPECT_EQ(lines(), (QList<int>{1, 2, 3, 4}));
}

TEST_P(ProcedureTest, NamedCallsThatDoNotFitAreRefusedNamingTheParameter)
{
    // Names are compared without regard to case, so "Code" and "code" count as the same parameter
    // given twice. The message carries the spelling of the second one.
    const QList<NamedCase> cases{
        {"a required one missing", {{u"Line"_s, 1}, {u"Amount"_s, 5}}, u"'Code'"_s, {}},
        {"an unknown one",
         {{u"Line"_s, 1}, {u"Code"_s, u"CY"_s}, {u"Amount"_s, 5}, {u"Price"_s, 5}},
         u"'Price'"_s,
         {}},
        {"one given twice",
         {{u"Line"_s, 1}, {u"Code"_s, u"CY"_s}, {u"Amount"_s, 5}, {u"code"_s, u"MD"_s}},
         u"'code'"_s,
         {}},
    };
    for (const NamedCase &c : cases) {
        ado::ProcedureCall call(u"BILLING..sp_Test_Named"_s);
        // Filling the call stays outside the try block: a misfit is expected to surface when the
        // call is executed, and an error thrown by set would fail the test.
        for (const auto &[name, value] : c.values)
            call.set(name, value);
        try {
            connection().ExecuteProcedure(call);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const base::Error &error) {
            EXPECT_EQ(error.number(), base::Error::BadArgument) << c.name;
            EXPECT_TRUE(error.description().contains(c.sent))
                << c.name << ": " << error.description().toStdString();
        }
    }
    EXPECT_EQ(lines(), QList<int>{});
}

TEST_P(ProcedureTest, PositionalValuesAreCountedAgainstTheParameters)
{
    // None, two and six values: below the three required ones, or above the five parameters in
    // total.
    const QList<QList<Variant>> wrong{{}, {1, u"CY"_s}, {1, u"CY"_s, 5, u"r"_s, u"n"_s, u"extra"_s}};
    for (const QList<Variant> &values : wrong) {
        try {
            connection().ExecuteProcedure(u"BILLING..sp_Test_Named"_s, values);
            ADD_FAILURE() << values.size() << " values accepted";
        } catch (const base::Error &error) {
            EXPECT_TRUE(error.description().contains(u"3 to 5"_s)) << error.description().toStdString();
        }
    }
    EXPECT_EQ(lines(), QList<int>{});
    // The three required values are enough; the optional ones may be left off the end.
    connection().ExecuteProcedure(u"BILLING..sp_Test_Named"_s, {7, u"CY"_s, 5});
    EXPECT_EQ(lines(), QList<int>{7});
}

TEST_P(ProcedureTest, Functions)
{
    connection().setDefaultDatabase(u"CLINICAL_AREA"_s);
    EXPECT_EQ(connection().ExecuteFunction(u"fn_test_next"_s, {41}).toInt(), 42);
    EXPECT_EQ(connection().ExecuteFunction(u"CLINICAL_AREA..FN_TEST_NEXT"_s, {1}).toInt(), 2);
}

// Without this the TEST_P bodies would not run; it repeats each of them for every engine in the
// list.
INSTANTIATE_TEST_SUITE_P(Engines, ProcedureTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
