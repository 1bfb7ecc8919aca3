/*
 * Ties the five schema modules and the procedure classes to the connection layer. Creating,
 * upgrading, checking and looking up versions by name all work from the one list in schemaModules,
 * so they agree on which databases there are; the intent handed to the schema classes tells the
 * first three apart. Registration is a separate step and has to come before a SQLite connection is
 * opened, since building the last-name keys needs the upper() it installs.
 */
#include "HospitalDatabases.h"

#include "BillingSchema.h"
#include "ChargeProcedures.h"
#include "ClinicalAreaSchema.h"
#include "CodeSearchProcedures.h"
#include "ConfinementProcedures.h"
#include "DiscountProcedures.h"
#include "FundProcedures.h"
#include "NurseLogBookProcedures.h"
#include "PatientDataSchema.h"
#include "PatientRecordProcedures.h"
#include "PatientSearchProcedures.h"
#include "RadiologySchema.h"
#include "RegistrationProcedures.h"
#include "RequestProcedures.h"
#include "ResultProcedures.h"
#include "RevenueProcedures.h"
#include "SchemaCheck.h"
#include "SchemaUpgrader.h"
#include "SqliteFunctions.h"
#include "StationSchema.h"
#include "Users.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"

#include <mutex>

using namespace Qt::StringLiterals;

namespace hospitaldb {

QList<SchemaModule> schemaModules()
{
    return {PatientDataSchema::module(), ClinicalAreaSchema::module(), BillingSchema::module(),
            RadiologySchema::module(), StationSchema::module()};
}

void registerProcedures()
{
    static std::once_flag once;
    // Concurrent callers wait here until the first has finished registering; if it throws, the
    // next call runs the whole block again.
    std::call_once(once, [] {
        SqliteFunctions::install();
        ado::Catalogue &catalogue = ado::Catalogue::instance();
        PatientSearchProcedures::registerIn(catalogue);
        RegistrationProcedures::registerIn(catalogue);
        RequestProcedures::registerIn(catalogue);
        NurseLogBookProcedures::registerIn(catalogue);
        ResultProcedures::registerIn(catalogue);
        RevenueProcedures::registerIn(catalogue);
        CodeSearchProcedures::registerIn(catalogue);
        DiscountProcedures::registerIn(catalogue);
        FundProcedures::registerIn(catalogue);
        ChargeProcedures::registerIn(catalogue);
        Users::registerIn(catalogue);
        PatientRecordProcedures::registerIn(catalogue);
        ConfinementProcedures::registerIn(catalogue);
        // Takes no account of its arguments: the answer is worked out anew on each call, from the
        // connection the function is called on.
        catalogue.addFunction(u"CLINICAL_AREA"_s, u"fn_SchemaCheck"_s,
                              [](ado::Connection &connection, const QList<ado::Variant> &) {
                                  return ado::Variant(schemaProblem(connection));
                              });
    });
}

void createOrUpgrade(ado::Connection &connection)
{
    SchemaUpgrader::upgrade(connection, schemaModules(), SchemaCheck::Intent::Upgrade);
}

void create(ado::Connection &connection)
{
    SchemaUpgrader::upgrade(connection, schemaModules(), SchemaCheck::Intent::Create);
}

QString schemaProblem(ado::Connection &connection)
{
    return SchemaCheck::problem(connection, schemaModules(), SchemaCheck::Intent::Use);
}

int schemaVersion(ado::Connection &connection, const QString &database)
{
    return SchemaUpgrader::version(connection, database);
}

// The name matches in any letter case, and the last step of the list gives the version, so steps
// must stay in ascending order: "patient_data" gives 8, the number of that module's final step. A
// module without steps is passed over, as constLast() needs a non-empty list.
int currentVersion(const QString &database)
{
    for (const SchemaModule &module : schemaModules())
        if (module.database.compare(database, Qt::CaseInsensitive) == 0 && !module.steps.isEmpty())
            return module.steps.constLast().version;
    return 0;
}

} // namespace hospitaldb
