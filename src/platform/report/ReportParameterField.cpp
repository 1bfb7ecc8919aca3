/*
 * Checks a value given to a report parameter and turns it into the form a query takes.
 * AddCurrentValue works on a local result and stores it, with the value as given, only once the
 * check has passed; then it invalidates the document.
 */
#include "platform/report/ReportParameterField.h"

#include "platform/ado/Convert.h"
#include "platform/base/Dates.h"
#include "platform/base/Error.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"

#include <QDate>
#include <QDateTime>

namespace report {

namespace {

// A date with a time loses the time; a value of another type goes through its text.
QDate dateOf(const ado::Variant &value)
{
    const QVariant &v = value.toVariant();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return base::dates::parse(value.toText());
}

} // namespace

ReportParameterField::ReportParameterField(ReportDocument &document, ParameterDefinition definition)
    : m_document(document), m_definition(std::move(definition))
{
}

void ReportParameterField::AddCurrentValue(const ado::Variant &value)
{
    const bool empty = value.isNull() || (value.toVariant().typeId() == QMetaType::QString &&
                                          value.toText().trimmed().isEmpty());
    ado::Variant bound;
    switch (m_definition.type) {
    case ParameterType::Text:
        // Text is kept as it stands, blank included, and only Null binds as Null. The number and
        // date cases leave bound Null for blank text as well.
        bound = value.isNull() ? ado::Variant() : ado::Variant(value.toText());
        break;
    case ParameterType::Number: {
        const QVariant &v = value.toVariant();
        const bool number = v.typeId() != QMetaType::QString || ado::convert::isNumeric(v.toString());
        if (!empty && !number)
            throw base::Error(errors::ValueRefused,
                              QStringLiteral("%1: parameter field '%2' takes a number, not '%3'")
                                  .arg(m_document.fileName(), m_definition.name, value.toText()));
        if (!empty)
            bound = value.toDouble();
        break;
    }
    case ParameterType::Date: {
        const QDate date = dateOf(value);
        if (!empty && !date.isValid())
            throw base::Error(errors::ValueRefused,
                              QStringLiteral("%1: parameter field '%2' takes a date (%3), not '%4'")
                                  .arg(m_document.fileName(), m_definition.name,
                                       QLatin1String(base::dates::shortDateFormat), value.toText()));
        // A QDateTime of 5 March 2024, 14:30 binds as 2024-03-05.
        if (!empty)
            bound = date.toString(Qt::ISODate);
        break;
    }
    }
    // Reached only when nothing was thrown, so a refused value leaves the earlier one in place. A
    // blank value still counts as given: HasCurrentValue turns true while boundValue of a number
    // or date field is Null.
    m_value = value;
    m_bound = bound;
    m_hasValue = true;
    m_document.invalidate();
}

} // namespace report
