/*
 * Finds one doctor, exam or dosage for a text by way of stored procedures. SearchListing empties
 * the kind's record, tries the text as an exact code when SearchMode is on, and otherwise shows a
 * picker. Both ways fill the record through findExactly and take, so it has the same source either
 * way. An open connection must be set first, and for exams the department as well.
 */
#include "his/CodeSearchComponent.h"

#include "his/CodePicker.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/base/Error.h"
#include "platform/forms/ModalRunner.h"

using namespace Qt::StringLiterals;

namespace his {

namespace {

ado::ProcedureCall doctorSearch(const QString &mode, const QString &text)
{
    ado::ProcedureCall call(u"CLINICAL_AREA..sp_SearchDoctor"_s);
    call.set(u"Mode"_s, mode).set(u"SearchText"_s, text);
    return call;
}

ado::ProcedureCall examSearch(const QString &department, const QString &mode, const QString &text)
{
    ado::ProcedureCall call(u"CLINICAL_AREA..sp_SearchOtherRevenue"_s);
    call.set(u"RevenueID"_s, department).set(u"Mode"_s, mode).set(u"SearchText"_s, text);
    return call;
}

ado::ProcedureCall dosageSearch(const QString &mode, const QString &text)
{
    ado::ProcedureCall call(u"CLINICAL_AREA..sp_SearchDosage"_s);
    call.set(u"Mode"_s, mode).set(u"SearchText"_s, text);
    return call;
}

// Values of the Mode argument: "1" asks for the record of one code, "0" for the rows of a picker,
// where MaxRows is added as well.
const QString exactly = u"1"_s;
const QString listing = u"0"_s;

} // namespace

// Checked at each use, so a connection that was never set or has since closed raises an error here
// instead of being used.
ado::Connection &CodeSearchComponent::connection() const
{
    if (!m_connection || !m_connection->isOpen())
        throw base::Error(base::Error::ConnectionFailure, u"The code search component has no connection."_s);
    return *m_connection;
}

ado::Recordset CodeSearchComponent::findExactly(int kind, const QString &code) const
{
    switch (kind) {
    case Doctors:
        return connection().ExecuteProcedure(doctorSearch(exactly, code));
    case OtherRevenues:
        return connection().ExecuteProcedure(examSearch(m_otherSectionId, exactly, code));
    case Dosages:
        return connection().ExecuteProcedure(dosageSearch(exactly, code));
    default:
        throw base::Error(base::Error::BadArgument, u"Unknown code search kind %1."_s.arg(kind));
    }
}

// The picker keeps a reference to the connection, so it must not outlive it. The first column of
// each kind is its code, because that field becomes the row key SearchListing looks up afterwards.
std::unique_ptr<CodePicker> CodeSearchComponent::pickerFor(int kind) const
{
    ado::Connection &c = connection();
    switch (kind) {
    case Doctors:
        return std::make_unique<CodePicker>(
            c, u"frmDoctorList"_s, u"Doctors"_s,
            QList<CodePicker::Column>{{u" ID"_s, 1000, u"DoctorID"_s},
                                      {u" Last Name"_s, 2200, u"LastName"_s},
                                      {u" First Name"_s, 2200, u"FirstName"_s},
                                      {u" Middle Name"_s, 1500, u"MiddleName"_s}},
            [](const QString &text, int maxRows) {
                return doctorSearch(listing, text).set(u"MaxRows"_s, maxRows);
            });
    case OtherRevenues:
        return std::make_unique<CodePicker>(
            c, u"frmExamList"_s, u"Examinations"_s,
            QList<CodePicker::Column>{{u" Code"_s, 1200, u"ItemCode"_s},
                                      {u" Examination"_s, 4600, u"OtherRevenue"_s},
                                      {u" Rate"_s, 1300, u"RateA"_s}},
            [department = m_otherSectionId](const QString &text, int maxRows) {
                // The department was copied when the picker was made, so a later setOtherSectionID
                // does not change this picker's list.
                return examSearch(department, listing, text).set(u"MaxRows"_s, maxRows);
            });
    case Dosages:
        return std::make_unique<CodePicker>(c, u"frmDosageList"_s, u"Dosages"_s,
                                            QList<CodePicker::Column>{{u" Code"_s, 1200, u"DosageID"_s},
                                                                      {u" Dosage"_s, 4000, u"Dosage"_s},
                                                                      {u" Per Day"_s, 1000, u"Frequency"_s}},
                                            [](const QString &text, int maxRows) {
                                                return dosageSearch(listing, text).set(u"MaxRows"_s, maxRows);
                                            });
    default:
        throw base::Error(base::Error::BadArgument, u"Unknown code search kind %1."_s.arg(kind));
    }
}

// The last branch takes whatever is neither doctor nor exam as a dosage; findExactly has already
// thrown for an unknown kind.
void CodeSearchComponent::take(int kind, const ado::Recordset &row)
{
    if (kind == Doctors)
        m_doctor = his::DoctorRecord::fromRow(row);
    else if (kind == OtherRevenues)
        m_otherRevenue = his::OtherRevenueRecord::fromRow(row);
    else
        m_dosage = his::DosageRecord::fromRow(row);
}

bool CodeSearchComponent::SearchListing(const QString &text, int kind)
{
    m_cancelled = false;
    if (kind == Doctors)
        m_doctor = {};
    else if (kind == OtherRevenues)
        m_otherRevenue = {};
    else if (kind == Dosages)
        m_dosage = {};

    const QString typed = text.trimmed();
    if (m_searchMode) {
        const ado::Recordset found = findExactly(kind, typed);
        // Exactly one match is taken without a window. For a typed "105", no match or two matches
        // open the picker with "105" as its starting text.
        if (found.RecordCount() == 1) {
            take(kind, found);
            return true;
        }
    }

    const std::unique_ptr<CodePicker> picker = pickerFor(kind);
    picker->setSearchText(typed);
    forms::ModalRunner::run(*picker);
    if (picker->pickedKey().isEmpty()) {
        m_cancelled = true;
        return false;
    }
    // The list holds just a few columns, so the full record is read again by the picked key.
    const ado::Recordset picked = findExactly(kind, picker->pickedKey());
    // The picked record can no longer be found: the result is false but Cancelled stays false,
    // which sets this apart from a closed picker.
    if (picked.Eof())
        return false;
    take(kind, picked);
    return true;
}

} // namespace his
