#pragma once

namespace forms {

// Names the program to the toolkit. It sets no display name on purpose: Qt appends one to
// every window title the window system shows, and each window's title is its caption alone.
void nameApplication();

} // namespace forms
