#pragma once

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
    int create(const QCommandLineParser &parser);
    int addUser(const QCommandLineParser &parser);
    int demo(const QCommandLineParser &parser);
    int generate(const QCommandLineParser &parser);
    int reportLogon(const QCommandLineParser &parser);

    // Opens the connection of --connection (or the default), making an SQLite data folder
    // when asked to.
    std::unique_ptr<ado::Connection> open(const QCommandLineParser &parser, bool makeFolder) const;
    static QString describe(const ado::Connection &connection);
};
