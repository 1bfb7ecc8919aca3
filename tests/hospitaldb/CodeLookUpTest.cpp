// The revenue-code look-up and the code search component's procedures: exact codes, prefixes of
// codes and names, counts, exact rates by department, and typed wildcards matching themselves.
#include "HospitalDbTest.h"

#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The fixture gives every test the same six departments. Two codes hold SQL pattern characters, %X
// and A_B, and AXB is there because it is what A_B would also match if the underscore worked as a
// wildcard. A department added here changes the full picker list and possibly the prefix cases
// below.
class CodeLookUpTest : public HospitalDbTest
{
protected:
    void SetUp() override
    {
        HospitalDbTest::SetUp();
        db().addRevenueCode({.revenueId = u"CY"_s, .revenue = u"PERITONEAL DIALYSIS UNIT"_s});
        db().addRevenueCode({.revenueId = u"CS"_s,
                             .revenue = u"CENTRAL SUPPLY"_s,
                             .searchInventory = true,
                             .locationId = u"21"_s,
                             .invCode = u"CS"_s});
        db().addRevenueCode({.revenueId = u"LB"_s, .revenue = u"LABORATORY"_s});
        db().addRevenueCode({.revenueId = u"%X"_s, .revenue = u"PERCENT DEPARTMENT"_s});
        db().addRevenueCode({.revenueId = u"A_B"_s, .revenue = u"UNDERSCORE DEPARTMENT"_s});
        db().addRevenueCode({.revenueId = u"AXB"_s, .revenue = u"LOOKALIKE DEPARTMENT"_s});
    }

    // Takes the values in row order, so the comparisons below check sorting as well as content.
    // With no rows the field name is never looked up and the result is an empty list.
    QStringList column(const ado::Recordset &rs, const QString &field)
    {
        QStringList values;
        for (const QList<ado::Variant> &row : rs.rows())
            values << row.at(rs.fieldNames().indexOf(field)).toText();
        return values;
    }

    // Mode goes over as text: 1 finds rows by code or prefix, 0 gives the picker list and 2 gives
    // only the count.
    ado::Recordset revenue(const QString &mode, const QString &code)
    {
        return connection().ExecuteProcedure(ado::ProcedureCall(u"CLINICAL_AREA..sp_VEKU_SearchRevenue"_s)
                                                 .set(u"Mode"_s, mode)
                                                 .set(u"Code"_s, code));
    }
};

TEST_P(CodeLookUpTest, RevenueModesFindTheCodeItsPrefixesAndTheirCount)
{
    struct Case
    {
        const char *name;
        QString mode;
        QString code;
        QStringList codes; // mode 1: RevenueID; mode 0: Code
    };
    // Both modes match the start of the code or of the name: C finds CY by its code, since
    // PERITONEAL does not start with C, and LAB finds LB by its name. As wildcards, % would return
    // all six departments and A_ would also return AXB. The full picker list is sorted by name,
    // CENTRAL SUPPLY, LABORATORY, LOOKALIKE and so on, which is why AXB stands before %X and CY.
    const Case cases[] = {
        {"exact code", u"1"_s, u"CY"_s, {u"CY"_s}},
        {"exact code in lower case", u"1"_s, u"cs"_s, {u"CS"_s}},
        {"prefix of two codes", u"1"_s, u"C"_s, {u"CS"_s, u"CY"_s}},
        {"prefix of a name", u"1"_s, u"LAB"_s, {u"LB"_s}},
        {"nothing", u"1"_s, u"ZZ"_s, {}},
        {"percent matches itself", u"1"_s, u"%"_s, {u"%X"_s}},
        {"underscore matches itself", u"1"_s, u"A_"_s, {u"A_B"_s}},
        {"picker list by name", u"0"_s, u"C"_s, {u"CS"_s, u"CY"_s}},
        {"picker list of everything",
         u"0"_s,
         u""_s,
         {u"CS"_s, u"LB"_s, u"AXB"_s, u"%X"_s, u"CY"_s, u"A_B"_s}},
        {"picker list, percent", u"0"_s, u"%"_s, {u"%X"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ado::Recordset rs = revenue(c.mode, c.code);
        if (c.mode == u"1"_s) {
            EXPECT_EQ(column(rs, u"RevenueID"_s), c.codes);
            // The count is asked for with the same text as the rows, so the two modes have to
            // agree on what matches, down to a count of 0 for ZZ.
            const ado::Recordset count = revenue(u"2"_s, c.code);
            EXPECT_EQ(count.Fields(u"recCount"_s).Value().toInt(), c.codes.size());
        } else {
            // Names and their order are both fixed here: Description comes before Code.
            EXPECT_EQ(rs.fieldNames(), (QStringList{u"Description"_s, u"Code"_s}));
            EXPECT_EQ(column(rs, u"Code"_s), c.codes);
        }
    }
}

TEST_P(CodeLookUpTest, RevenueRowCarriesTheDepartmentAndNullsAsNull)
{
    const ado::Recordset cs = revenue(u"1"_s, u"CS"_s);
    // An assertion rather than an expectation, so that the test stops before it reads fields from
    // an empty recordset.
    ASSERT_EQ(cs.RecordCount(), 1);
    EXPECT_EQ(cs.Fields(u"Revenue"_s).Value().toText(), u"CENTRAL SUPPLY"_s);
    EXPECT_EQ(cs.Fields(u"WithItems"_s).Value().toText(), u"Y"_s);
    EXPECT_TRUE(cs.Fields(u"SearchInventory"_s).Value().toBool());
    EXPECT_EQ(cs.Fields(u"LocationID"_s).Value().toText(), u"21"_s);
    EXPECT_EQ(cs.Fields(u"InvCode"_s).Value().toText(), u"CS"_s);
    const ado::Recordset cy = revenue(u"1"_s, u"CY"_s);
    // CY was added without a location, and that has to arrive as a null, not as empty text.
    EXPECT_TRUE(cy.Fields(u"LocationID"_s).Value().isNull());
    EXPECT_FALSE(cy.Fields(u"SearchInventory"_s).Value().toBool());
}

TEST_P(CodeLookUpTest, UnknownModeIsRefused)
{
    EXPECT_THROW(revenue(u"3"_s, u"CY"_s), base::Error);
}

TEST_P(CodeLookUpTest, ExamRatesAreExactAndTheDepartmentsOwn)
{
    // Rates are given in hundredths: 120000 reads back as 1200.00, 18050 as 180.50 and 1 as 0.01.
    // PET01 exists in both departments at different rates, so a look-up that ignored the
    // department would show the wrong one.
    db().addExam({u"CY"_s, u"PET01"_s, u"PERITONEAL EQUILIBRATION TEST"_s, 120000});
    db().addExam({u"LB"_s, u"PET01"_s, u"PERITONEAL EQUILIBRATION TEST"_s, 95000});
    db().addExam({u"LB"_s, u"LB002"_s, u"SERUM CREATININE"_s, 18050});
    db().addExam({u"LB"_s, u"LB003"_s, u"TRACE"_s, 1});
    struct Case
    {
        const char *name;
        QString department;
        QString mode;
        QString text;
        QStringList codes;
        QStringList rates;
    };
    // The rates are compared as text, which also checks the two decimals. The department's list is
    // in name order, PERITONEAL, SERUM, TRACE; by code, PET01 would come last. The text % finds
    // nothing because no code or name here begins with it.
    const Case cases[] = {
        {"exact code of the unit", u"CY"_s, u"1"_s, u"PET01"_s, {u"PET01"_s}, {u"1200.00"_s}},
        {"the same code in the laboratory", u"LB"_s, u"1"_s, u"pet01"_s, {u"PET01"_s}, {u"950.00"_s}},
        {"code of another department", u"CY"_s, u"1"_s, u"LB002"_s, {}, {}},
        {"list by name", u"LB"_s, u"0"_s, u"SER"_s, {u"LB002"_s}, {u"180.50"_s}},
        {"list of the department",
         u"LB"_s,
         u"0"_s,
         u""_s,
         {u"PET01"_s, u"LB002"_s, u"LB003"_s},
         {u"950.00"_s, u"180.50"_s, u"0.01"_s}},
        {"wildcard text", u"LB"_s, u"0"_s, u"%"_s, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ado::Recordset rs =
            connection().ExecuteProcedure(ado::ProcedureCall(u"CLINICAL_AREA..sp_SearchOtherRevenue"_s)
                                              .set(u"RevenueID"_s, c.department)
                                              .set(u"Mode"_s, c.mode)
                                              .set(u"SearchText"_s, c.text));
        EXPECT_EQ(column(rs, u"ItemCode"_s), c.codes);
        EXPECT_EQ(column(rs, u"RateA"_s), c.rates);
    }
}

TEST_P(CodeLookUpTest, DoctorsAndDosagesByCodeOrNameWithALimit)
{
    db().addDoctor({u"0"_s, u"OTHER PHYSICIAN"_s, u""_s});
    db().addDoctor({u"D1001"_s, u"SANTOS"_s, u"MARIA"_s, u"L."_s});
    db().addDoctor({u"D1004"_s, u"SANTOS"_s, u"PEDRO"_s});
    db().addDoctor({u"D1002"_s, u"REYES"_s, u"JOSE"_s});
    db().addDosage({u"BID"_s, u"TWICE A DAY"_s, 2});
    db().addDosage({u"OD"_s, u"ONCE A DAY"_s, 1});
    auto doctors = [&](const QString &mode, const QString &text, int maxRows) {
        ado::ProcedureCall call(u"CLINICAL_AREA..sp_SearchDoctor"_s);
        call.set(u"Mode"_s, mode).set(u"SearchText"_s, text);
        // With 0 the parameter is left out altogether, so those calls run on the procedure's own
        // default limit.
        if (maxRows > 0)
            call.set(u"MaxRows"_s, maxRows);
        return column(connection().ExecuteProcedure(call), u"DoctorID"_s);
    };
    EXPECT_EQ(doctors(u"1"_s, u"0"_s, 0), QStringList{u"0"_s});
    // Mode 1 wants the whole code: D100 begins three codes but equals none of them.
    EXPECT_EQ(doctors(u"1"_s, u"D100"_s, 0), QStringList{});
    EXPECT_EQ(doctors(u"0"_s, u"santos"_s, 0), (QStringList{u"D1001"_s, u"D1004"_s}));
    EXPECT_EQ(doctors(u"0"_s, u"JOSE"_s, 0), QStringList{u"D1002"_s});
    // The limit applies after sorting by name: REYES comes first, then SANTOS, MARIA, and SANTOS,
    // PEDRO is cut off. In code order D1001 would have led.
    EXPECT_EQ(doctors(u"0"_s, u"D100"_s, 2), (QStringList{u"D1002"_s, u"D1001"_s}));

    const ado::Recordset dosage =
        connection().ExecuteProcedure(ado::ProcedureCall(u"CLINICAL_AREA..sp_SearchDosage"_s)
                                          .set(u"Mode"_s, u"1"_s)
                                          .set(u"SearchText"_s, u"bid"_s));
    ASSERT_EQ(dosage.RecordCount(), 1);
    EXPECT_EQ(dosage.Fields(u"Dosage"_s).Value().toText(), u"TWICE A DAY"_s);
    EXPECT_EQ(dosage.Fields(u"Frequency"_s).Value().toInt(), 2);
}

// GoogleTest runs a TEST_P suite only once it is instantiated with parameters, so without this
// line none of the tests above would run.
VEKU_ON_BOTH_ENGINES(CodeLookUpTest);

} // namespace
