#include "DefaultInstances.h"

#include <QList>

#include <map>

namespace forms {

namespace {

std::map<std::type_index, QPointer<QWidget>> &instances()
{
    static std::map<std::type_index, QPointer<QWidget>> all;
    return all;
}

} // namespace

void DefaultInstances::destroyAll()
{
    // Deleting one window may delete others with it (an MDI area's children): the guarded
    // pointers say which are still there.
    QList<QPointer<QWidget>> windows;
    for (const auto &entry : instances())
        windows.append(entry.second);
    instances().clear();
    for (const QPointer<QWidget> &window : std::as_const(windows))
        delete window.data();
}

QPointer<QWidget> &DefaultInstances::slotFor(std::type_index type)
{
    return instances()[type];
}

} // namespace forms
