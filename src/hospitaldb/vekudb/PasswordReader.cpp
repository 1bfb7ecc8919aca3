/*
 * Obtains a password as raw bytes and leaves wiping the returned one to the caller. read() adds
 * the rules for a user's password to what readAny() delivers, and readAny() chooses between two
 * matching terminal entries and one line of standard input. Both ways end in readLine().
 */
#include "PasswordReader.h"

#include <QTextStream>
#include <QUtf8StringView>

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype minimumLength = 8;

// Terminal echo off for as long as it lives.
class EchoOff
{
public:
    EchoOff()
    {
        // Only settings that were really read are changed and later put back.
        m_saved = tcgetattr(STDIN_FILENO, &m_old) == 0;
        if (m_saved) {
            termios quiet = m_old;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // TCSAFLUSH also discards input typed but not yet read, so keys pressed before the
            // prompt do not end up in the password.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    ~EchoOff()
    {
        if (m_saved)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_old);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    termios m_old{};
    bool m_saved = false;
};

// Ends at a newline or at the end of input, and drops one carriage return, so "secret\r\n" gives
// "secret". Input that ends at once gives an empty line.
QByteArray readLine()
{
    QByteArray line;
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin))
        line.append(static_cast<char>(c));
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

void wipe(QByteArray &secret)
{
    // sodium_memzero is used because the compiler may drop an ordinary memset on memory that is
    // not read again.
    if (!secret.isEmpty())
        sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
    secret.clear();
}

} // namespace

QByteArray PasswordReader::read(const QString &prompt)
{
    QByteArray password = readAny(prompt);
    if (password.isEmpty())
        throw std::runtime_error("No password was given; nothing was changed.");
    if (password.size() < minimumLength) {
        wipe(password);
        throw std::runtime_error("The password needs at least 8 characters; nothing was changed.");
    }
    // The login takes typed text: a password it cannot receive could never be used.
    if (password.contains('\0')) {
        wipe(password);
        throw std::runtime_error("The password holds a NUL character, which cannot be typed at the login; "
                                 "nothing was changed.");
    }
    if (!QUtf8StringView(password).isValidUtf8()) {
        wipe(password);
        throw std::runtime_error("The password is not valid UTF-8 text, which cannot be typed at the login; "
                                 "nothing was changed.");
    }
    return password;
}

QByteArray PasswordReader::readAny(const QString &prompt)
{
    if (!isatty(STDIN_FILENO))
        return readStandardInputLine();
    QByteArray password = readTerminalLine(prompt);
    QByteArray again = readTerminalLine(u"Repeat the password: "_s);
    const bool same = again == password;
    // The comparison is already made, so the second copy can be wiped whatever its result.
    wipe(again);
    if (!same) {
        wipe(password);
        throw std::runtime_error("The two passwords differ; nothing was changed.");
    }
    return password;
}

QByteArray PasswordReader::readTerminalLine(const QString &prompt)
{
    // The prompt goes to stderr, which keeps it out of redirected standard output.
    QTextStream terminal(stderr);
    terminal << prompt << Qt::flush;
    QByteArray line;
    {
        const EchoOff quiet;
        line = readLine();
    }
    // The user's Enter was not echoed, so the line break is written here.
    terminal << Qt::endl;
    return line;
}

QByteArray PasswordReader::readStandardInputLine()
{
    return readLine();
}
