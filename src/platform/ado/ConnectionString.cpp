/*
 * Turns connection text into settings and back. parse takes the key and value pairs that pairs()
 * splits off, refuses unknown or repeated keys, and then checks that the chosen engine has what it
 * needs. toString writes the fields that matter to the engine, quoting where needed, so that parse
 * can read the text again; Connection::Open with a user relies on this round trip.
 */
#include "ConnectionString.h"

#include "platform/base/Error.h"

#include <QSet>
#include <QStringList>

namespace ado {

namespace {

base::Error bad(const QString &why)
{
    return base::Error(base::Error::ConnectionFailure,
                       QStringLiteral("Invalid connection string: %1").arg(why));
}

// Splits "key=value;key=value"; a value may be enclosed in double quotes (a doubled quote
// inside stands for one) so that it can hold a semicolon.
QList<std::pair<QString, QString>> pairs(const QString &text)
{
    QList<std::pair<QString, QString>> result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype equals = text.indexOf(u'=', i);
        const qsizetype semicolon = text.indexOf(u';', i);
        // No "=" before the next semicolon means a piece without a value. Blank pieces, as in ";;"
        // or after a last semicolon, are passed over; in "abc;Engine=SQLite" the "abc" is refused.
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            const qsizetype end = semicolon < 0 ? n : semicolon;
            const QString stray = text.mid(i, end - i).trimmed();
            if (!stray.isEmpty())
                throw bad(QStringLiteral("\"%1\" has no value").arg(stray));
            i = end + 1;
            continue;
        }
        const QString key = text.mid(i, equals - i).trimmed();
        qsizetype j = equals + 1;
        while (j < n && text[j] == u' ')
            ++j;
        QString value;
        if (j < n && text[j] == u'"') {
            ++j;
            bool closed = false;
            while (j < n) {
                if (text[j] == u'"') {
                    // Two quotes inside give one: "a""b" is read as a"b. A single quote ends the
                    // value.
                    if (j + 1 < n && text[j + 1] == u'"') {
                        value += u'"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += text[j++];
            }
            if (!closed)
                throw bad(QStringLiteral("the value of \"%1\" has no closing quote").arg(key));
            while (j < n && text[j] == u' ')
                ++j;
            // Only spaces may stand between the closing quote and the semicolon, so "a"b is an
            // error and not silently cut to a.
            if (j < n && text[j] != u';')
                throw bad(QStringLiteral("text follows the quoted value of \"%1\"").arg(key));
        } else {
            const qsizetype end = text.indexOf(u';', j);
            // Unquoted values lose their outer spaces; a value that needs them must be quoted.
            // Quotes further inside are ordinary characters here.
            value = text.mid(j, (end < 0 ? n : end) - j).trimmed();
            j = end < 0 ? n : end;
        }
        result.append({key, value});
        // j stands on the semicolon or at the end, so the next pair starts one further.
        i = j + 1;
    }
    return result;
}

// Quotes just the values that pairs() would otherwise misread: those with a semicolon, a leading
// quote or outer white space. So a;b becomes "a;b", while a"b stays as it is because a quote
// counts only at the start.
QString quoted(const QString &value)
{
    if (!value.contains(u';') && !value.startsWith(u'"') && value.trimmed() == value)
        return value;
    QString copy = value;
    return u'"' + copy.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace

ConnectionString ConnectionString::parse(const QString &text)
{
    ConnectionString result;
    bool engineGiven = false;
    QSet<QString> seen;
    for (const auto &[key, value] : pairs(text)) {
        // Keys are compared in lower case, so "Host=a;HOST=b" is a repeat and is refused; neither
        // value silently wins.
        const QString name = key.toLower();
        if (seen.contains(name))
            throw bad(QStringLiteral("\"%1\" is given twice").arg(key));
        seen.insert(name);
        if (name == QLatin1String("password") || name == QLatin1String("pwd"))
            throw bad(QStringLiteral("a password is never part of it; PostgreSQL reads it from the user's "
                                     "private pgpass file"));
        if (name == QLatin1String("engine")) {
            if (value.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
                result.engine = Engine::Sqlite;
            else if (value.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
                result.engine = Engine::Postgres;
            else
                throw bad(QStringLiteral("unknown engine \"%1\" (SQLite or PostgreSQL)").arg(value));
            engineGiven = true;
        } else if (name == QLatin1String("data folder")) {
            result.dataFolder = value;
        } else if (name == QLatin1String("host")) {
            result.host = value;
        } else if (name == QLatin1String("port")) {
            bool ok = false;
            result.port = value.toInt(&ok);
            // Accepts 1 to 65535; text that is no whole number, 0 and 70000 all end here.
            if (!ok || result.port <= 0 || result.port > 65535)
                throw bad(QStringLiteral("\"%1\" is not a port number").arg(value));
        } else if (name == QLatin1String("database")) {
            result.database = value;
        } else if (name == QLatin1String("user")) {
            result.user = value;
        } else {
            throw bad(QStringLiteral("unknown key \"%1\"").arg(key));
        }
    }
    // Checked after the loop because keys may come in any order: the data folder or database may
    // stand before the engine.
    if (!engineGiven)
        throw bad(QStringLiteral("no Engine given"));
    if (result.engine == Engine::Sqlite && result.dataFolder.isEmpty())
        throw bad(QStringLiteral("SQLite needs a Data Folder"));
    if (result.engine == Engine::Postgres && result.database.isEmpty())
        throw bad(QStringLiteral("PostgreSQL needs a Database"));
    return result;
}

// Fields of the other engine are left out, even if parse accepted them: a Host given with SQLite
// does not come back. The port is written even when the text did not name one, so the result shows
// the value in use.
QString ConnectionString::toString() const
{
    QStringList parts;
    if (engine == Engine::Sqlite) {
        parts << QStringLiteral("Engine=SQLite") << QStringLiteral("Data Folder=") + quoted(dataFolder);
    } else {
        parts << QStringLiteral("Engine=PostgreSQL");
        if (!host.isEmpty())
            parts << QStringLiteral("Host=") + quoted(host);
        parts << QStringLiteral("Port=%1").arg(port) << QStringLiteral("Database=") + quoted(database);
    }
    if (!user.isEmpty())
        parts << QStringLiteral("User=") + quoted(user);
    return parts.join(u';');
}

} // namespace ado
