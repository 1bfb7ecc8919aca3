#pragma once

#include "platform/ado/Variant.h"
#include "platform/report/ReportTemplate.h"

#include <QString>

namespace report {

class ReportDocument;

// One parameter field of a report, in the template's order; the program gives it its value.
class ReportParameterField
{
public:
    ReportParameterField(ReportDocument &document, ParameterDefinition definition);

    const QString &Name() const { return m_definition.name; }
    ParameterType type() const { return m_definition.type; }

    // Gives the field its value, in place of any earlier one. A date field takes a date or
    // its text (a short or an ISO date), a number field a number or its text; empty text is no
    // value. Anything else is refused with an base::Error naming the report and the field.
    void AddCurrentValue(const ado::Variant &value);

    bool HasCurrentValue() const { return m_hasValue; }
    // The value as given.
    const ado::Variant &CurrentValue() const { return m_value; }
    // The value as a query gets it: an ISO date text, a number, the text; Null without value.
    const ado::Variant &boundValue() const { return m_bound; }

private:
    ReportDocument &m_document;
    ParameterDefinition m_definition;
    bool m_hasValue = false;
    ado::Variant m_value;
    ado::Variant m_bound;
};

} // namespace report
