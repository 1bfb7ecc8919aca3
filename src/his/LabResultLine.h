#pragma once

#include <QList>
#include <QString>

namespace ado {
class Connection;
}

namespace his {

// One value of a resulted laboratory exam, with its unit and reference range.
struct LabResultLine
{
    QString examCode;
    QString examName;
    QString sectionName;
    QString resultDate;
    QString testName;
    QString value;
    QString unit;
    QString referenceRange;

    // Every value of the request's exams for the admission, exam by exam in line order; an exam
    // resulted without values gives one line with its name only.
    static QList<LabResultLine> ofRequest(ado::Connection &connection, const QString &idNumber,
                                          const QString &requestNumber);
};

} // namespace his
