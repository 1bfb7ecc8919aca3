#pragma once

#include "hospitaldb/SchemaCheck.h"

#include <QString>
#include <QStringList>

#include <memory>

class QCommandLineParser;

namespace ado {
class Connection;
}

// The administration tool of the hospital's databases: create or upgrade them, add users,
// load the demo hospital, generate large patient populations, and set the report logon.
class VekuDbTool
{
public:
    // Runs the command line (arguments with the program name first); returns the exit code.
    int run(const QStringList &arguments);

    // Where the embedded demo databases live when no --connection is given.
    static QString defaultConnectionString();

private:
    using Intent = hospitaldb::SchemaCheck::Intent;

    // create (Intent::Create) or upgrade (Intent::Upgrade).
    int create(const QCommandLineParser &parser, Intent intent);
    int addUser(const QCommandLineParser &parser);
    int demo(const QCommandLineParser &parser);
    int generate(const QCommandLineParser &parser);
    int reportLogon(const QCommandLineParser &parser);

    // Opens the connection of --connection (or the default) after checking an SQLite data
    // folder's files, making the folder when the intent may create the databases.
    std::unique_ptr<ado::Connection> open(const QCommandLineParser &parser, Intent intent) const;
    static QString describe(const ado::Connection &connection);
};
