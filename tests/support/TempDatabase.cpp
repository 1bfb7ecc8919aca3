/*
 * Makes a database of its own for a test and hands out connection settings for it. On SQLite that
 * is a temporary folder; on PostgreSQL the constructor creates a database through the shared
 * cluster's "postgres" database, and the destructor drops it the same way. connect() opens further
 * connections from the same stored settings.
 */
#include "TempDatabase.h"

#include "PgCluster.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace testsupport {

namespace {

// Tells apart the databases one process makes; the process number and a random part in the name do
// the rest.
std::atomic<int> databaseCounter{0};

} // namespace

TempDatabase::TempDatabase(ado::ConnectionString::Engine engine)
{
    if (engine == ado::ConnectionString::Engine::Sqlite) {
        m_folder = std::make_unique<QTemporaryDir>();
        if (!m_folder->isValid())
            throw std::runtime_error("cannot make a temporary data folder: " +
                                     m_folder->errorString().toStdString());
        m_settings.engine = engine;
        m_settings.dataFolder = m_folder->path();
        return;
    }
    // Unique within the cluster across the parallel test processes.
    const QString name = QStringLiteral("veku_test_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++databaseCounter)
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    {
        // The scope closes this connection to "postgres" once the database exists; the schemas
        // need a connection to the new database itself.
        ado::Connection admin;
        admin.Open(clusterDatabase(QStringLiteral("postgres")).toString());
        admin.Execute(QStringLiteral("CREATE DATABASE %1").arg(name));
    }
    m_settings = clusterDatabase(name);
    ado::Connection connection;
    connection.Open(m_settings.toString());
    for (const QString &database : ado::Connection::hospitalDatabases())
        connection.Execute(QStringLiteral("CREATE SCHEMA %1").arg(database.toLower()));
}

TempDatabase::~TempDatabase()
{
    // On SQLite the QTemporaryDir member removes the folder itself.
    if (m_settings.engine != ado::ConnectionString::Engine::Postgres)
        return;
    // An exception leaving a destructor would end the process, so a failed drop is only reported.
    try {
        ado::Connection admin;
        admin.Open(clusterDatabase(QStringLiteral("postgres")).toString());
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail.
        admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "cannot drop the test database %s: %s\n", qPrintable(m_settings.database),
                     error.what());
    }
}

std::unique_ptr<ado::Connection> TempDatabase::connect() const
{
    auto connection = std::make_unique<ado::Connection>();
    connection->Open(m_settings.toString());
    return connection;
}

ado::ConnectionString TempDatabase::clusterDatabase(const QString &name)
{
    const PgCluster::Info &cluster = PgCluster::shared();
    ado::ConnectionString settings;
    settings.engine = ado::ConnectionString::Engine::Postgres;
    settings.host = cluster.socketFolder;
    settings.port = cluster.port;
    settings.database = name;
    settings.user = cluster.user;
    return settings;
}

} // namespace testsupport
