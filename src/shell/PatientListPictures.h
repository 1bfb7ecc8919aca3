#pragma once

#include <QIcon>

// The patient list's small pictures: the star of a unit patient and the header's sort arrows.
class PatientListPictures
{
public:
    static QIcon star();
    static QIcon arrowUp();
    static QIcon arrowDown();
    // Keeps a header's text where it stands when its arrow goes.
    static QIcon blank();
};
