#pragma once

#include <QString>

namespace ado {

class Connection;

// What the procedures write differently on each engine, in one place, so that no procedure
// asks which engine it runs on.
class Dialect
{
public:
    virtual ~Dialect() = default;

    static const Dialect &of(const Connection &connection);

    // Appended to a SELECT whose rows must stay held until the transaction ends. Empty where
    // the writing transaction already excludes every other writer.
    virtual QString rowLock() const = 0;
    // A SELECT of one value: the server's local time as "yyyy-MM-dd HH:mm:ss".
    virtual QString serverNowQuery() const = 0;
};

} // namespace ado
