#pragma once

namespace his {

// The laboratory result display of the hospital system.
class LabResultViewerComponent
{
};

} // namespace his
