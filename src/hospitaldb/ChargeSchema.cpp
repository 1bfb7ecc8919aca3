#include "ChargeSchema.h"

#include "Ddl.h"

#include "platform/ado/Connection.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

void ChargeSchema::createClinicalAreaTables(ado::Connection &c, const Ddl &ddl)
{
    // One row: the number of the next charge slip.
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbVEKUSlip (ChargeSlip BIGINT NOT NULL CHECK (ChargeSlip > 0))"_s);
    c.Execute(u"INSERT INTO CLINICAL_AREA.tbVEKUSlip (ChargeSlip) VALUES (1)"_s);

    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbVEKUBill (BillID "_s + ddl.autoId() +
              u", ChargeSlipNo TEXT NOT NULL, IdNum TEXT NOT NULL, ItemCode TEXT NOT NULL, Amount "_s +
              ddl.money() +
              u" NOT NULL, UserID TEXT, HospNum TEXT NOT NULL, DeptCode TEXT NOT NULL, "
              u"TransDate TEXT NOT NULL)"_s);
    c.Execute(ddl.createIndex(u"CLINICAL_AREA"_s, u"ixBillSlip"_s, u"tbVEKUBill"_s, u"ChargeSlipNo"_s));
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbVEKUDoctorCharge (DoctorChargeID "_s + ddl.autoId() +
              u", ChargeSlipNo TEXT NOT NULL, IdNum TEXT NOT NULL, ItemCode TEXT NOT NULL, Amount "_s +
              ddl.money() + u" NOT NULL, UserID TEXT, HospNum TEXT NOT NULL, TransDate TEXT NOT NULL)"_s);
    c.Execute(ddl.createIndex(u"CLINICAL_AREA"_s, u"ixDoctorChargeSlip"_s, u"tbVEKUDoctorCharge"_s,
                              u"ChargeSlipNo"_s));
    c.Execute(u"CREATE TABLE CLINICAL_AREA.tbVEKURequest (RequestID "_s + ddl.autoId() +
              u", HospNum TEXT NOT NULL, IdNum TEXT NOT NULL, VEKUNum TEXT, ItemCode TEXT NOT NULL, "
              u"Quantity INTEGER NOT NULL, Amount "_s +
              ddl.money() +
              u" NOT NULL, PatientType TEXT, ChargeSlipNo TEXT NOT NULL, DeptCode TEXT NOT NULL, "
              u"UserID TEXT, DoctorID TEXT, Doctor TEXT, TransDate TEXT NOT NULL)"_s);
    c.Execute(ddl.createIndex(u"CLINICAL_AREA"_s, u"ixRequestIdNum"_s, u"tbVEKURequest"_s, u"IdNum"_s));
    c.Execute(u"ALTER TABLE CLINICAL_AREA.tbVEKUCharges ADD COLUMN LocationID TEXT"_s);
}

void ChargeSchema::createPatientClass(ado::Connection &c, const Ddl &)
{
    c.Execute(u"CREATE TABLE RADIOLOGY.tbPatientClass (IdNum TEXT PRIMARY KEY, "
              u"PatientClass TEXT NOT NULL CHECK (PatientClass IN ('P', 'S')))"_s);
}

} // namespace hospitaldb
