#pragma once

#include "his/LabPatient.h"

#include <QString>

#include <memory>

namespace ado {
class Connection;
}

namespace his {

// The laboratory result display of the hospital system: given the patient and one request, it
// shows that request's resulted exams in a modal window from which the user may print.
class LabResultViewerComponent
{
public:
    // The caller's connection object itself (not a copy).
    void setSQLConnection(std::shared_ptr<ado::Connection> connection)
    {
        m_connection = std::move(connection);
    }
    std::shared_ptr<ado::Connection> SQLConnection() const { return m_connection; }

    void setHospitalNumber(const QString &value) { m_patient.hospitalNumber = value; }
    void setIDNumber(const QString &value) { m_patient.idNumber = value; }
    void setRoomNumber(const QString &value) { m_patient.roomNumber = value; }
    void setPatientName(const QString &value) { m_patient.patientName = value; }
    void setAge(const QString &value) { m_patient.age = value; }
    void setSex(const QString &value) { m_patient.sex = value; }
    void setStatus(const QString &value) { m_patient.status = value; }
    void setUserID(const QString &value) { m_patient.userId = value; }
    void setCSnumber(const QString &value) { m_patient.chargeSlipNumber = value; }
    void setRequestNum(const QString &value) { m_patient.requestNumber = value; }
    // True makes Print the window's default button, so that Enter prints; nothing is ever
    // printed without the user asking.
    void setautoprint(bool value) { m_autoprint = value; }

    const LabPatient &patient() const { return m_patient; }
    bool autoprint() const { return m_autoprint; }

    // Opens the results window modally and returns when it closes. Throws base::Error when no
    // connection was set.
    void Show_Results();

private:
    std::shared_ptr<ado::Connection> m_connection;
    LabPatient m_patient;
    bool m_autoprint = false;
};

} // namespace his
