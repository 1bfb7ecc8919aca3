/*
 * Draws each character independently with randombytes_uniform, which favours no index; a length of
 * zero or less gives an empty password.
 */
#include "RandomPassword.h"

#include <sodium.h>

#include <stdexcept>

QByteArray RandomPassword::make(int length)
{
    static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    if (sodium_init() < 0)
        throw std::runtime_error("The random source cannot start.");
    QByteArray password;
    password.reserve(length);
    // sizeof counts the alphabet's closing NUL, so one is subtracted to keep it from being drawn.
    for (int i = 0; i < length; ++i)
        password.append(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return password;
}
