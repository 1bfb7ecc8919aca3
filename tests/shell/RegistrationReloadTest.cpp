// The registration window after a load that failed half-way for one patient: the next
// patient's opening loads afresh, and shows and saves that patient's own record.
#include "support/WindowTest.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "shell/frmRegistration.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString Database = u"CLINICAL_AREA"_s;
const QString SearchProcedure = u"sp_VEKU_SearchPatientData"_s;

// The record without one of its columns, as a procedure that changed under the program gives it.
ado::Recordset without(ado::Recordset rs, const QString &column)
{
    // Names and values lose the same position, so the remaining columns still line up. The column
    // has to exist in the recordset: indexOf gives -1 for an absent name, and removeAt takes only
    // valid positions.
    QStringList names = rs.fieldNames();
    const qsizetype dropped = names.indexOf(column);
    names.removeAt(dropped);
    QList<QList<ado::Variant>> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        QList<ado::Variant> row;
        for (int index = 0; index < rs.FieldCount(); ++index) {
            if (index != dropped)
                row << rs.Fields(index).Value();
        }
        rows << row;
    }
    return ado::Recordset(names, rows);
}

class RegistrationReloadTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because spyOn belongs to the fixture it prepares.
        WindowTest::SetUp();
        m_search = &spyOn(Database, SearchProcedure);
    }

    void addRegistered(const QString &hospNum, const QString &idNum, const QString &vekuNum,
                       const QString &diagnosis)
    {
        // The patient comes first, then the stay, then the unit's registration that points to
        // both. The diagnosis follows as an UPDATE, which would change nothing if the registration
        // were not there yet.
        db().addPatient({.hospNum = hospNum, .lastName = u"DELA CRUZ"_s, .firstName = u"MARIA"_s});
        db().addAdmission({.idNum = idNum, .hospNum = hospNum});
        db().addVekuPatient(vekuNum, hospNum, idNum);
        connection().Execute(u"UPDATE CLINICAL_AREA..tbVEKUPatient SET Diagnosis = ? WHERE VEKUNum = ?"_s,
                             {diagnosis, vekuNum});
    }

    // The search gives this patient's record without a column the load reads after the diagnosis.
    void breakRecordOf(const QString &hospNum)
    {
        // The filter outlives this method, so it keeps its own copy of the number. Eof is tested
        // before HospNum is read, and an empty result or another patient's record passes through
        // unchanged.
        m_search->setResultFilter([hospNum](ado::Recordset rs) {
            return !rs.Eof() && rs.Fields(u"HospNum"_s).Value().toText() == hospNum
                       ? without(rs, u"acutepdstartdate"_s)
                       : rs;
        });
    }

    // Opens the window as the main window's new-registration command does.
    static void open(const QString &hospNum, const QString &idNum, const QString &vekuNum)
    {
        // Both openings in the test use this one instance, so anything a failed load leaves behind
        // would meet the next patient. The number is set before Show because Show brings on the
        // load.
        frmRegistration &window = frmRegistration::instance();
        window.setHospNum(hospNum);
        window.setWithVEKUNum(true);
        window.lblVEKUNum->setText(vekuNum);
        window.txtHospNum->setText(hospNum);
        window.txtIDNum->setText(idNum);
        window.Show(forms::Form::vbModal);
    }

    QString storedDiagnosis(const QString &vekuNum)
    {
        const ado::Recordset rs = connection().Execute(
            u"SELECT Diagnosis FROM CLINICAL_AREA..tbVEKUPatient WHERE VEKUNum = ?"_s, {vekuNum});
        return rs.Eof() ? QString() : rs.Fields(0).Value().toText();
    }

    // Set in SetUp and only borrowed from the fixture, so nothing here deletes it.
    testsupport::ProcedureSpy *m_search = nullptr;
};

TEST_P(RegistrationReloadTest, AfterAFailedLoadTheNextPatientsRegistrationShowsAndSavesItsOwnRecord)
{
    addRegistered(u"100200"_s, u"5001"_s, u"V0001"_s, u"Diabetic nephropathy"_s);
    addRegistered(u"100300"_s, u"5002"_s, u"V0002"_s, u"Lupus nephritis"_s);
    breakRecordOf(u"100200"_s);
    QString shownDiagnosis;
    // The script runs only once the window is shown. The failed load never gets that far, so
    // shownDiagnosis can be filled by the second opening alone.
    forms::ModalRunner::setScript<frmRegistration>([&](frmRegistration &w) {
        shownDiagnosis = w.txtDiagnosis->text();
        w.cmdSave->click();
    });

    // The guard turns the load's error into a critical message box and lets the test go on. The
    // second opening has no guard, so an error there would fail the test.
    forms::guard([] { open(u"100200"_s, u"5001"_s, u"V0001"_s); });
    ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(forms::MsgBoxScript::shown().at(0).style, forms::vbCritical);
    EXPECT_FALSE(frmRegistration::instance().isLoaded());
    EXPECT_EQ(forms::ModalRunner::shownCount(u"frmRegistration"_s), 0);

    // Without this the critical box would still be at position 0, where the save message is
    // expected.
    forms::MsgBoxScript::clear();
    open(u"100300"_s, u"5002"_s, u"V0002"_s);
    EXPECT_EQ(shownDiagnosis, u"Lupus nephritis"_s);
    ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(forms::MsgBoxScript::shown().at(0).prompt, u"Registration Successfully Saved."_s);
    // A window still holding the first patient's data would store "Diabetic nephropathy" under
    // V0002, or write over V0001; the two checks cover both directions.
    EXPECT_EQ(storedDiagnosis(u"V0002"_s), u"Lupus nephritis"_s);
    EXPECT_EQ(storedDiagnosis(u"V0001"_s), u"Diabetic nephropathy"_s);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegistrationReloadTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
