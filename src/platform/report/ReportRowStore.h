#pragma once

#include "platform/ado/Variant.h"

#include <QByteArray>
#include <QList>

namespace report {

// The values a report's layout needs of each main row, packed into one buffer: a long report
// keeps a few bytes a value instead of a variant and its text on the heap.
class ReportRowStore
{
public:
    // The row's columns to keep, in this order; a value is read back by its place in the list.
    explicit ReportRowStore(QList<int> columns = {});

    void append(const QList<ado::Variant> &row);
    qsizetype size() const { return m_starts.size(); }
    ado::Variant value(qsizetype row, int slot) const;

private:
    enum class Tag : char { Null, Bool, Int, Int64, Double, Text, Other };

    void appendText(const QString &text);

    QList<int> m_columns;
    QByteArray m_data;
    QList<quint32> m_starts; // per row: where its values begin
};

} // namespace report
