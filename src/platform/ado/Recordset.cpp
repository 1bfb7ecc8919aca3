/*
 * Keeps a fetched result in memory and moves a cursor over it in the manner of ADO. Open and
 * OpenProcedure replace the whole object with the recordset the connection returns. The cursor
 * methods and Fields first check that the recordset is open, and Fields also needs a current row.
 */
#include "Recordset.h"

#include "Connection.h"
#include "platform/base/Error.h"

namespace ado {

Recordset::Recordset(QStringList fieldNames, QList<QList<Variant>> rows)
    : m_fieldNames(std::move(fieldNames)), m_rows(std::move(rows)), m_open(true)
{
}

// The assignment happens only after the call returns, so if it throws, the earlier rows and
// position stay.
void Recordset::Open(const QString &sql, Connection &connection, const QList<Variant> &parameters)
{
    *this = connection.Execute(sql, parameters);
}

void Recordset::OpenProcedure(const QString &name, Connection &connection, const QList<Variant> &arguments)
{
    *this = connection.ExecuteProcedure(name, arguments);
}

void Recordset::OpenProcedure(const ProcedureCall &call, Connection &connection)
{
    *this = connection.ExecuteProcedure(call);
}

void Recordset::Close()
{
    m_fieldNames.clear();
    m_rows.clear();
    m_position = 0;
    m_open = false;
}

bool Recordset::Eof() const
{
    requireOpen();
    return m_position >= m_rows.size();
}

// An empty result is at Bof and Eof at once.
bool Recordset::Bof() const
{
    requireOpen();
    return m_position < 0 || m_rows.isEmpty();
}

// With 3 rows, the call at index 2 moves to 3, which is EOF; one more call throws.
void Recordset::MoveNext()
{
    requireOpen();
    if (m_position >= m_rows.size())
        throw base::Error(base::Error::NoCurrentRecord,
                          QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                         "Requested operation requires a current record."));
    ++m_position;
}

// Does not throw on an empty result, where index 0 is already EOF.
void Recordset::MoveFirst()
{
    requireOpen();
    m_position = 0;
}

int Recordset::RecordCount() const
{
    requireOpen();
    return static_cast<int>(m_rows.size());
}

int Recordset::AbsolutePosition() const
{
    requireOpen();
    if (m_position < 0 || m_position >= m_rows.size())
        return -1;
    return m_position + 1;
}

// The column is looked up before the row, so an unknown name is reported as such even at EOF.
Field Recordset::Fields(const QString &name) const
{
    const int index = indexOf(name);
    if (index < 0)
        throw base::Error(
            base::Error::ItemNotFound,
            QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                           "name or ordinal: \"%1\".")
                .arg(name));
    return Field(m_fieldNames.at(index), currentRow().at(index));
}

Field Recordset::Fields(int index) const
{
    requireOpen();
    if (index < 0 || index >= m_fieldNames.size())
        throw base::Error(
            base::Error::ItemNotFound,
            QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                           "name or ordinal: %1.")
                .arg(index));
    return Field(m_fieldNames.at(index), currentRow().at(index));
}

void Recordset::requireOpen() const
{
    if (!m_open)
        throw base::Error(base::Error::ObjectClosed,
                          QStringLiteral("Operation is not allowed when the object is closed."));
}

// When two columns share a name, the first one wins; the later one can be reached only by index.
int Recordset::indexOf(const QString &name) const
{
    requireOpen();
    for (qsizetype i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Callers check that the recordset is open. The reference points into m_rows and lasts only while
// those rows stay unchanged.
const QList<Variant> &Recordset::currentRow() const
{
    if (m_position < 0 || m_position >= m_rows.size())
        throw base::Error(base::Error::NoCurrentRecord,
                          QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                         "Requested operation requires a current record."));
    return m_rows.at(m_position);
}

} // namespace ado
