/*
 * Joins the engine's text, the driver's text and the native code into one message, skipping what
 * it already holds: "disk full" may become "disk full (Unable to fetch row) [13]".
 */
#include "EngineError.h"

#include <QSqlError>

namespace ado {

base::Error engineError(const QSqlError &error, int number)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    else if (!driver.isEmpty() && !text.contains(driver))
        text += QStringLiteral(" (%1)").arg(driver);
    const QString code = error.nativeErrorCode();
    if (!code.isEmpty() && !text.contains(code))
        text += QStringLiteral(" [%1]").arg(code);
    if (text.isEmpty())
        text = QStringLiteral("The database engine failed without a reason.");
    return base::Error(number, text);
}

} // namespace ado
