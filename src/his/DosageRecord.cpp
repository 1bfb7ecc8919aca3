/*
 * Turns the current row of a dosage search into a record; the number of doses is narrowed to int
 * on the way.
 */
#include "his/DosageRecord.h"

#include "platform/ado/Recordset.h"

using namespace Qt::StringLiterals;

namespace his {

DosageRecord DosageRecord::fromRow(const ado::Recordset &rs)
{
    DosageRecord dosage;
    dosage.m_resultCode = rs.Fields(u"DosageID"_s).Value().toText();
    dosage.m_dosage = rs.Fields(u"Dosage"_s).Value().toText();
    dosage.m_frequency = static_cast<int>(rs.Fields(u"Frequency"_s).Value().toInt());
    return dosage;
}

} // namespace his
