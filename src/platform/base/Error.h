#pragma once

#include <QString>

#include <stdexcept>

namespace base {

// A failure with a number and a description, as the runtime's error report shows it.
// Database, component and runtime failures are all thrown as this type.
class Error : public std::runtime_error
{
public:
    Error(int number, const QString &description);

    int number() const { return m_number; }
    const QString &description() const { return m_description; }

    // Numbers used by this program's own failures.
    static constexpr int DatabaseFailure = -2147217900; // a statement the engine refused
    static constexpr int ConnectionFailure = -2147467259;
    static constexpr int ProcedureNotFound = -2147217865;
    static constexpr int BadArgument = 5; // invalid procedure call or argument
    static constexpr int Overflow = 6;
    static constexpr int NoCurrentRecord = 3021;
    static constexpr int ItemNotFound = 3265;
    static constexpr int ObjectClosed = 3704;

private:
    int m_number;
    QString m_description;
};

} // namespace base
