#include "CodeSearchProcedures.h"

#include "Ddl.h"
#include "PrefixFilter.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Error.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

const QString searchDoctorName = u"sp_SearchDoctor"_s;
const QString searchOtherRevenueName = u"sp_SearchOtherRevenue"_s;
const QString searchDosageName = u"sp_SearchDosage"_s;
const ado::ProcedureParameters searchDoctorParameters({u"Mode"_s, u"SearchText"_s}, {u"MaxRows"_s});
const ado::ProcedureParameters searchOtherRevenueParameters({u"RevenueID"_s, u"Mode"_s, u"SearchText"_s},
                                                            {u"MaxRows"_s});
const ado::ProcedureParameters searchDosageParameters({u"Mode"_s, u"SearchText"_s}, {u"MaxRows"_s});

// One picker's table: what it selects, its code and name columns, its order.
struct Source
{
    QString select;
    QString codeColumn;
    QStringList nameColumns;
    QString order;
    QStringList fields;
};

ado::Recordset search(ado::Connection &connection, const ado::ProcedureArguments &a, const Source &source,
                      QString where, QList<ado::Variant> parameters)
{
    const QString mode = a.text(u"Mode"_s).trimmed();
    const QString text = a.text(u"SearchText"_s).trimmed();
    const Ddl ddl(connection.engine());
    if (mode == u"1"_s) {
        where += ddl.nameKey(source.codeColumn) + u" = "_s + ddl.nameKey(u"?"_s);
        parameters << text;
    } else if (mode == u"0"_s) {
        const PrefixFilter filter(connection.engine(), QStringList{source.codeColumn} + source.nameColumns,
                                  text);
        where += filter.condition();
        parameters += filter.parameters();
    } else {
        throw base::Error(base::Error::BadArgument, u"Unknown search mode \""_s + mode + u"\"."_s);
    }
    QString sql = source.select + u" WHERE "_s + where + u" ORDER BY "_s + source.order;
    if (a.isGiven(u"MaxRows"_s) && a.value(u"MaxRows"_s).toInt() > 0) {
        sql += u" LIMIT ?"_s;
        parameters << a.value(u"MaxRows"_s).toInt();
    }
    return ado::Recordset(source.fields, connection.Execute(sql, parameters).rows());
}

// Whole cents as the exact amount text "1234.50".
QString amountText(qint64 cents)
{
    const QString sign = cents < 0 ? u"-"_s : QString();
    const qint64 whole = cents < 0 ? -cents : cents;
    return sign + QString::number(whole / 100) + u'.' + QString::number(whole % 100).rightJustified(2, u'0');
}

} // namespace

void CodeSearchProcedures::registerIn(ado::Catalogue &catalogue)
{
    catalogue.addProcedure(u"CLINICAL_AREA"_s, searchDoctorName, ado::Catalogue::Writes::No,
                           searchDoctorParameters, searchDoctor);
    catalogue.addProcedure(u"CLINICAL_AREA"_s, searchOtherRevenueName, ado::Catalogue::Writes::No,
                           searchOtherRevenueParameters, searchOtherRevenue);
    catalogue.addProcedure(u"CLINICAL_AREA"_s, searchDosageName, ado::Catalogue::Writes::No,
                           searchDosageParameters, searchDosage);
}

ado::Recordset CodeSearchProcedures::searchDoctor(ado::Connection &connection,
                                                  const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(searchDoctorName, searchDoctorParameters, arguments);
    const Source doctors{u"SELECT DoctorID, LastName, FirstName, MiddleName FROM CLINICAL_AREA.tbDoctor"_s,
                         u"DoctorID"_s,
                         {u"LastName"_s, u"FirstName"_s},
                         u"LastName, FirstName, DoctorID"_s,
                         {u"DoctorID"_s, u"LastName"_s, u"FirstName"_s, u"MiddleName"_s}};
    return search(connection, a, doctors, {}, {});
}

ado::Recordset CodeSearchProcedures::searchOtherRevenue(ado::Connection &connection,
                                                        const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(searchOtherRevenueName, searchOtherRevenueParameters, arguments);
    const Ddl ddl(connection.engine());
    const Source exams{u"SELECT ItemCode, OtherRevenue, "_s + ddl.cents(u"RateA"_s) +
                           u" FROM CLINICAL_AREA.tbOtherRevenue"_s,
                       u"ItemCode"_s,
                       {u"OtherRevenue"_s},
                       u"OtherRevenue, ItemCode"_s,
                       {u"ItemCode"_s, u"OtherRevenue"_s, u"RateA"_s}};
    ado::Recordset found = search(connection, a, exams,
                                  ddl.nameKey(u"RevenueID"_s) + u" = "_s + ddl.nameKey(u"?"_s) + u" AND "_s,
                                  {a.text(u"RevenueID"_s).trimmed()});
    QList<QList<ado::Variant>> rows = found.rows();
    for (QList<ado::Variant> &row : rows)
        row[2] = amountText(row.at(2).toInt());
    return ado::Recordset(exams.fields, rows);
}

ado::Recordset CodeSearchProcedures::searchDosage(ado::Connection &connection,
                                                  const QList<ado::Variant> &arguments)
{
    const ado::ProcedureArguments a(searchDosageName, searchDosageParameters, arguments);
    const Source dosages{u"SELECT DosageID, Dosage, Frequency FROM CLINICAL_AREA.tbDosage"_s,
                         u"DosageID"_s,
                         {u"Dosage"_s},
                         u"Dosage, DosageID"_s,
                         {u"DosageID"_s, u"Dosage"_s, u"Frequency"_s}};
    return search(connection, a, dosages, {}, {});
}

} // namespace hospitaldb
