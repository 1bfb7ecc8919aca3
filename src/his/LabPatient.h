#pragma once

#include <QString>

namespace his {

// The patient and request the laboratory result viewer is asked to show.
struct LabPatient
{
    QString hospitalNumber;
    QString idNumber;
    QString roomNumber;
    QString patientName;
    QString age;
    QString sex;
    QString status;
    QString userId;
    QString chargeSlipNumber;
    QString requestNumber;
};

} // namespace his
