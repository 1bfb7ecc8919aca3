#pragma once

#include <QIcon>

// The main window's toolbar pictures, drawn rather than shipped so they scale with the screen.
class ToolbarPictures
{
public:
    static QIcon newRegistration();
    static QIcon assessment();
};
