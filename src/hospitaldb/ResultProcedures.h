#pragma once

#include "platform/ado/Recordset.h"
#include "platform/ado/Variant.h"

#include <QList>

namespace ado {
class Catalogue;
class Connection;
} // namespace ado

namespace hospitaldb {

// The other departments' results of one admission, newest first: radiology (X-ray, ultrasound,
// CT) from the nursing station, the heart station and rehabilitation medicine, and the
// laboratory's resulted examinations. The admission number is matched exactly.
class ResultProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);

    // (IdNum): TRANS. NO, EXAM. NAME, TRANS. DATE, RESULT DATE, DR. LASTNAME, DR. FIRSTNAME,
    // DR. MIDDLENAME, Interpretation.
    static ado::Recordset xray(ado::Connection &connection, const QList<ado::Variant> &arguments);
    static ado::Recordset ultrasound(ado::Connection &connection, const QList<ado::Variant> &arguments);
    static ado::Recordset ct(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // (IdNum).
    static ado::Recordset heart(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // (IdNum).
    static ado::Recordset rehabilitation(ado::Connection &connection, const QList<ado::Variant> &arguments);
    // (HospNum, IdNum).
    static ado::Recordset labExams(ado::Connection &connection, const QList<ado::Variant> &arguments);
};

} // namespace hospitaldb
