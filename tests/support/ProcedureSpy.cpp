/*
 * Swaps a catalogue entry for a wrapper that records the values, runs the copied original and may
 * pass its result through a filter. The destructor registers the copy again, so spies on one
 * procedure must go in reverse order of creation.
 */
#include "ProcedureSpy.h"

#include "platform/base/Error.h"

namespace testsupport {

ProcedureSpy::ProcedureSpy(const QString &database, const QString &name) : m_database(database), m_name(name)
{
    ado::Catalogue &catalogue = ado::Catalogue::instance();
    const ado::Catalogue::ProcedureEntry *original = catalogue.procedure(database, name);
    if (!original)
        throw base::Error(0, QStringLiteral("No procedure %1..%2 to spy on.").arg(database, name));
    // A copy, because the registration below takes over this name, while the wrapper and the
    // destructor still need the original.
    m_original = *original;
    catalogue.addProcedure(database, name, m_original.writes, m_original.parameters,
                           [this](ado::Connection &connection, const QList<ado::Variant> &values) {
                               // Recorded before the call, so a call that throws is still listed.
                               m_calls.append(values);
                               const ado::Recordset result = m_original.call(connection, values);
                               return m_filter ? m_filter(result) : result;
                           });
}

ProcedureSpy::~ProcedureSpy()
{
    ado::Catalogue::instance().addProcedure(m_database, m_name, m_original.writes, m_original.parameters,
                                            m_original.call);
}

QList<QStringList> ProcedureSpy::callTexts() const
{
    QList<QStringList> texts;
    for (const QList<ado::Variant> &call : m_calls) {
        QStringList values;
        for (const ado::Variant &value : call)
            values << value.toText();
        texts << values;
    }
    return texts;
}

} // namespace testsupport
