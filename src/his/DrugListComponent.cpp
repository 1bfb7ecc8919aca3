/*
 * Shows the item picker modally and returns the key of the row picked. A list prefers its own
 * connection; one that has none borrows the connection last accepted by a list in the process,
 * which is shared through a static weak pointer. With neither at hand, showing the list throws.
 */
#include "his/DrugListComponent.h"

#include "his/DrugPicker.h"
#include "his/ItemMaster.h"
#include "platform/base/Error.h"
#include "platform/forms/ModalRunner.h"

#include <QLineEdit>

namespace his {

namespace {

// The item-master connection of the last list connected, for lists nobody connects (the
// central supply's).
std::weak_ptr<ado::Connection> &lastConnected()
{
    // Weak, so that this static does not keep the database open after its owners have let go;
    // lock() then yields null.
    static std::weak_ptr<ado::Connection> connection;
    return connection;
}

} // namespace

bool DrugListComponent::InitConnection(std::shared_ptr<ado::Connection> connection)
{
    // Dropped first, so a refused connection leaves this list without one of its own and it falls
    // back on the shared one.
    m_connection.reset();
    if (!ItemMaster::isReadable(connection))
        return false;
    lastConnected() = connection;
    m_connection = std::move(connection);
    return true;
}

void DrugListComponent::forgetLastConnected()
{
    lastConnected().reset();
}

std::shared_ptr<ado::Connection> DrugListComponent::connection() const
{
    if (m_connection)
        return m_connection;
    if (std::shared_ptr<ado::Connection> shared = lastConnected().lock())
        return shared;
    throw base::Error(base::Error::ConnectionFailure,
                      QStringLiteral("The drug list is not connected, and no other drug list is."));
}

QString DrugListComponent::ShowList(const QLineEdit *entryBox, bool showPrices)
{
    return ShowList(entryBox ? entryBox->text() : QString(), showPrices);
}

QString DrugListComponent::ShowList(const QString &typedText, bool showPrices, const QString &location)
{
    // Held for the whole modal run, because the picker keeps only a reference to the connection.
    const std::shared_ptr<ado::Connection> items = connection();
    const QString title = m_listTitle.isEmpty() ? QStringLiteral("Medicines/Supplies") : m_listTitle;
    DrugPicker picker(*items, title, {m_suppliesOnly, location.trimmed(), showPrices});
    picker.setSearchText(typedText.trimmed());
    forms::ModalRunner::run(picker);
    return picker.pickedKey();
}

} // namespace his
