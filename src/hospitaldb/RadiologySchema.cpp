#include "RadiologySchema.h"

#include "ChargeSchema.h"
#include "Ddl.h"

#include "platform/ado/Connection.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

// Discount types of the patients and the discount rates by type, social-service
// classification and revenue code.
void createDiscountTables(ado::Connection &c, const Ddl &ddl)
{
    // IdNum null: the type holds for every stay of the patient; a row of the stay comes first.
    c.Execute(u"CREATE TABLE RADIOLOGY.tbPatientDiscount (PatientDiscountID "_s + ddl.autoId() +
              u", HospNum TEXT NOT NULL, IdNum TEXT, DiscType TEXT NOT NULL)"_s);
    c.Execute(ddl.createIndex(u"RADIOLOGY"_s, u"ixPatientDiscountHospNum"_s, u"tbPatientDiscount"_s,
                              u"HospNum, IdNum"_s));
    // The rate in hundredths of a percent (2000 is 20%), an exact whole number on both engines;
    // MSSClassification empty for patients without one.
    c.Execute(u"CREATE TABLE RADIOLOGY.tbDiscountRate (DiscType TEXT NOT NULL, "
              u"MSSClassification TEXT NOT NULL DEFAULT '', RevenueID TEXT NOT NULL, "
              u"RateHundredths INTEGER NOT NULL CHECK (RateHundredths BETWEEN 0 AND 10000), "
              u"PRIMARY KEY (DiscType, MSSClassification, RevenueID))"_s);
}

} // namespace

SchemaModule RadiologySchema::module()
{
    // Step 1 only marks the database as created.
    return {u"RADIOLOGY"_s,
            {{1, [](ado::Connection &, const Ddl &) {}},
             {2, createDiscountTables},
             {3, ChargeSchema::createPatientClass}}};
}

} // namespace hospitaldb
