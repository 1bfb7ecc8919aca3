#pragma once

#include "Variant.h"

#include <QString>

namespace ado {

// One column of the current row of a recordset.
class Field
{
public:
    Field(QString name, Variant value) : m_name(std::move(name)), m_value(std::move(value)) {}

    const QString &Name() const { return m_name; }
    const Variant &Value() const { return m_value; }

private:
    QString m_name;
    Variant m_value;
};

} // namespace ado
