#pragma once

class QWidget;

// Sizes are given in twips (1440 an inch); controls keep the twips they were given and draw
// at the screen's resolution (15 twips a pixel at 96 DPI).
namespace forms::twips {

int toPixels(int twips);
int fromPixels(int pixels);

// Places the widget and remembers its twips for left()/top()/width()/height(), which give
// them back while the widget stays where they put it.
void setGeometry(QWidget *widget, int left, int top, int width, int height);
int left(const QWidget *widget);
int top(const QWidget *widget);
int width(const QWidget *widget);
int height(const QWidget *widget);

// The size of the screen.
int screenWidth();
int screenHeight();

} // namespace forms::twips
