#pragma once

// The request checks of the global module that the request entry windows run before they take
// an item: already requested for the admission, or processed today.
#include <QString>

namespace modMain {

// True (refuse) when the item is still pending for the admission in the department; says when
// it was requested.
bool CheckExamStatus(const QString &IdNum, const QString &ItemCode, const QString &Dept);
// True (refuse) when the item was processed today and the user does not want to repeat it.
bool CheckExamPosted(const QString &IdNum, const QString &ItemCode, const QString &Dept);

} // namespace modMain
