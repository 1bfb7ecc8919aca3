#pragma once

// Fixture of the registration and visit window tests: the window test's session, and the values
// each call of the registration procedure received, in order.
#include "support/WindowTest.h"

#include "platform/ado/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"

#include <QDate>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

class UnitRecordTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_register = &spyOn(QStringLiteral("CLINICAL_AREA"), QStringLiteral("sp_VEKU_RegisterPatient"));
    }

    // A patient with one admission.
    void addPatient(const QString &hospNum, const QString &idNum,
                    const QString &lastName = QStringLiteral("DELA CRUZ"))
    {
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
        db().addPatient(patient);
        fixture::Admission admission;
        admission.idNum = idNum;
        admission.hospNum = hospNum;
        db().addAdmission(admission);
    }

    // The database's own clock, "yyyy-MM-dd HH:mm:ss".
    QString serverNow()
    {
        return connection().ExecuteFunction(QStringLiteral("CLINICAL_AREA..fn_ServerNow")).toText();
    }
    QDate serverToday() { return QDate::fromString(serverNow().left(10), Qt::ISODate); }

    // The first column of the first row, Null when there is no row.
    ado::Variant value(const QString &sql, const QList<ado::Variant> &parameters = {})
    {
        const ado::Recordset rs = connection().Execute(sql, parameters);
        return rs.Eof() ? ado::Variant() : rs.Fields(0).Value();
    }

    // The values of each call of the registration procedure, as texts.
    QList<QStringList> registerCalls() const { return m_register->callTexts(); }
    // Whether each value of the calls was passed as text (never Null).
    bool everyValueIsText() const
    {
        for (const QList<ado::Variant> &call : m_register->calls()) {
            for (const ado::Variant &argument : call) {
                if (argument.isNull() || argument.toVariant().metaType().id() != QMetaType::QString)
                    return false;
            }
        }
        return true;
    }

    static void expectOnlyBox(const QString &prompt)
    {
        const QList<forms::MsgBoxScript::Shown> &shown = forms::MsgBoxScript::shown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.at(0).prompt, prompt);
        EXPECT_EQ(shown.at(0).style, forms::vbInformation);
        EXPECT_EQ(shown.at(0).title, QStringLiteral("Message"));
    }

private:
    const testsupport::ProcedureSpy *m_register = nullptr;
};
