#pragma once

namespace his {

// The hospital system's key-press helper; created at start-up for the system's other tools.
class KeyHelperComponent
{
};

} // namespace his
