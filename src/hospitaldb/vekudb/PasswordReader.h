#pragma once

#include <QByteArray>
#include <QString>

// Reads a new password for vekudb: from the terminal without echo, asked twice, or as the
// first line of standard input when that is not a terminal. Never from the command line.
class PasswordReader
{
public:
    // Throws std::runtime_error with the reason when no usable password was given.
    static QByteArray read(const QString &prompt);
    // The same without the rules of a user's password: empty allowed, any length (the logon
    // of another system). Throws std::runtime_error when the two terminal entries differ.
    static QByteArray readAny(const QString &prompt);

private:
    static QByteArray readTerminalLine(const QString &prompt);
    static QByteArray readStandardInputLine();
};
