#pragma once

// The generic-name side of the drug component's item record: look-up by generic name.

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

class DrugGeneric
{
public:
    void setConnection(std::shared_ptr<ado::Connection> connection) { m_connection = std::move(connection); }

    // True when an item's generic name starts with the text (letter case ignored); the names
    // then describe the first such item in generic-name order.
    bool Search(const QString &text);
    const QString &GenericName() const { return m_genericName; }
    const QString &ClassificationName() const { return m_classificationName; }

private:
    std::shared_ptr<ado::Connection> m_connection;
    QString m_genericName;
    QString m_classificationName;
};

} // namespace his
