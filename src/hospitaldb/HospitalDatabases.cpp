#include "HospitalDatabases.h"

#include "BillingSchema.h"
#include "ClinicalAreaSchema.h"
#include "PatientDataSchema.h"
#include "PatientSearchProcedures.h"
#include "RadiologySchema.h"
#include "RegistrationProcedures.h"
#include "RequestProcedures.h"
#include "ResultProcedures.h"
#include "SchemaUpgrader.h"
#include "StationSchema.h"
#include "Users.h"

#include "platform/ado/Catalogue.h"

#include <mutex>

namespace hospitaldb {

namespace {

QList<SchemaModule> modules()
{
    return {PatientDataSchema::module(), ClinicalAreaSchema::module(), BillingSchema::module(),
            RadiologySchema::module(), StationSchema::module()};
}

} // namespace

void registerProcedures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ado::Catalogue &catalogue = ado::Catalogue::instance();
        PatientSearchProcedures::registerIn(catalogue);
        RegistrationProcedures::registerIn(catalogue);
        RequestProcedures::registerIn(catalogue);
        ResultProcedures::registerIn(catalogue);
        Users::registerIn(catalogue);
    });
}

void createOrUpgrade(ado::Connection &connection)
{
    for (const SchemaModule &module : modules())
        SchemaUpgrader::upgrade(connection, module);
}

int schemaVersion(ado::Connection &connection, const QString &database)
{
    return SchemaUpgrader::version(connection, database);
}

int currentVersion(const QString &database)
{
    for (const SchemaModule &module : modules())
        if (module.database.compare(database, Qt::CaseInsensitive) == 0 && !module.steps.isEmpty())
            return module.steps.constLast().version;
    return 0;
}

} // namespace hospitaldb
