#pragma once

#include "Field.h"
#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ado {

class Connection;
class ProcedureCall;

// A client-side, fully fetched result: every row is read when it opens.
class Recordset
{
public:
    enum State { adStateClosed = 0, adStateOpen = 1 };

    Recordset() = default;
    // An open recordset over rows already in hand (procedures build their results this way).
    Recordset(QStringList fieldNames, QList<QList<Variant>> rows);

    // Runs SQL text with '?' placeholders on the connection and fetches every row.
    void Open(const QString &sql, Connection &connection, const QList<Variant> &parameters = {});
    // Runs a procedure by (qualified) name with positional arguments and fetches its rows.
    void OpenProcedure(const QString &name, Connection &connection, const QList<Variant> &arguments = {});
    void OpenProcedure(const ProcedureCall &call, Connection &connection);
    void Close();

    int State() const { return m_open ? adStateOpen : adStateClosed; }
    // Named Eof/Bof: EOF is a macro of the C library.
    bool Eof() const;
    bool Bof() const;
    void MoveNext();
    void MoveFirst();
    int RecordCount() const;
    // Position of the current row from 1; -1 (unknown) before the first or after the last row.
    int AbsolutePosition() const;

    // The current row's column by name (case-blind) or by index from 0; throws when there is
    // no current row or no such column.
    Field Fields(const QString &name) const;
    Field Fields(int index) const;
    int FieldCount() const { return static_cast<int>(m_fieldNames.size()); }
    const QStringList &fieldNames() const { return m_fieldNames; }
    // The place of a column by name (case-blind), from 0; -1 when there is none.
    int indexOf(const QString &name) const;
    // Every row, for grids that copy the whole result.
    const QList<QList<Variant>> &rows() const { return m_rows; }

private:
    void requireOpen() const;
    const QList<Variant> &currentRow() const;

    QStringList m_fieldNames;
    QList<QList<Variant>> m_rows;
    int m_position = 0; // index of the current row; == size() is EOF, -1 is BOF
    bool m_open = false;
};

} // namespace ado
