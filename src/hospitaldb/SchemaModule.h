#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace ado {
class Connection;
}

namespace hospitaldb {

class Ddl;

// One numbered change of one hospital database's schema; steps apply in order, each once.
struct SchemaStep
{
    int version = 0;
    std::function<void(ado::Connection &, const Ddl &)> apply;
};

// A hospital database and the ordered steps that build it up to the current version.
struct SchemaModule
{
    QString database;
    QList<SchemaStep> steps;
};

} // namespace hospitaldb
