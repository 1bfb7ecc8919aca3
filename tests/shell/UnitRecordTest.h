/*
 * Puts a recording wrapper around one catalogue procedure for the length of a test and restores
 * the original entry afterwards. SetUp() creates the database, makes the current user on its
 * connection and then swaps the entry. From there on, each call through the catalogue is noted in
 * m_calls and passed on to the real procedure, so the data still changes as usual. Tests add
 * patients, drive the windows and then check both the rows, through value(), and the recorded
 * arguments. The catalogue, scripts and globals outlive a single test, so a derived class that
 * overrides SetUp() or TearDown() has to call the ones here.
 */
#pragma once

// Fixture of the registration and visit window tests: a fresh hospital database of the engine
// under test, a nurse logged in without the dialog, modal windows and message boxes scripted,
// and the values each call of the registration procedure received, in order.
#include "fixture/HospitalDatabase.h"
#include "support/EngineTest.h"
#include "support/Printers.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Catalogue.h"
#include "platform/ado/Connection.h"
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"

#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

class UnitRecordTest : public testing::TestWithParam<ado::ConnectionString::Engine>
{
protected:
    void SetUp() override
    {
        // Comes first because the current user below is built on this database's connection.
        m_db = std::make_unique<fixture::HospitalDatabase>(GetParam());
        modGlobals::gCurrentUser =
            his::CurrentUserComponent::forSession(m_db->connection(), QStringLiteral("1001"),
                                                  QStringLiteral("Test Nurse"), QStringLiteral("localhost"));
        forms::ModalRunner::setTestMode(true);
        // Scripts and boxes left by an earlier test would otherwise answer or be counted in this
        // one.
        forms::ModalRunner::clearScripts();
        forms::MsgBoxScript::enable();
        forms::MsgBoxScript::clear();

        ado::Catalogue &catalogue = ado::Catalogue::instance();
        const ado::Catalogue::ProcedureEntry *procedure = catalogue.procedure(database(), procedureName());
        // A failure leaves SetUp() here with m_spying still false, which keeps TearDown() from
        // registering an empty entry.
        ASSERT_NE(procedure, nullptr);
        // Copied, because the pointer leads to the catalogue's entry, which the addProcedure()
        // call below replaces.
        m_procedure = *procedure;
        m_spying = true;
        // Writes and parameters are passed on unchanged, so callers meet the same procedure as
        // before. The wrapper holds the original call by value and this fixture by pointer, so it
        // must not stay registered once the test is over.
        catalogue.addProcedure(
            database(), procedureName(), m_procedure.writes, m_procedure.parameters,
            [this, call = m_procedure.call](ado::Connection &c, const QList<ado::Variant> &args) {
                // Recorded before the real call, so a call that fails is still counted.
                m_calls.append(args);
                return call(c, args);
            });
    }

    void TearDown() override
    {
        if (m_spying)
            ado::Catalogue::instance().addProcedure(database(), procedureName(), m_procedure.writes,
                                                    m_procedure.parameters, m_procedure.call);
        // Windows go before the globals and the database, which they may still use while being
        // destroyed.
        forms::DefaultInstances::destroyAll();
        forms::Form::setMdiArea(nullptr);
        modGlobals::reset();
        forms::ModalRunner::clearScripts();
        forms::ModalRunner::setTestMode(false);
        forms::MsgBoxScript::disable();
        forms::MsgBoxScript::clear();
        // Objects released with deleteLater() are destroyed only when this event is delivered.
        // Forcing it here keeps them from outliving the database reset on the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    fixture::HospitalDatabase &db() { return *m_db; }
    ado::Connection &connection() { return *m_db->connection(); }
    bool isSqlite() const { return GetParam() == ado::ConnectionString::Engine::Sqlite; }

    // A patient with one admission.
    void addPatient(const QString &hospNum, const QString &idNum,
                    const QString &lastName = QStringLiteral("DELA CRUZ"))
    {
        // Only the two numbers and the last name vary, so two calls with the default last name
        // give namesakes that differ in their numbers alone.
        fixture::Patient patient;
        patient.hospNum = hospNum;
        patient.lastName = lastName;
        patient.firstName = QStringLiteral("MARIA");
        patient.middleName = QStringLiteral("SANTOS");
        patient.houseStreet = QStringLiteral("12 Rizal St.");
        patient.barangay = QStringLiteral("San Roque");
        patient.town = QStringLiteral("Tarlac");
        patient.province = QStringLiteral("Tarlac");
        patient.occupation = QStringLiteral("Teacher");
        m_db->addPatient(patient);
        fixture::Admission admission;
        admission.idNum = idNum;
        // The shared hospNum ties the admission to the patient added just before.
        admission.hospNum = hospNum;
        m_db->addAdmission(admission);
    }

    // The database's own clock, "yyyy-MM-dd HH:mm:ss".
    QString serverNow()
    {
        return connection().ExecuteFunction(QStringLiteral("CLINICAL_AREA..fn_ServerNow")).toText();
    }
    // Takes the day from the database's clock, not the test machine's: "2024-03-05 14:07:09" is
    // cut to "2024-03-05" and parsed as an ISO date.
    QDate serverToday() { return QDate::fromString(serverNow().left(10), Qt::ISODate); }

    // The first column of the first row, Null when there is no row.
    ado::Variant value(const QString &sql, const QList<ado::Variant> &parameters = {})
    {
        const ado::Recordset rs = connection().Execute(sql, parameters);
        // A Null result can therefore mean either no row or a Null in the column.
        return rs.Eof() ? ado::Variant() : rs.Fields(0).Value();
    }

    // The values of each call of the registration procedure, as texts.
    QList<QStringList> registerCalls() const
    {
        // Turning the values into texts hides their type, which everyValueIsText() checks
        // separately.
        QList<QStringList> calls;
        for (const QList<ado::Variant> &call : m_calls) {
            QStringList texts;
            for (const ado::Variant &argument : call)
                texts << argument.toText();
            calls << texts;
        }
        return calls;
    }
    // Whether each value of the calls was passed as text (never Null).
    bool everyValueIsText() const
    {
        // A number 5 would look right in registerCalls() but fails here. Without any recorded call
        // the result is true, so check the number of calls as well.
        for (const QList<ado::Variant> &call : m_calls) {
            for (const ado::Variant &argument : call) {
                if (argument.isNull() || argument.toVariant().metaType().id() != QMetaType::QString)
                    return false;
            }
        }
        return true;
    }

    // Counts the boxes since the last clear, so a second box fails the check even if the first is
    // right. The ASSERT protects at(0) but leaves only this helper; the calling test goes on.
    static void expectOnlyBox(const QString &prompt)
    {
        const QList<forms::MsgBoxScript::Shown> &shown = forms::MsgBoxScript::shown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.at(0).prompt, prompt);
        EXPECT_EQ(shown.at(0).style, forms::vbInformation);
        EXPECT_EQ(shown.at(0).title, QStringLiteral("Message"));
    }

private:
    static QString database() { return QStringLiteral("CLINICAL_AREA"); }
    static QString procedureName() { return QStringLiteral("sp_VEKU_RegisterPatient"); }

    std::unique_ptr<fixture::HospitalDatabase> m_db;
    ado::Catalogue::ProcedureEntry m_procedure;
    // True only once m_procedure holds the real entry, which makes it the condition for restoring.
    bool m_spying = false;
    QList<QList<ado::Variant>> m_calls;
};
