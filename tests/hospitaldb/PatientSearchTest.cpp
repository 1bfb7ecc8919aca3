/*
 * Exercises the patient search procedure on both engines. One suite runs a table of searches
 * against a fixed set of registrations and compares the admission numbers in order; the other
 * looks at the returned columns, addresses, name matching and sorting, and adds its own patients
 * where it needs them. Each test builds its own database, so changes made by one do not reach
 * another. The last tests cover refused calls and the procedure that returns a single patient's
 * data.
 */
#include "HospitalDbTest.h"

#include "platform/base/Error.h"

using namespace Qt::StringLiterals;

namespace {

// One search and its answer. The type and the three boxes are passed to the procedure as they are,
// and expected is compared as a list, so a right set in the wrong order fails.
struct SearchCase
{
    const char *name;
    QString type;
    QString hospNum;
    QString idNum;
    QString lastName;
    QStringList expected; // IdNum of each row, in order
};

// GoogleTest finds this by the argument's type and uses it when it prints a parameter; without it
// the struct would be shown as raw bytes.
void PrintTo(const SearchCase &c, std::ostream *out)
{
    *out << c.name;
}

// The parameter is a pair of engine and case, so this fixture cannot derive from HospitalDbTest,
// whose parameter is the engine alone, and keeps its own database.
class PatientSearchTest : public testing::TestWithParam<std::tuple<ado::ConnectionString::Engine, SearchCase>>
{
protected:
    void SetUp() override
    {
        m_db = std::make_unique<fixture::HospitalDatabase>(std::get<0>(GetParam()));
        fixture::HospitalDatabase &d = *m_db;
        // The last names are chosen to overlap: "del" begins three of them, "dela" only two, and
        // one is stored with a small first letter to show that case does not count.
        d.addPatient({.hospNum = u"1000001"_s,
                      .lastName = u"Dela Cruz"_s,
                      .firstName = u"Maria"_s,
                      .middleName = u"Santos"_s,
                      .houseStreet = u"12 Rizal Avenue"_s,
                      .barangay = u"Poblacion"_s,
                      .town = u"Eastport"_s,
                      .province = u"Laguna"_s});
        d.addPatient({.hospNum = u"1000002"_s, .lastName = u"Delgado"_s, .firstName = u"Jose"_s});
        d.addPatient({.hospNum = u"1000003"_s, .lastName = u"Reyes"_s, .firstName = u"Ana"_s});
        d.addPatient({.hospNum = u"1000004"_s, .lastName = u"Santos"_s, .firstName = u"Pedro"_s});
        d.addPatient({.hospNum = u"1000005"_s, .lastName = u"dela Paz"_s, .firstName = u"Rosa"_s});

        // A registration without a discharge date is a current one. This patient has an open and a
        // closed one, so a search for current stays must give one row and a search for all must
        // give both, the newer first.
        d.addOutPatient(
            {.idNum = u"500001B"_s, .hospNum = u"1000001"_s, .admDate = u"2025-01-06 08:15:00"_s});
        d.addOutPatient({.idNum = u"500000B"_s,
                         .hospNum = u"1000001"_s,
                         .admDate = u"2024-11-12 09:30:00"_s,
                         .dischargeDate = u"2024-11-12 16:00:00"_s});
        d.addOutPatient(
            {.idNum = u"500002B"_s, .hospNum = u"1000002"_s, .admDate = u"2025-01-06 09:00:00"_s});
        // The only registration of this patient is closed, so the patient must be missing from the
        // current list altogether.
        d.addOutPatient({.idNum = u"500005B"_s,
                         .hospNum = u"1000005"_s,
                         .admDate = u"2024-12-20 13:10:00"_s,
                         .dischargeDate = u"2024-12-20 17:45:00"_s});
        d.addAdmission({.idNum = u"300003"_s,
                        .hospNum = u"1000003"_s,
                        .admDate = u"2025-01-05 10:00:00"_s,
                        .roomId = u"W3-12"_s});
        d.addAdmission({.idNum = u"300000"_s,
                        .hospNum = u"1000003"_s,
                        .admDate = u"2024-09-10 22:40:00"_s,
                        .dischargeDate = u"2024-09-18 10:00:00"_s});
        // Emergencies are stored as out-patients of type "E"; they must turn up under search type
        // "5" and stay out of "1" and "2".
        d.addOutPatient({.idNum = u"700004B"_s,
                         .hospNum = u"1000004"_s,
                         .patientType = u"E"_s,
                         .admDate = u"2025-01-06 02:50:00"_s});
        d.addOutPatient({.idNum = u"700000B"_s,
                         .hospNum = u"1000004"_s,
                         .patientType = u"E"_s,
                         .admDate = u"2024-10-03 23:15:00"_s,
                         .dischargeDate = u"2024-10-04 06:00:00"_s});
        // Both records name a closed registration, yet the cases expect the open ones, 500001B and
        // 300003, as well. That pins the search to the patient's hospital number, not to the
        // registration the record was made with.
        d.addVekuPatient(u"000001"_s, u"1000001"_s, u"500000B"_s);
        d.addVekuPatient(u"000002"_s, u"1000003"_s, u"300000"_s);
    }

    ado::Recordset search(const QString &type, const QString &hospNum, const QString &idNum,
                          const QString &lastName)
    {
        return m_db->connection()->ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s,
                                                    {type, hospNum, idNum, lastName});
    }

    std::unique_ptr<fixture::HospitalDatabase> m_db;
};

// Relies on the admission number being the first column of the search result.
QStringList idNums(const ado::Recordset &rs)
{
    QStringList ids;
    for (const QList<ado::Variant> &row : rs.rows())
        ids << row.at(0).toText();
    return ids;
}

TEST_P(PatientSearchTest, FindsTheRegistrationsOfTheTypeInOrder)
{
    const SearchCase &c = std::get<1>(GetParam());
    EXPECT_EQ(idNums(search(c.type, c.hospNum, c.idNum, c.lastName)), c.expected);
}

// Rows are sorted by name and then by newest stay: Dela Cruz with 500001B of January 2025 and
// 500000B of November 2024, then dela Paz, then Delgado, since a space sorts before "g". An "A" in
// the admission box lists everyone of the type. "DELA " is trimmed and then matches as a prefix,
// which leaves Delgado out. Filled boxes must all match, so one patient's number with another's
// name finds nothing. Blank boxes find nothing either, rather than everything.
const SearchCase cases[] = {
    {"CurrentOutPatients", u"1"_s, u""_s, u"A"_s, u""_s, {u"500001B"_s, u"500002B"_s}},
    {"AllOutPatientsNewestStayFirst",
     u"2"_s,
     u""_s,
     u"A"_s,
     u""_s,
     {u"500001B"_s, u"500000B"_s, u"500005B"_s, u"500002B"_s}},
    {"LastNamePrefixIgnoresCase",
     u"2"_s,
     u""_s,
     u""_s,
     u"del"_s,
     {u"500001B"_s, u"500000B"_s, u"500005B"_s, u"500002B"_s}},
    {"LastNameIsTrimmed", u"2"_s, u""_s, u""_s, u"DELA "_s, {u"500001B"_s, u"500000B"_s, u"500005B"_s}},
    {"LastNameOfCurrentOutPatients", u"1"_s, u""_s, u""_s, u"dela"_s, {u"500001B"_s}},
    {"HospitalNumber", u"2"_s, u"1000002"_s, u""_s, u""_s, {u"500002B"_s}},
    {"AdmissionNumber", u"2"_s, u""_s, u"500000B"_s, u""_s, {u"500000B"_s}},
    {"ClosedAccountIsNotCurrent", u"1"_s, u""_s, u"500000B"_s, u""_s, {}},
    {"OutPatientWithClosedAccountOnly", u"1"_s, u"1000005"_s, u""_s, u""_s, {}},
    {"CurrentInPatients", u"6"_s, u""_s, u"A"_s, u""_s, {u"300003"_s}},
    {"DischargedInPatientIsNotListed", u"6"_s, u""_s, u"300000"_s, u""_s, {}},
    {"InPatientByLastName", u"6"_s, u""_s, u""_s, u"rey"_s, {u"300003"_s}},
    {"CurrentEmergencies", u"5"_s, u""_s, u"A"_s, u""_s, {u"700004B"_s}},
    {"EmergenciesAreNotOutPatients", u"2"_s, u"1000004"_s, u""_s, u""_s, {}},
    {"CurrentVekuPatients", u"3"_s, u""_s, u"A"_s, u""_s, {u"500001B"_s, u"300003"_s}},
    {"AllVekuPatients", u"4"_s, u""_s, u"A"_s, u""_s, {u"500001B"_s, u"500000B"_s, u"300003"_s, u"300000"_s}},
    {"VekuPatientByHospitalNumber", u"4"_s, u"1000003"_s, u""_s, u""_s, {u"300003"_s, u"300000"_s}},
    {"VekuPatientsByLastNameOnly", u"4"_s, u""_s, u""_s, u"del"_s, {u"500001B"_s, u"500000B"_s}},
    {"VekuInPatientsByLastName", u"4"_s, u""_s, u""_s, u"REY"_s, {u"300003"_s, u"300000"_s}},
    {"CurrentVekuPatientsByLastName", u"3"_s, u""_s, u""_s, u"dela c"_s, {u"500001B"_s}},
    {"VekuOnlyHoldsVekuPatients", u"3"_s, u"1000002"_s, u""_s, u""_s, {}},
    {"BoxesAreCombined", u"2"_s, u"1000001"_s, u""_s, u"Delgado"_s, {}},
    {"BlankBoxesFindNothing", u"1"_s, u"  "_s, u" "_s, u" "_s, {}},
    {"EmptyBoxesFindNothing", u"2"_s, u""_s, u""_s, u""_s, {}},
    {"QuotesAreJustText", u"2"_s, u""_s, u""_s, u"x' OR '1'='1"_s, {}},
    {"WildcardsAreJustText", u"2"_s, u""_s, u""_s, u"%"_s, {}},
};

// Runs each case on each engine. The names are put together from engine and case because
// GoogleTest needs them unique within the suite and made of letters, digits and underscores only;
// a new case name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, PatientSearchTest,
                         testing::Combine(testsupport::allEngines(), testing::ValuesIn(cases)),
                         [](const testing::TestParamInfo<PatientSearchTest::ParamType> &param) {
                             // engineName takes GoogleTest's parameter info for a plain engine, so
                             // one is built here from the first half of the pair and the index.
                             return testsupport::engineName({std::get<0>(param.param), param.index}) + "_" +
                                    std::get<1>(param.param).name;
                         });

// A smaller set of data than above: one patient with a full address, an out-patient stay and a
// unit record, and one without an address who has both an emergency and an admission. Tests that
// need more add to it and use number ranges of their own.
class PatientSearchRowsTest : public HospitalDbTest
{
protected:
    void SetUp() override
    {
        HospitalDbTest::SetUp();
        db().addPatient({.hospNum = u"1000001"_s,
                         .lastName = u"Dela Cruz"_s,
                         .firstName = u"Maria"_s,
                         .middleName = u"Santos"_s,
                         .houseStreet = u"12 Rizal Avenue"_s,
                         .barangay = u"Poblacion"_s,
                         .town = u"Eastport"_s,
                         .province = u"Laguna"_s});
        db().addPatient({.hospNum = u"1000003"_s, .lastName = u"Reyes"_s, .firstName = u"Ana"_s});
        db().addOutPatient(
            {.idNum = u"500001B"_s, .hospNum = u"1000001"_s, .admDate = u"2025-01-06 08:15:00"_s});
        db().addOutPatient({.idNum = u"700003B"_s,
                            .hospNum = u"1000003"_s,
                            .patientType = u"E"_s,
                            .admDate = u"2025-01-06 02:00:00"_s});
        db().addAdmission({.idNum = u"300003"_s, .hospNum = u"1000003"_s, .roomId = u"W3-12"_s});
        db().addVekuPatient(u"000001"_s, u"1000001"_s, u"500001B"_s);
    }
    // Searches by type and admission number only; the hospital number and last name boxes stay
    // empty and so put no condition on the result.
    ado::Recordset search(const QString &type, const QString &idNum)
    {
        return connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s,
                                             {type, u""_s, idNum, u""_s});
    }
};

TEST_P(PatientSearchRowsTest, GivesTheListColumns)
{
    ado::Recordset rs = search(u"1"_s, u"500001B"_s);
    ASSERT_EQ(rs.RecordCount(), 1);
    // The comparison covers the order and the exact spelling of the names. Other tests here read
    // columns by position, so a column inserted in the middle would break them too.
    EXPECT_EQ(rs.fieldNames(),
              (QStringList{u"IdNum"_s, u"HospNum"_s, u"AdmDate"_s, u"LastName"_s, u"FirstName"_s,
                           u"MiddleName"_s, u"VEKUNum"_s, u"roomid"_s, u"Address"_s}));
    EXPECT_EQ(rs.Fields(u"HospNum"_s).Value().toText(), u"1000001"_s);
    EXPECT_EQ(rs.Fields(u"AdmDate"_s).Value().toText(), u"2025-01-06 08:15:00"_s);
    EXPECT_EQ(rs.Fields(u"LastName"_s).Value().toText(), u"Dela Cruz"_s);
    EXPECT_EQ(rs.Fields(u"MiddleName"_s).Value().toText(), u"Santos"_s);
    EXPECT_EQ(rs.Fields(u"VEKUNum"_s).Value().toText(), u"000001"_s);
    // No room was given for this stay: "OPD" is supplied by the search, not read from the
    // registration.
    EXPECT_EQ(rs.Fields(u"roomid"_s).Value().toText(), u"OPD"_s);
    EXPECT_EQ(rs.Fields(u"Address"_s).Value().toText(), u"12 Rizal Avenue, Poblacion, Eastport, Laguna"_s);
}

TEST_P(PatientSearchRowsTest, RoomTellsTheKindOfStay)
{
    ado::Recordset er = search(u"5"_s, u"700003B"_s);
    ASSERT_EQ(er.RecordCount(), 1);
    EXPECT_EQ(er.Fields(u"roomid"_s).Value().toText(), u"ER"_s);
    // A patient without a unit record still gets a row, with a null number in it. The address in
    // the next check is empty text, with no commas left over from the missing pieces.
    EXPECT_TRUE(er.Fields(u"VEKUNum"_s).Value().isNull());
    EXPECT_EQ(er.Fields(u"Address"_s).Value().toText(), u""_s);
    ado::Recordset in = search(u"6"_s, u"300003"_s);
    ASSERT_EQ(in.RecordCount(), 1);
    // Only an admission shows a stored room; the same patient's emergency stay shows "ER".
    EXPECT_EQ(in.Fields(u"roomid"_s).Value().toText(), u"W3-12"_s);
}

TEST_P(PatientSearchRowsTest, AddressTrimsEachPieceAndLeavesOutTheBlankOnes)
{
    // The first row expects tabs, no-break spaces and line ends to be cut off and a piece made
    // only of an ideographic space to be dropped with its comma, leaving "12 Rizal, Laguna". The
    // second has nothing but blanks and gives empty text. The third shows the limits: white space
    // inside a piece stays, and a zero-width space stays even at the end, because it does not
    // count as white space, while the narrow no-break space before "Eastport" is removed.
    const struct
    {
        QString houseStreet;
        QString barangay;
        QString town;
        QString province;
        QString address;
    } addresses[] = {
        {u" \t12 Rizal\u00a0"_s, u"\u3000"_s, u""_s, u" Laguna\n"_s, u"12 Rizal, Laguna"_s},
        {u"\u2028 "_s, u"\r"_s, u" "_s, u""_s, u""_s},
        {u"Purok\u00a0 3"_s, u"Mabini\u200b"_s, u"\u202fEastport"_s, u"Cavite"_s,
         u"Purok\u00a0 3, Mabini\u200b, Eastport, Cavite"_s},
    };
    // Counted up before use, so the first patient is 4000001, clear of the numbers the fixture has
    // taken.
    int number = 4000000;
    for (const auto &c : addresses) {
        const QString hospNum = QString::number(++number);
        db().addPatient({.hospNum = hospNum,
                         .lastName = u"Cruz"_s,
                         .houseStreet = c.houseStreet,
                         .barangay = c.barangay,
                         .town = c.town,
                         .province = c.province});
        db().addOutPatient({.idNum = hospNum + u"B"_s, .hospNum = hospNum});
        const ado::Recordset rs = search(u"1"_s, hospNum + u"B"_s);
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Fields(u"Address"_s).Value().toText(), c.address) << hospNum.toStdString();
    }
}

TEST_P(PatientSearchRowsTest, EachRowOfAMixedResultKeepsItsOwnRoomAndAddress)
{
    // With the second patient in the unit as well, type "4" returns an out-patient, an in-patient
    // and an emergency stay in one result. Room and address must then be worked out row by row,
    // not once for the whole result.
    db().addVekuPatient(u"000002"_s, u"1000003"_s, u"300003"_s);
    const ado::Recordset rs = search(u"4"_s, u"A"_s);
    QStringList rows;
    // Positions 0, 7 and 8 are IdNum, roomid and Address in the column list that
    // GivesTheListColumns checks.
    for (const QList<ado::Variant> &row : rs.rows())
        rows << row.at(0).toText() + u' ' + row.at(7).toText() + u" | "_s + row.at(8).toText();
    EXPECT_EQ(rows, (QStringList{u"500001B OPD | 12 Rizal Avenue, Poblacion, Eastport, Laguna"_s,
                                 u"300003 W3-12 | "_s, u"700003B ER | "_s}));
}

TEST_P(PatientSearchRowsTest, CurrentStaysAreFoundByThePatientsNameAsItIsNow)
{
    const auto found = [&](const QString &type, const QString &lastName) {
        QStringList ids;
        const ado::Recordset rs = connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s,
                                                                {type, u""_s, u""_s, lastName});
        for (const QList<ado::Variant> &row : rs.rows())
            ids << row.at(0).toText();
        return ids;
    };
    // Current stays are searched through a copy of the name held with the registration. Renaming
    // the patient in the master must reach that copy: "san" finds 500001B from here on, and "dela"
    // finds nothing.
    connection().Execute(u"UPDATE PATIENT_DATA.tbMaster SET LastName = ? WHERE HospNum = ?"_s,
                         {u"Santos"_s, u"1000001"_s});
    // Moves the emergency stay from Reyes to the renamed patient, so the copy has to follow the
    // new hospital number. The stay also appears under type "3" now, because its new patient has a
    // unit record.
    connection().Execute(u"UPDATE PATIENT_DATA.tbOutPatient SET HospNum = ? WHERE IdNum = ?"_s,
                         {u"1000001"_s, u"700003B"_s});
    // Written by hand, the registration's copy of the name is put right again.
    connection().Execute(u"UPDATE PATIENT_DATA.tbPatient SET LastNameKey = ? WHERE IdNum = ?"_s,
                         {u"SANTOS"_s, u"300003"_s});

    // Each type is asked for the right name and for one that must no longer match, or never
    // should. The rows for type "6" cover the key overwritten just above: "rey" still finds 300003
    // and "san" does not.
    const struct
    {
        QString type;
        QString lastName;
        QStringList expected;
    } checks[] = {
        {u"1"_s, u"san"_s, {u"500001B"_s}},
        {u"1"_s, u"dela"_s, {}},
        {u"3"_s, u"san"_s, {u"500001B"_s, u"700003B"_s}},
        {u"3"_s, u"dela"_s, {}},
        {u"5"_s, u"san"_s, {u"700003B"_s}},
        {u"5"_s, u"rey"_s, {}},
        {u"6"_s, u"rey"_s, {u"300003"_s}},
        {u"6"_s, u"san"_s, {}},
    };
    for (const auto &c : checks)
        EXPECT_EQ(found(c.type, c.lastName), c.expected)
            << c.type.toStdString() << " " << c.lastName.toStdString();
}

TEST_P(PatientSearchRowsTest, LastNamesAreFoundWhateverTheCaseOfTheirLetters)
{
    // What is typed differs from what is stored in the case of its letters, and some entries are
    // only a beginning, such as "ñañ" for "ÑAÑEZ". SQLite's built-in case conversion covers only
    // ASCII letters by default, so these names would fail if the search relied on it.
    const struct
    {
        QString stored;
        QString typed;
    } names[] = {{u"Muñoz"_s, u"MUÑOZ"_s},
                 {u"ÑAÑEZ"_s, u"ñañ"_s},
                 {u"Łukasiewicz"_s, u"łUKAS"_s},
                 {u"Παπαδόπουλος"_s, u"ΠΑΠΑΔΌ"_s},
                 {u"Петрова"_s, u"пЕТР"_s}};
    int number = 2000000;
    for (const auto &name : names) {
        const QString hospNum = QString::number(++number);
        db().addPatient({.hospNum = hospNum, .lastName = name.stored});
        db().addOutPatient({.idNum = hospNum + u"B"_s, .hospNum = hospNum});
        // Through the registration's copy of the key (current) and through the master's (all).
        for (const QString &type : {u"1"_s, u"2"_s}) {
            const ado::Recordset rs = connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s,
                                                                    {type, u""_s, u""_s, name.typed});
            // The patients of earlier rounds are still in the database, so exactly one row also
            // shows that no other name matched.
            ASSERT_EQ(rs.RecordCount(), 1) << name.typed.toStdString() << " type " << type.toStdString();
            EXPECT_EQ(rs.Fields(u"HospNum"_s).Value().toText(), hospNum);
        }
    }
}

TEST_P(PatientSearchRowsTest, OrdersByEachNameInTurnIgnoringCase)
{
    // Worked through: B2, B4 and B3 are equal in last and first name once case is ignored, so the
    // middle names decide, with empty before "A" before "b". Sy comes before Sya although Zed
    // comes after Abe; sorting the names joined together would compare "syzed" with "syaabe" and
    // turn these two round. The names with "ñ" come after all the others, not among those with
    // "n", and "ñino" precedes "Ñora" by its second letter.
    const struct
    {
        const char *idNum;
        QString lastName;
        QString firstName;
        QString middleName;
    } patients[] = {
        {"B1", u"de la torre"_s, u"Abe"_s, u""_s}, {"B2", u"DE"_s, u"Zed"_s, u""_s},
        {"B3", u"De"_s, u"zed"_s, u"b"_s},         {"B4", u"De"_s, u"Zed"_s, u"A"_s},
        {"B5", u"ñino"_s, u""_s, u""_s},           {"B6", u"Ñora"_s, u""_s, u""_s},
        {"B7", u"Sy"_s, u"Zed"_s, u""_s},          {"B8", u"Sya"_s, u"Abe"_s, u""_s},
    };
    int number = 3000000;
    for (const auto &p : patients) {
        const QString hospNum = QString::number(++number);
        db().addPatient({.hospNum = hospNum,
                         .lastName = p.lastName,
                         .firstName = p.firstName,
                         .middleName = p.middleName});
        // The admission numbers start with "B" so that the loop below can tell these stays from
        // the fixture's own, which the "A" search lists as well.
        db().addOutPatient({.idNum = QString::fromLatin1(p.idNum), .hospNum = hospNum});
    }
    QStringList order;
    const ado::Recordset rs = search(u"1"_s, u"A"_s);
    for (const QList<ado::Variant> &row : rs.rows()) {
        if (row.at(0).toText().startsWith(u'B'))
            order << row.at(0).toText();
    }
    // A shorter last name comes before a longer one it begins, whatever the first names.
    EXPECT_EQ(order, (QStringList{u"B2"_s, u"B4"_s, u"B3"_s, u"B1"_s, u"B7"_s, u"B8"_s, u"B5"_s, u"B6"_s}));
}

TEST_P(PatientSearchRowsTest, RefusesAnUnknownPatientTypeOrArgumentCount)
{
    // Neither an unknown type nor a call with one argument in place of four may pass as an empty
    // result: both have to raise an error.
    EXPECT_THROW(search(u"9"_s, u"A"_s), base::Error);
    EXPECT_THROW(connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_Patientsearch"_s, {u"1"_s}),
                 base::Error);
}

TEST_P(PatientSearchRowsTest, PatientDataJoinsTheMasterAndTheUnitsRecord)
{
    ado::Recordset known =
        connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_SearchPatientData"_s, {u"1000001"_s});
    ASSERT_EQ(known.RecordCount(), 1);
    EXPECT_EQ(known.Fields(u"address1"_s).Value().toText(), u"12 Rizal Avenue"_s);
    EXPECT_EQ(known.Fields(u"address2"_s).Value().toText(), u"Poblacion"_s);
    // Town and province share the third line, joined by a comma, while street and barangay each
    // have a line of their own.
    EXPECT_EQ(known.Fields(u"address3"_s).Value().toText(), u"Eastport, Laguna"_s);
    EXPECT_EQ(known.Fields(u"VEKUNum"_s).Value().toText(), u"000001"_s);
    EXPECT_EQ(known.Fields(u"Sex"_s).Value().toText(), u"F"_s);
    EXPECT_FALSE(known.Fields(u"Age"_s).Value().toText().isEmpty());
    // Checks only that each column can be reached by its name, whatever it holds. A column renamed
    // or left out of the procedure's result is reported under that name.
    for (const char *column : {"HospNum",
                               "address1",
                               "address2",
                               "address3",
                               "VEKUNum",
                               "Age",
                               "Sex",
                               "occupation",
                               "nextKin",
                               "diagnosis",
                               "acutepdstartdate",
                               "chronicpdstartdate",
                               "Weight",
                               "diet",
                               "bp",
                               "fluidrestriction",
                               "dialysisshiftdate",
                               "bloodtype",
                               "hbsag",
                               "dialysis",
                               "shiftreason",
                               "shiftbackdate",
                               "transplantdate",
                               "rejectiondate",
                               "Remarks",
                               "Status",
                               "Purpose",
                               "WithPeritonitis"})
        EXPECT_NO_THROW(known.Fields(QString::fromLatin1(column))) << column;

    // This patient is in the master but has no unit record. The row must still come back, with the
    // unit's number blank; a join that demanded both records would lose the patient.
    ado::Recordset notInUnit =
        connection().ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_SearchPatientData"_s, {u"1000003"_s});
    ASSERT_EQ(notInUnit.RecordCount(), 1);
    EXPECT_TRUE(notInUnit.Fields(u"VEKUNum"_s).Value().toText().isEmpty());

    // An unknown hospital number is no error here: it gives a result without rows.
    EXPECT_EQ(connection()
                  .ExecuteProcedure(u"CLINICAL_AREA..sp_VEKU_SearchPatientData"_s, {u"404"_s})
                  .RecordCount(),
              0);
}

VEKU_ON_BOTH_ENGINES(PatientSearchRowsTest);

} // namespace
