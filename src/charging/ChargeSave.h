#pragma once

// Posts the lines of one charge slip as one unit of work: the slip number from the counter,
// each line by its department with its fund share, its request row and its posted line. All
// or nothing: a failure rolls back everything, the slip number too.
#include "charging/ChargeLine.h"

#include <QList>
#include <QString>

namespace ado {
class Connection;
}
class clsPDAF;

class ChargeSave
{
public:
    struct Patient
    {
        QString hospNum;
        QString idNum;
        QString vekuNum;
    };
    struct Doctor
    {
        QString id;
        QString name;
    };

    ChargeSave(ado::Connection &connection, Patient patient, Doctor doctor, QString userId);

    // The slip number ("C8D"); throws, having written nothing, when any step fails.
    QString post(const QList<ChargeLine> &lines, clsPDAF &fund) const;
    // Takes the next number from the counter, inside the caller's transaction.
    static QString nextChargeSlipNo(ado::Connection &connection);

private:
    // A line of an inventory department: it moves stock.
    static bool isInventory(const ChargeLine &line);
    void postLine(const ChargeLine &line, const QString &slip, clsPDAF &fund) const;
    void postFund(const ChargeLine &line, const QString &slip, const QString &department, base::Money amount,
                  clsPDAF &fund) const;

    ado::Connection &m_connection;
    Patient m_patient;
    Doctor m_doctor;
    QString m_userId;
};
