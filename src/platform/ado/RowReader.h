#pragma once

#include "Variant.h"

#include <QList>
#include <QStringList>

namespace ado {

// A statement's rows read forward a batch at a time, so that a long result need not be held
// whole. While one is open on a connection, that connection runs nothing else.
class RowReader
{
public:
    virtual ~RowReader() = default;

    virtual const QStringList &fieldNames() const = 0;
    // Appends up to count rows; false once the last row has been read.
    virtual bool read(int count, QList<QList<Variant>> &rows) = 0;
};

} // namespace ado
