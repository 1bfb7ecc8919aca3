#include "PatientSearchProcedures.h"

#include "Ddl.h"
#include "ProcedureValues.h"
#include "ServerClock.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Error.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

const QString patientSearchName = u"sp_VEKU_Patientsearch"_s;
const QString searchPatientDataName = u"sp_VEKU_SearchPatientData"_s;
const ado::ProcedureParameters patientSearchParameters({u"PatientType"_s, u"HospNum"_s, u"IdNum"_s,
                                                        u"LastName"_s});
const ado::ProcedureParameters searchPatientDataParameters({u"HospNum"_s});

enum class Source { OutPatients, Emergency, InPatients };

struct SearchPart
{
    Source source;
    bool vekuOnly;
    bool currentOnly;
};

// What each patient-type code of the patient list looks through.
QList<SearchPart> partsFor(const QString &code)
{
    const QList<Source> allKinds{Source::OutPatients, Source::InPatients, Source::Emergency};
    QList<SearchPart> parts;
    auto vekuParts = [&](bool current) {
        for (const Source source : allKinds)
            parts.append({source, true, current});
    };
    if (code == u"1"_s)
        parts.append({Source::OutPatients, false, true});
    else if (code == u"2"_s)
        parts.append({Source::OutPatients, false, false});
    else if (code == u"3"_s)
        vekuParts(true);
    else if (code == u"4"_s)
        vekuParts(false);
    else if (code == u"5"_s)
        parts.append({Source::Emergency, false, true});
    else if (code == u"6"_s)
        parts.append({Source::InPatients, false, true});
    else
        throw base::Error(base::Error::BadArgument, u"Unknown patient type \""_s + code + u"\"."_s);
    return parts;
}

struct Filters
{
    QString hospNum;
    QString idNum; // empty: any
    QString lastName;
};

// Last names are matched by prefix on the upper-cased key: [prefix, prefix + highest character).
QString prefixEnd(const QString &prefix)
{
    return prefix + QString::fromUcs4(U"\U0010FFFF");
}

// The unit's patients whose last name starts with the typed text, found once for every kind of
// stay: from the master's name index, each name checked against the unit's few thousand
// patients read once into a hash. Written as a test of the IN, not a join, so that PostgreSQL
// does not probe the unit's index once for every patient of the name (thousands for a short one).
QString unitPatientsNamed(const QString &key)
{
    return u"WITH named AS (SELECT n.HospNum FROM PATIENT_DATA.tbMaster n WHERE n.LastNameKey >= "_s + key +
           u" AND n.LastNameKey < "_s + key +
           u" AND (n.HospNum IN (SELECT u.HospNum FROM CLINICAL_AREA.tbVEKUPatient u)) IS TRUE) "_s;
}

// One kind of stay of the search, as a SELECT of the compound statement; its parameters are
// appended in the order of its markers.
QString partSql(const SearchPart &part, const Filters &filters, const QString &key,
                QList<ado::Variant> &parameters)
{
    const bool inPatients = part.source == Source::InPatients;
    QString sql =
        u"SELECT r.IdNum, r.HospNum, r.AdmDate, m.LastName, m.FirstName, m.MiddleName, v.VEKUNum, "_s;
    sql += inPatients ? u"r.RoomID"_s : u"CASE WHEN r.PatientType = 'E' THEN 'ER' ELSE 'OPD' END"_s;
    sql += u", m.HouseStreet, m.Barangay, m.Town, m.Province FROM "_s;
    sql += inPatients ? u"PATIENT_DATA.tbPatient r"_s : u"PATIENT_DATA.tbOutPatient r"_s;
    // The unit's patients are looked up in the master by the unit's record, so that SQLite tells
    // the unit's few from the thousands of registrations before it reads their master rows.
    sql += part.vekuOnly ? u" JOIN CLINICAL_AREA.tbVEKUPatient v ON v.HospNum = r.HospNum "
                           u"JOIN PATIENT_DATA.tbMaster m ON m.HospNum = v.HospNum"_s
                         : u" JOIN PATIENT_DATA.tbMaster m ON m.HospNum = r.HospNum "
                           u"LEFT JOIN CLINICAL_AREA.tbVEKUPatient v ON v.HospNum = r.HospNum"_s;
    sql += u" WHERE 1 = 1"_s;

    if (!inPatients) {
        sql += u" AND r.PatientType = ?"_s;
        parameters << (part.source == Source::Emergency ? u"E"_s : u"O"_s);
    }
    if (part.currentOnly)
        sql += u" AND r.DischargeDate IS NULL"_s;
    if (!filters.hospNum.isEmpty()) {
        sql += u" AND r.HospNum = ?"_s;
        parameters << filters.hospNum;
    }
    if (!filters.idNum.isEmpty()) {
        sql += u" AND r.IdNum = ?"_s;
        parameters << filters.idNum;
    }
    if (!filters.lastName.isEmpty() && part.currentOnly) {
        // The registration's own copy of the key: its index holds the current registrations
        // only, so the search reads the rows it finds, not every patient of a short prefix.
        sql += u" AND r.LastNameKey >= "_s + key + u" AND r.LastNameKey < "_s + key;
        parameters << filters.lastName << prefixEnd(filters.lastName);
    } else if (!filters.lastName.isEmpty() && part.vekuOnly) {
        sql += u" AND r.HospNum IN (SELECT HospNum FROM named)"_s;
    } else if (!filters.lastName.isEmpty()) {
        // As a list of hospital numbers, so that the planner starts from the last-name index.
        sql += u" AND r.HospNum IN (SELECT n.HospNum FROM PATIENT_DATA.tbMaster n WHERE "
               u"n.LastNameKey >= "_s +
               key + u" AND n.LastNameKey < "_s + key + u')';
        parameters << filters.lastName << prefixEnd(filters.lastName);
    }
    return sql;
}

// Every kind of stay the code asks for in one statement, the kinds one after the other.
ado::Recordset runParts(ado::Connection &connection, const QList<SearchPart> &parts, const Filters &filters)
{
    const QString key = Ddl(connection.engine()).nameKey(u"?"_s);
    QList<ado::Variant> parameters;
    QString sql;
    const bool named = !filters.lastName.isEmpty() &&
                       std::any_of(parts.begin(), parts.end(),
                                   [](const SearchPart &part) { return part.vekuOnly && !part.currentOnly; });
    if (named) {
        sql = unitPatientsNamed(key);
        parameters << filters.lastName << prefixEnd(filters.lastName);
    }
    QStringList selects;
    for (const SearchPart &part : parts)
        selects << partSql(part, filters, key, parameters);
    sql += selects.join(u" UNION ALL "_s);
    return connection.Execute(sql, parameters);
}

// The address's pieces that are not blank, joined by ", ", made in one allocation.
QString addressOf(const QList<ado::Variant> &row)
{
    const std::array<QString, 4> texts{row.at(8).toText(), row.at(9).toText(), row.at(10).toText(),
                                       row.at(11).toText()};
    std::array<QStringView, 4> pieces;
    qsizetype size = 0;
    qsizetype count = 0;
    for (const QString &text : texts) {
        const QStringView piece = QStringView(text).trimmed();
        if (piece.isEmpty())
            continue;
        pieces[count++] = piece;
        size += piece.size() + 2;
    }
    QString address;
    address.reserve(size);
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            address += u", "_s;
        address += pieces[i];
    }
    return address;
}

// What a row is ordered by, made once for the sort: its last, first and middle names
// case-folded and joined by NUL, which no stored text holds and which orders before every
// character, so that comparing keys as they stand orders the names one after the other,
// ignoring case.
struct SortKey
{
    QString names;
    QString admDate;
    qsizetype row;
    // The first eight UTF-16 units of names, four to a number, the first in the highest bits and
    // zero past its end: comparing these as numbers orders most pairs without comparing strings.
    std::array<quint64, 2> lead{};
};

std::array<quint64, 2> leadOf(const QString &names)
{
    std::array<quint64, 2> lead{};
    for (qsizetype i = 0; i < 8; ++i) {
        quint64 &part = lead[std::size_t(i / 4)];
        part = (part << 16) | (i < names.size() ? names.at(i).unicode() : 0u);
    }
    return lead;
}

QString namesKey(const QList<ado::Variant> &row)
{
    const std::array<QString, 3> names{row.at(3).toText(), row.at(4).toText(), row.at(5).toText()};
    QString key(names[0].size() + names[1].size() + names[2].size() + 2, Qt::Uninitialized);
    QChar *out = key.data();
    // ASCII letters folded as they are copied; any other character leaves the folding to Qt,
    // which folds each character on its own, so the letters folded already stay as they are.
    char16_t any = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            *out++ = QChar(0);
        for (const QChar c : names[i]) {
            const char16_t unit = c.unicode();
            any |= unit;
            *out++ = QChar(unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit);
        }
    }
    return any < 0x80 ? key : std::move(key).toCaseFolded();
}

bool listsBefore(const SortKey &a, const SortKey &b)
{
    for (std::size_t i = 0; i < a.lead.size(); ++i) {
        if (a.lead[i] != b.lead[i])
            return a.lead[i] < b.lead[i];
    }
    const int order = QString::compare(a.names, b.names, Qt::CaseSensitive);
    if (order != 0)
        return order < 0;
    // The latest stay of a patient first; equal stays in the order they were found.
    return a.admDate != b.admDate ? a.admDate > b.admDate : a.row < b.row;
}

// The list's rows in the list's order: by name, a patient's latest stay first. Each found row is
// made into the list's columns where it lies and then moved, so that no row is held twice.
QList<QList<ado::Variant>> listRows(QList<QList<ado::Variant>> rows)
{
    // Every large block is taken before the loop frees the address's pieces: glibc gathers its
    // freed small blocks whenever a large one is asked for.
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    QList<QList<ado::Variant>> ordered;
    ordered.reserve(rows.size());
    QString previousRoom;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        QList<ado::Variant> &r = rows[row];
        QString names = namesKey(r);
        const std::array<quint64, 2> lead = leadOf(names);
        keys.push_back({std::move(names), r.at(2).toText(), row, lead});
        const QString address = addressOf(r);
        // Most rows share their kind's text ("OPD"); one copy of it serves them all.
        const QString room = r.at(7).toText();
        if (room != previousRoom)
            previousRoom = room;
        r[7] = previousRoom;
        r[8] = address;
        r.resize(9);
    }
    // Not a stable sort: its buffer would be a large block.
    std::sort(keys.begin(), keys.end(), listsBefore);

    for (const SortKey &key : keys)
        ordered.append(std::move(rows[key.row]));
    return ordered;
}

} // namespace

void PatientSearchProcedures::registerIn(ado::Catalogue &catalogue)
{
    catalogue.addProcedure(u"CLINICAL_AREA"_s, patientSearchName, ado::Catalogue::Writes::No,
                           patientSearchParameters, patientSearch);
    catalogue.addProcedure(u"CLINICAL_AREA"_s, searchPatientDataName, ado::Catalogue::Writes::No,
                           searchPatientDataParameters, searchPatientData);
}

ado::Recordset PatientSearchProcedures::patientSearch(ado::Connection &connection,
                                                      const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(patientSearchName, patientSearchParameters, arguments);
    const QList<SearchPart> parts = partsFor(a.text(u"PatientType"_s).trimmed());
    Filters filters{a.text(u"HospNum"_s).trimmed(), a.text(u"IdNum"_s).trimmed(),
                    a.text(u"LastName"_s).trimmed()};

    const QStringList columns{u"IdNum"_s,      u"HospNum"_s, u"AdmDate"_s, u"LastName"_s, u"FirstName"_s,
                              u"MiddleName"_s, u"VEKUNum"_s, u"roomid"_s,  u"Address"_s};
    // Nothing asked, nothing found; "A" as the admission number asks for every registration.
    if (filters.hospNum.isEmpty() && filters.idNum.isEmpty() && filters.lastName.isEmpty())
        return ado::Recordset(columns, {});
    if (filters.idNum.compare(u"A"_s, Qt::CaseInsensitive) == 0)
        filters.idNum.clear();

    // The statement's recordset is gone once its rows are taken, so they are changed in place.
    QList<QList<ado::Variant>> found = runParts(connection, parts, filters).rows();
    return ado::Recordset(columns, listRows(std::move(found)));
}

ado::Recordset PatientSearchProcedures::searchPatientData(ado::Connection &connection,
                                                          const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(searchPatientDataName, searchPatientDataParameters, arguments);
    const QStringList columns{u"HospNum"_s,
                              u"address1"_s,
                              u"address2"_s,
                              u"address3"_s,
                              u"VEKUNum"_s,
                              u"Age"_s,
                              u"Sex"_s,
                              u"occupation"_s,
                              u"nextKin"_s,
                              u"diagnosis"_s,
                              u"acutepdstartdate"_s,
                              u"chronicpdstartdate"_s,
                              u"Weight"_s,
                              u"diet"_s,
                              u"bp"_s,
                              u"fluidrestriction"_s,
                              u"dialysisshiftdate"_s,
                              u"bloodtype"_s,
                              u"hbsag"_s,
                              u"dialysis"_s,
                              u"shiftreason"_s,
                              u"shiftbackdate"_s,
                              u"transplantdate"_s,
                              u"rejectiondate"_s,
                              u"Remarks"_s,
                              u"Status"_s,
                              u"Purpose"_s,
                              u"WithPeritonitis"_s,
                              u"LastName"_s,
                              u"FirstName"_s,
                              u"MiddleName"_s,
                              u"ChronicPDType"_s,
                              u"Catheter"_s,
                              u"IdNum"_s};

    ado::Recordset rs = connection.Execute(
        u"SELECT m.HospNum, m.HouseStreet, m.Barangay, m.Town, m.Province, m.BirthDate, m.Sex, m.Occupation, "
        u"v.VEKUNum, v.NextKin, v.Diagnosis, v.AcutePDStartDate, v.ChronicPDStartDate, v.Weight, v.Diet, "
        u"v.BP, "
        u"v.FluidRestriction, v.DialysisShiftDate, v.BloodType, v.HBsAg, v.Dialysis, v.ShiftReason, "
        u"v.ShiftBackDate, v.TransplantDate, v.RejectionDate, v.Remarks, v.Status, v.Purpose, "
        u"v.WithPeritonitis, m.LastName, m.FirstName, m.MiddleName, v.ChronicPDType, v.Catheter, v.IdNum "
        u"FROM PATIENT_DATA.tbMaster m LEFT JOIN CLINICAL_AREA.tbVEKUPatient v ON v.HospNum = m.HospNum "
        u"WHERE m.HospNum = ?"_s,
        {a.text(u"HospNum"_s).trimmed()});
    if (rs.rows().isEmpty())
        return ado::Recordset(columns, {});

    const QList<ado::Variant> &r = rs.rows().constFirst();
    QStringList town;
    for (const int column : {3, 4}) {
        if (!r.at(column).toText().trimmed().isEmpty())
            town << r.at(column).toText().trimmed();
    }
    QList<ado::Variant> row{r.at(0), r.at(1),
                            r.at(2), town.join(u", "_s),
                            r.at(8), ProcedureValues::age(r.at(5).toText(), ServerClock::today(connection)),
                            r.at(6), r.at(7)};
    for (int column = 9; column < r.size(); ++column)
        row << r.at(column);
    return ado::Recordset(columns, {row});
}

} // namespace hospitaldb
