#include "SchemaCheck.h"

#include "SchemaUpgrader.h"

#include "platform/ado/Connection.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

QString fileName(const QString &database)
{
    return database + u".sqlite"_s;
}

} // namespace

QString SchemaCheck::problem(ado::Connection &connection, const QList<SchemaModule> &modules, Intent intent)
{
    const bool sqlite = connection.engine() == ado::ConnectionString::Engine::Sqlite;
    const QString place = sqlite ? connection.settings().dataFolder : connection.ConnectionString();
    QStringList empty;
    QStringList older;
    for (const SchemaModule &module : modules) {
        const int stored = SchemaUpgrader::version(connection, module.database);
        const int known = module.steps.isEmpty() ? 0 : module.steps.constLast().version;
        if (stored > known)
            return u"The hospital database %1 at %2 has schema version %3, newer than version %4 that this "
                   u"program knows. Use the program that matches the database."_s.arg(module.database, place)
                       .arg(stored)
                       .arg(known);
        if (stored == 0)
            empty << (sqlite ? fileName(module.database) : module.database);
        else if (stored < known)
            older << u"%1 has schema version %2, older than version %3 that this program needs"_s
                         .arg(module.database)
                         .arg(stored)
                         .arg(known);
    }
    if (empty.size() == modules.size())
        return intent == Intent::Use ? notCreated(place) : QString();
    if (!empty.isEmpty())
        return damaged(place, {empty.join(u", "_s) + u" missing or empty"_s});
    if (!older.isEmpty() && intent != Intent::Upgrade)
        return u"At %1, %2. Run \"vekudb upgrade\" first."_s.arg(place, older.join(u"; "_s));
    return {};
}

QString SchemaCheck::folderProblem(const ado::ConnectionString &settings, Intent intent)
{
    if (settings.engine != ado::ConnectionString::Engine::Sqlite)
        return {};
    const QDir folder(settings.dataFolder);
    QStringList missing;
    QStringList empty;
    for (const QString &database : ado::Connection::hospitalDatabases()) {
        const QFileInfo file(folder.filePath(fileName(database)));
        if (!file.exists())
            missing << file.fileName();
        else if (file.size() == 0)
            empty << file.fileName();
    }
    const qsizetype all = ado::Connection::hospitalDatabases().size();
    if (missing.size() + empty.size() == all)
        return intent == Intent::Use ? notCreated(settings.dataFolder) : QString();
    QStringList what;
    if (!missing.isEmpty())
        what << missing.join(u", "_s) + u" missing"_s;
    if (!empty.isEmpty())
        what << empty.join(u", "_s) + u" empty"_s;
    return what.isEmpty() ? QString() : damaged(settings.dataFolder, what);
}

QString SchemaCheck::damaged(const QString &place, const QStringList &what)
{
    return u"The hospital databases at %1 are damaged: %2, while the others hold data. Restore them "
           u"from the backup."_s.arg(place, what.join(u"; "_s));
}

QString SchemaCheck::notCreated(const QString &place)
{
    return u"The hospital databases do not exist at %1 yet; run \"vekudb create\" first."_s.arg(place);
}

} // namespace hospitaldb
