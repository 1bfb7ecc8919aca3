/*
 * Keeps the description twice: UTF-8 for what(), QString for callers.
 */
#include "Error.h"

namespace base {

Error::Error(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

} // namespace base
