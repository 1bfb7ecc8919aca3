/*
 * Turns the current row of a registration query into display strings. The constructor reads the
 * columns by name through text() and passes dates on to shortDate or shortDateTime, where a value
 * that does not parse becomes an empty string. The row is only read here, not moved, so the caller
 * steps through the recordset and builds one record per row.
 */
#include "his/PatientRecord.h"

#include "platform/ado/Recordset.h"
#include "platform/base/Dates.h"

#include <QDate>
#include <QDateTime>

namespace his {

namespace {

QString text(const ado::Recordset &row, const char *column)
{
    return row.Fields(QString::fromLatin1(column)).Value().toText().trimmed();
}

// Whole years from the birth date to the day of the registration.
QString yearsBetween(const QString &birthDate, const QString &registered)
{
    const QDate born = base::dates::parse(birthDate);
    const QDate on = base::dates::parse(registered);
    if (!born.isValid() || !on.isValid() || on < born)
        return {};
    // The year difference counts one too many until the birthday is reached: born 06/15/1980, a
    // registration on 06/14/2024 gives 44 - 1 = 43, and one on 06/15/2024 gives 44.
    int years = on.year() - born.year();
    if (on.month() < born.month() || (on.month() == born.month() && on.day() < born.day()))
        --years;
    return QString::number(years);
}

QString shortDate(const QString &stored)
{
    const QDate date = base::dates::parse(stored);
    return date.isValid() ? base::dates::shortDate(date) : QString();
}

// A stored date and time in the short form; a date stored without its time shows alone.
QString shortDateTime(const QString &stored)
{
    const QDateTime stamp = base::dates::parseDateTime(stored);
    if (!stamp.isValid())
        return {};
    return stored.contains(u':') ? base::dates::shortDateTime(stamp) : base::dates::shortDate(stamp.date());
}

} // namespace

PatientRecord::PatientRecord(const ado::Recordset &row)
    : m_hospitalNumber(text(row, "HospNum")), m_idNumber(text(row, "IdNum")),
      m_lastName(text(row, "LastName")), m_firstName(text(row, "FirstName")),
      m_middleName(text(row, "MiddleName")), m_age(text(row, "Age")), m_sex(text(row, "Sex")),
      m_accountNum(text(row, "AccountNum")), m_company(text(row, "Company")), m_roomId(text(row, "RoomID")),
      m_roomClassId(text(row, "RoomClassID")), m_billingDate(shortDate(text(row, "DischargeDate"))),
      m_admissionDate(shortDateTime(text(row, "AdmDate")))
{
    // The trimming in text() lets an age of blanks count as missing too.
    if (m_age.isEmpty())
        m_age = yearsBetween(text(row, "BirthDate"), text(row, "AdmDate"));
}

} // namespace his
