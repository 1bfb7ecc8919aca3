/*
 * Replaces SQLite's one-argument upper() with one that uses QString's Unicode case mapping.
 * install() registers addFunctions as an automatic extension, SQLite runs that for each connection
 * opened afterwards, and from then on SQL calls land in upper().
 */
#include "SqliteFunctions.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <mutex>

namespace hospitaldb {

namespace {

void upper(sqlite3_context *context, int, sqlite3_value **values)
{
    // The text is fetched before its byte count, because fetching may convert the value and the
    // count must match the converted form.
    const unsigned char *text = sqlite3_value_text(values[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray result =
        QString::fromUtf8(reinterpret_cast<const char *>(text), sqlite3_value_bytes(values[0]))
            .toUpper()
            .toUtf8();
    // SQLITE_TRANSIENT has SQLite copy the bytes, since result is destroyed when this function
    // returns.
    sqlite3_result_text(context, result.constData(), static_cast<int>(result.size()), SQLITE_TRANSIENT);
}

int addFunctions(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    // Deterministic and innocuous, as the built-in it replaces: generated columns and indexes
    // may use it.
    return sqlite3_create_function_v2(db, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, upper, nullptr, nullptr, nullptr);
}

} // namespace

void SqliteFunctions::install()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(addFunctions)); });
}

} // namespace hospitaldb
