#pragma once

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace hospitaldb {

// A "starts with the typed text" condition over one or more columns, case-blind and without
// wildcards: a range of the upper-cased text, so '%' and '_' typed by a user match themselves.
class PrefixFilter
{
public:
    PrefixFilter(ado::ConnectionString::Engine engine, const QStringList &columns, const QString &text);

    // "(k(a) >= k(?) AND k(a) < k(?) OR ...)", always true for empty text.
    const QString &condition() const { return m_condition; }
    const QList<ado::Variant> &parameters() const { return m_parameters; }

private:
    QString m_condition;
    QList<ado::Variant> m_parameters;
};

} // namespace hospitaldb
