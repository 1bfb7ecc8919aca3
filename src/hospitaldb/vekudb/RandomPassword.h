#pragma once

#include <QByteArray>

// A password made from the system's random source, in letters and digits that cannot be
// mistaken for one another when read off a screen.
class RandomPassword
{
public:
    static QByteArray make(int length = 12);
};
