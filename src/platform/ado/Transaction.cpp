#include "Transaction.h"

#include "Connection.h"

namespace ado {

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    m_connection.BeginTrans();
    m_level = m_connection.transactionDepth();
}

Transaction::~Transaction()
{
    // A failed commit has already rolled its level back; only a level still open is undone.
    if (m_done || m_connection.transactionDepth() < m_level)
        return;
    try {
        m_connection.RollbackTrans();
    } catch (...) {
        // Nothing more can be done for it while unwinding; the engine drops it with the connection.
    }
}

void Transaction::commit()
{
    m_done = true;
    m_connection.CommitTrans();
}

} // namespace ado
