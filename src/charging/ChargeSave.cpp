/*
 * Turns the lines of an entry grid into one numbered charge slip. Inside a single transaction,
 * post takes the slip number, writes the stock movements of the inventory lines together, then
 * hands each line to postLine. That method picks a procedure by department, offers the charge to
 * the patient's fund through postFund, and records the request and the posted line. The stock and
 * fund steps go through globals rather than m_connection, so for a roll-back to cover them those
 * globals must use the same connection.
 */
#include "charging/ChargeSave.h"

#include "charging/clsPDAF.h"
#include "charging/PostStockCard.h"
#include "his/DrugComponent.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProcedureCall.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Transaction.h"
#include "program/modGlobals.h"

#include <QDateTime>

#include <utility>

using namespace Qt::StringLiterals;

// The connection is held by reference and must outlive this object; patient, doctor and user are
// kept as its own copies.
ChargeSave::ChargeSave(ado::Connection &connection, Patient patient, Doctor doctor, QString userId)
    : m_connection(connection), m_patient(std::move(patient)), m_doctor(std::move(doctor)),
      m_userId(std::move(userId))
{
}

// The counter's value is read as a whole number and set between the two letters, so no decimal or
// padding from the database reaches the slip number.
QString ChargeSave::nextChargeSlipNo(ado::Connection &connection)
{
    const ado::Recordset rs =
        connection.ExecuteProcedure(ado::ProcedureCall(u"CLINICAL_AREA..sp_VEKU_NextChargeSlip"_s));
    return u"C"_s + QString::number(rs.Fields(u"ChargeSlip"_s).Value().toVariant().toLongLong()) + u"D"_s;
}

// Three conditions together: neither this department's own line nor a doctor's, and a location to
// take stock from. A line of another department without a location therefore moves no stock.
bool ChargeSave::isInventory(const ChargeLine &line)
{
    return line.department != modGlobals::gDepartmentCode && line.department != u"MD"_s &&
           !line.location.isEmpty();
}

QString ChargeSave::post(const QList<ChargeLine> &lines, clsPDAF &fund) const
{
    // Opened before the counter is touched, so that a later failure gives the number back as well.
    ado::Transaction transaction(m_connection);
    const QString slip = nextChargeSlipNo(m_connection);
    // The slip's stock-card movements go in one write with one time stamp: a posting, not a
    // movement per line.
    const QDateTime stamp = QDateTime::currentDateTime();
    // Collected in a first pass over the lines, before anything is posted for them. A movement
    // carries the net amount, with the discount beside it.
    QList<his::StockCardArgs> movements;
    for (const ChargeLine &line : lines) {
        if (isInventory(line))
            movements.append(modMain::StockCardMovement(
                line.inventoryCode, m_patient.hospNum, m_patient.idNum, line.code, slip, line.quantity,
                line.netAmount, QString(), line.location, u"OPD"_s, line.discount, 1, stamp));
    }
    modGlobals::gDrug->Drug().AppendStockCards(movements);
    for (const ChargeLine &line : lines)
        postLine(line, slip, fund);
    transaction.commit();
    return slip;
}

// The department decides the first step: this department's own lines and doctor's lines each have
// a procedure, while inventory lines had their stock written in post and need just the fund step
// here. The own department is tested first, so a location on such a line changes nothing. The
// request row and the posted line follow for every line.
void ChargeSave::postLine(const ChargeLine &line, const QString &slip, clsPDAF &fund) const
{
    const QString amountText = line.amount.toPlainString();
    if (line.department == modGlobals::gDepartmentCode) {
        m_connection.ExecuteProcedure(ado::ProcedureCall(u"CLINICAL_AREA..sp_veku_addbill"_s)
                                          .set(u"ChargeSlipNo"_s, slip)
                                          .set(u"IdNum"_s, m_patient.idNum)
                                          .set(u"ItemCode"_s, line.code)
                                          .set(u"Amount"_s, amountText)
                                          .set(u"UserID"_s, m_userId)
                                          .set(u"HospNum"_s, m_patient.hospNum)
                                          .set(u"DeptCode"_s, modGlobals::gDepartmentCode));
        // Own and doctor's lines offer the fund their amount before discount.
        postFund(line, slip, u"CY"_s, line.amount, fund);
    } else if (line.department == u"MD"_s) {
        m_connection.ExecuteProcedure(ado::ProcedureCall(u"CLINICAL_AREA..sp_VEKU_DoctorCharge"_s)
                                          .set(u"ChargeSlipNo"_s, slip)
                                          .set(u"IdNum"_s, m_patient.idNum)
                                          .set(u"ItemCode"_s, line.code)
                                          .set(u"Amount"_s, amountText)
                                          .set(u"UserID"_s, m_userId)
                                          .set(u"HospNum"_s, m_patient.hospNum));
        postFund(line, slip, u"MD"_s, line.amount, fund);
    } else if (isInventory(line)) {
        // Inventory lines offer the net amount: with an amount of 100.00, a discount of 20.00 and
        // a net of 80.00, the fund is asked for 80.00.
        postFund(line, slip, u"CY"_s, line.netAmount, fund);
    }
    // Lines of other departments post nothing of their own but are recorded like the others.
    m_connection.ExecuteProcedure(ado::ProcedureCall(u"CLINICAL_AREA..sp_VEKU_SaveRequest"_s)
                                      .set(u"HospNum"_s, m_patient.hospNum)
                                      .set(u"IdNum"_s, m_patient.idNum)
                                      .set(u"VEKUNum"_s, m_patient.vekuNum)
                                      .set(u"ItemCode"_s, line.code)
                                      .set(u"Quantity"_s, QString::number(line.quantity))
                                      .set(u"Amount"_s, amountText)
                                      .set(u"PatientType"_s, u"OPD"_s)
                                      .set(u"ChargeSlipNo"_s, slip)
                                      .set(u"DeptCode"_s, line.department)
                                      .set(u"UserID"_s, m_userId)
                                      .set(u"DoctorID"_s, m_doctor.id)
                                      .set(u"Doctor"_s, m_doctor.name));
    // The posted line keeps amount, discount and net amount side by side, whereas the request row
    // above has the amount alone.
    m_connection.ExecuteProcedure(ado::ProcedureCall(u"CLINICAL_AREA..sp_VEKU_PostCharge"_s)
                                      .set(u"ChargeSlipNo"_s, slip)
                                      .set(u"IdNum"_s, m_patient.idNum)
                                      .set(u"HospNum"_s, m_patient.hospNum)
                                      .set(u"DeptCode"_s, line.department)
                                      .set(u"ItemCode"_s, line.code)
                                      .set(u"Description"_s, line.description)
                                      .set(u"Quantity"_s, QString::number(line.quantity))
                                      .set(u"Amount"_s, amountText)
                                      .set(u"Discount"_s, line.discount.toPlainString())
                                      .set(u"NetAmount"_s, line.netAmount.toPlainString())
                                      .set(u"LocationID"_s, line.location)
                                      .set(u"UserID"_s, m_userId));
}

// One fund object serves all lines of the slip, so every value is set again here; one left out
// would carry over from the line before. The department doubles as the revenue ID.
void ChargeSave::postFund(const ChargeLine &line, const QString &slip, const QString &department,
                          base::Money amount, clsPDAF &fund) const
{
    fund.setAccountNum(QString());
    fund.setDeptID(department);
    fund.setDrCr(u"C"_s);
    fund.setHospNum(m_patient.hospNum);
    fund.setIdNum(m_patient.idNum);
    fund.setItemAmount(amount);
    fund.setItemID(line.code);
    fund.setRefNum(slip);
    fund.setRevenueID(department);
    fund.setUserID(m_userId);
    // With_Fund has to run after the setters, because it loads the accounts for the patient and
    // revenue ID just set, and before Save_PDAF, which spreads the amount over those accounts.
    if (fund.With_Fund() && line.amount.isPositive())
        fund.Save_PDAF();
}
