#include "ChargeProcedures.h"

#include "Ddl.h"
#include "ProcedureValues.h"
#include "ServerClock.h"

#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureArguments.h"
#include "platform/base/Error.h"
#include "platform/base/Money.h"

using namespace Qt::StringLiterals;

namespace hospitaldb {

namespace {

using Values = QList<ado::Variant>;

const ado::ProcedureParameters nextSlipParameters(QStringList{});
const ado::ProcedureParameters addBillParameters({u"ChargeSlipNo"_s, u"IdNum"_s, u"ItemCode"_s, u"Amount"_s,
                                                  u"UserID"_s, u"HospNum"_s, u"DeptCode"_s});
const ado::ProcedureParameters doctorChargeParameters({u"ChargeSlipNo"_s, u"IdNum"_s, u"ItemCode"_s,
                                                       u"Amount"_s, u"UserID"_s, u"HospNum"_s});
const ado::ProcedureParameters saveRequestParameters({u"HospNum"_s, u"IdNum"_s, u"VEKUNum"_s, u"ItemCode"_s,
                                                      u"Quantity"_s, u"Amount"_s, u"PatientType"_s,
                                                      u"ChargeSlipNo"_s, u"DeptCode"_s, u"UserID"_s,
                                                      u"DoctorID"_s, u"Doctor"_s});
const ado::ProcedureParameters postChargeParameters({u"ChargeSlipNo"_s, u"IdNum"_s, u"HospNum"_s,
                                                     u"DeptCode"_s, u"ItemCode"_s, u"Description"_s,
                                                     u"Quantity"_s, u"Amount"_s, u"Discount"_s,
                                                     u"NetAmount"_s, u"LocationID"_s, u"UserID"_s});
const ado::ProcedureParameters getRequestParameters({u"IdNum"_s});
const ado::ProcedureParameters patientClassParameters({u"IdNum"_s});

// An amount given as a number or its text, in cents; anything else is refused.
qint64 cents(const ado::ProcedureArguments &a, const QString &name)
{
    return base::Money::fromValue(a.value(name).toVariant()).cents();
}

// A quantity: a whole number from 1 to 32,767.
int quantity(const ado::ProcedureArguments &a)
{
    bool ok = false;
    const int value = a.text(u"Quantity"_s).trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 32767)
        throw base::Error(base::Error::BadArgument, u"The quantity \""_s + a.text(u"Quantity"_s) +
                                                        u"\" is not a whole number from 1 to 32,767."_s);
    return value;
}

QString required(const ado::ProcedureArguments &a, const QString &name)
{
    const QString text = a.text(name).trimmed();
    if (text.isEmpty())
        throw base::Error(base::Error::BadArgument, name + u" is required."_s);
    return text;
}

ado::Recordset nextSlip(ado::Connection &c, const Values &arguments)
{
    const ado::ProcedureArguments a(u"sp_VEKU_NextChargeSlip"_s, nextSlipParameters, arguments);
    // One statement: no other save can read the same value between the read and the write.
    const ado::Recordset rs = c.Execute(
        u"UPDATE CLINICAL_AREA.tbVEKUSlip SET ChargeSlip = ChargeSlip + 1 RETURNING ChargeSlip - 1"_s);
    if (rs.rows().size() != 1)
        throw base::Error(base::Error::BadArgument, u"The charge slip counter has no row."_s);
    return ado::Recordset({u"ChargeSlip"_s}, {{rs.rows().at(0).at(0)}});
}

ado::Recordset addBill(ado::Connection &c, const Values &arguments)
{
    const ado::ProcedureArguments a(u"sp_veku_addbill"_s, addBillParameters, arguments);
    c.Execute(
        u"INSERT INTO CLINICAL_AREA.tbVEKUBill (ChargeSlipNo, IdNum, ItemCode, Amount, UserID, HospNum, "
        u"DeptCode, TransDate) VALUES (?, ?, ?, "_s +
            Ddl(c.engine()).centsAsMoney(u"?"_s) + u", ?, ?, ?, "_s + ServerClock::expression(c) + u')',
        {required(a, u"ChargeSlipNo"_s), required(a, u"IdNum"_s), required(a, u"ItemCode"_s),
         cents(a, u"Amount"_s), a.text(u"UserID"_s), required(a, u"HospNum"_s), required(a, u"DeptCode"_s)});
    return {};
}

ado::Recordset doctorCharge(ado::Connection &c, const Values &arguments)
{
    const ado::ProcedureArguments a(u"sp_VEKU_DoctorCharge"_s, doctorChargeParameters, arguments);
    c.Execute(u"INSERT INTO CLINICAL_AREA.tbVEKUDoctorCharge (ChargeSlipNo, IdNum, ItemCode, Amount, UserID, "
              u"HospNum, TransDate) VALUES (?, ?, ?, "_s +
                  Ddl(c.engine()).centsAsMoney(u"?"_s) + u", ?, ?, "_s + ServerClock::expression(c) + u')',
              {required(a, u"ChargeSlipNo"_s), required(a, u"IdNum"_s), required(a, u"ItemCode"_s),
               cents(a, u"Amount"_s), a.text(u"UserID"_s), required(a, u"HospNum"_s)});
    return {};
}

ado::Recordset saveRequest(ado::Connection &c, const Values &arguments)
{
    const ado::ProcedureArguments a(u"sp_VEKU_SaveRequest"_s, saveRequestParameters, arguments);
    c.Execute(
        u"INSERT INTO CLINICAL_AREA.tbVEKURequest (HospNum, IdNum, VEKUNum, ItemCode, Quantity, Amount, "
        u"PatientType, ChargeSlipNo, DeptCode, UserID, DoctorID, Doctor, TransDate) VALUES (?, ?, ?, ?, ?, "_s +
            Ddl(c.engine()).centsAsMoney(u"?"_s) + u", ?, ?, ?, ?, ?, ?, "_s + ServerClock::expression(c) +
            u')',
        {required(a, u"HospNum"_s), required(a, u"IdNum"_s), a.text(u"VEKUNum"_s), required(a, u"ItemCode"_s),
         quantity(a), cents(a, u"Amount"_s), a.text(u"PatientType"_s), required(a, u"ChargeSlipNo"_s),
         required(a, u"DeptCode"_s), a.text(u"UserID"_s), a.text(u"DoctorID"_s), a.text(u"Doctor"_s)});
    return {};
}

ado::Recordset postCharge(ado::Connection &c, const Values &arguments)
{
    const ado::ProcedureArguments a(u"sp_VEKU_PostCharge"_s, postChargeParameters, arguments);
    // The income report's table keeps floating amounts: each is written from exact cents.
    const auto amount = [&a](const QString &name) { return static_cast<double>(cents(a, name)) / 100.0; };
    c.Execute(u"INSERT INTO CLINICAL_AREA.tbVEKUCharges (ChargeSlipNo, IdNum, HospNum, DeptCode, ItemCode, "
              u"Description, Quantity, Amount, Discount, NetAmount, LocationID, UserID, TransDate) "
              u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "_s +
                  ServerClock::expression(c) + u')',
              {required(a, u"ChargeSlipNo"_s), required(a, u"IdNum"_s), required(a, u"HospNum"_s),
               required(a, u"DeptCode"_s), required(a, u"ItemCode"_s), a.text(u"Description"_s), quantity(a),
               amount(u"Amount"_s), amount(u"Discount"_s), amount(u"NetAmount"_s),
               ProcedureValues::orNull(a.text(u"LocationID"_s)), a.text(u"UserID"_s)});
    return {};
}

// The posted lines of a visit, oldest first; the window reads their columns by position.
ado::Recordset getRequest(ado::Connection &c, const Values &arguments)
{
    const ado::ProcedureArguments a(u"sp_VEKU_GetRequest"_s, getRequestParameters, arguments);
    const ado::Recordset rs = c.Execute(
        u"SELECT TransDate, ItemCode, Description, Quantity, Amount, ChargeSlipNo, UserID, HospNum, "
        u"LocationID, Discount, NetAmount, IdNum, DeptCode FROM CLINICAL_AREA.tbVEKUCharges "
        u"WHERE IdNum = ? ORDER BY TransDate, ChargeID"_s,
        {a.text(u"IdNum"_s).trimmed()});
    QList<Values> rows;
    for (Values row : rs.rows()) {
        for (const int money : {4, 9, 10})
            row[money] = base::Money::fromValue(row.at(money).toVariant()).toString();
        row[3] = QString::number(row.at(3).toVariant().toLongLong());
        rows.append(row);
    }
    return ado::Recordset(rs.fieldNames(), rows);
}

ado::Recordset patientClass(ado::Connection &c, const Values &arguments)
{
    const ado::ProcedureArguments a(u"spRadio_CheckPatientClass"_s, patientClassParameters, arguments);
    return c.Execute(u"SELECT PatientClass FROM RADIOLOGY.tbPatientClass WHERE IdNum = ?"_s,
                     {a.text(u"IdNum"_s).trimmed()});
}

} // namespace

void ChargeProcedures::registerIn(ado::Catalogue &catalogue)
{
    using Writes = ado::Catalogue::Writes;
    const QString clinicalArea = u"CLINICAL_AREA"_s;
    catalogue.addProcedure(clinicalArea, u"sp_VEKU_NextChargeSlip"_s, Writes::Yes, nextSlipParameters,
                           nextSlip);
    catalogue.addProcedure(clinicalArea, u"sp_veku_addbill"_s, Writes::Yes, addBillParameters, addBill);
    catalogue.addProcedure(clinicalArea, u"sp_VEKU_DoctorCharge"_s, Writes::Yes, doctorChargeParameters,
                           doctorCharge);
    catalogue.addProcedure(clinicalArea, u"sp_VEKU_SaveRequest"_s, Writes::Yes, saveRequestParameters,
                           saveRequest);
    catalogue.addProcedure(clinicalArea, u"sp_VEKU_PostCharge"_s, Writes::Yes, postChargeParameters,
                           postCharge);
    catalogue.addProcedure(clinicalArea, u"sp_VEKU_GetRequest"_s, Writes::No, getRequestParameters,
                           getRequest);
    catalogue.addProcedure(u"RADIOLOGY"_s, u"spRadio_CheckPatientClass"_s, Writes::No, patientClassParameters,
                           patientClass);
}

} // namespace hospitaldb
