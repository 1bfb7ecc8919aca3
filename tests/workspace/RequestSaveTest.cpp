// The request windows' buttons and checks: the save into the nursing log book in one
// transaction, the pending list showing it at once, the request checks' messages, Delete, and
// the central-supply window's own rules, on both engines.
#include "RequestEntryTest.h"

#include "platform/ado/Connection.h"
#include "platform/base/Error.h"
#include "workspace/frmCSREntry.h"
#include "workspace/frmPHEntry.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Scripts passed to pharmacy() and centralSupply() run while the request window is open; code
// after those calls sees the state once it has closed. An ASSERT inside a script ends that script
// only, not the test.
class RequestSaveTest : public RequestEntryTest
{
protected:
    // Each call fills the services window again through services(), so a test can open the
    // pharmacy window several times, for the same admission number or another one.
    void pharmacy(const std::function<void(frmPHEntry &)> &script, const QString &idNum = u"1003"_s)
    {
        run<frmPHEntry>(services(idNum).cmdPharmacy, script);
    }
    void centralSupply(const std::function<void(frmCSREntry &)> &script)
    {
        run<frmCSREntry>(services().cmdCSR, script);
    }
    // Clicks the real button instead of calling its handler, so the connection between the two is
    // tested as well.
    static void save(RequestEntryForm &w) { w.cmdMedOption->Item(0)->click(); }
    // The pending list of the services window, one description a row.
    static QStringList pending()
    {
        // Reads the grid and not the database, so a row found here proves that the services window
        // was reloaded after the save. Row 0 is skipped as the heading.
        const controls::FlexGrid &list = *frmFinal::instance().mshflexProcessed->Item(1);
        QStringList descriptions;
        for (int row = 1; row < list.Rows(); ++row)
            descriptions << list.TextMatrix(row, 1);
        return descriptions;
    }
    // The database's own time, so that expected dates do not depend on the clock of the machine
    // running the test.
    QString serverNow() { return connection().ExecuteFunction(u"CLINICAL_AREA..fn_ServerNow"_s).toText(); }
};

// Enters one full line, one line with a remark and one line with a code only, then follows the two
// complete ones through the procedure call, the stored rows and the pending list.
TEST_P(RequestSaveTest, SaveWritesTheCompleteLinesInOrderAndTheyShowAsPendingAtOnce)
{
    testsupport::ProcedureSpy &append = spyOn(u"STATION"_s, u"Nurse_AppendNurseLogBook"_s);
    pharmacy([](frmPHEntry &w) {
        drugLine(w, u"10001"_s, u"BID"_s, u"3"_s);
        enter(w, u"10002"_s);
        enter(w, u"OD"_s);
        // No quantity is typed for this line: End leaves the quantity cell for the one that takes
        // the remark, and the stored row still carries a quantity of 1.
        press(w, Qt::Key_End);
        enter(w, u"stat"_s);
        enter(w, u"10003"_s); // the last line, incomplete without a dosage
        // A line with only a code stops a save, as IncompleteLinesAreNamedAndTheWindowStays shows.
        // Emptying the box and pressing F3 comes first here, and the save then goes through with
        // the two complete lines.
        w.txtEntry->clear();
        QTest::keyClick(w.txtEntry, Qt::Key_F3);
        save(w);
        EXPECT_FALSE(w.isLoaded());
    });

    // Amounts are stored in hundredths: 3 times 4.5 is 13.5, kept as 1350, and 1 times 95 is kept
    // as 9500.
    EXPECT_EQ(logBook(), (QList<QStringList>{{u"10001"_s, u"PH"_s, u"1350"_s, u"3"_s, u"BID"_s},
                                             {u"10002"_s, u"PH"_s, u"9500"_s, u"1"_s, u"OD"_s}}));
    ASSERT_EQ(append.calls().size(), 2);
    const QStringList first = append.callTexts().first();
    ASSERT_EQ(first.size(), 22);
    // The call still carries 13.5 where the stored row has 1350, so the scaling by 100 lies behind
    // the procedure call, not in the window.
    EXPECT_EQ(first.mid(0, 8),
              (QStringList{u"H003"_s, u"1003"_s, u"I"_s, u"10001"_s, u"13.5"_s, u"3"_s, u"BID"_s, u" "_s}));
    // The time passed differs from run to run, so only its shape is checked.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d [AP]M$"_s)
                    .match(first.at(8))
                    .hasMatch())
        << first.at(8).toStdString();
    EXPECT_EQ(first.mid(9), (QStringList{u"PH"_s, u""_s, u" "_s, u"1001"_s, u""_s, u"FERROUS SULFATE"_s,
                                         u"VEKU"_s, u"Y"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
    // Typed as "stat" and sent in capitals. The first line has an empty text at this index because
    // drugLine() ends with an empty Enter.
    EXPECT_EQ(append.callTexts().last().at(13), u"STAT"_s);
    // Only the first ten characters, the date, are compared, since the time moves on between the
    // save and this query.
    EXPECT_EQ(db().logBook({u"RequestDate"_s}).first().first().left(10), serverNow().left(10))
        << "stamped by the database's clock";
    // The list is not in the order of saving: CEFAZOLIN was saved second and stands first.
    EXPECT_EQ(pending(), (QStringList{u"CEFAZOLIN"_s, u"FERROUS SULFATE"_s}));
}

// The same drug is saved twice on one day for one hospital number, and both pass because the
// admission numbers differ. Under a single admission number the second would be refused while the
// code is typed.
TEST_P(RequestSaveTest, PatientTypeFollowsTheAdmissionNumber)
{
    for (const auto &[idNum, kind] :
         QList<std::pair<QString, QString>>{{u"1003"_s, u"I"_s}, {u"0003B"_s, u"O"_s}}) {
        SCOPED_TRACE(idNum.toStdString());
        pharmacy(
            [](frmPHEntry &w) {
                drugLine(w, u"10003"_s, u"OD"_s, u"1"_s);
                save(w);
            },
            idNum);
        // Rows of the first pass are still in the log book during the second, so only the last row
        // belongs to the current one.
        const QList<QStringList> rows = db().logBook({u"IdNum"_s, u"PatientType"_s});
        EXPECT_EQ(rows.last(), (QStringList{idNum, kind}));
    }
}

// A window whose only line was never filled has nothing incomplete to complain about: the save
// closes it without a message and without a row.
TEST_P(RequestSaveTest, SaveWithNoCompleteLineClosesAndReloads)
{
    testsupport::ProcedureSpy &requests = spyOn(u"STATION"_s, u"Nurse_GetRequests"_s);
    pharmacy([&requests](frmPHEntry &w) {
        // Taken inside the script because opening the services window has already fetched
        // requests. One reload calls the procedure twice, hence the 2 added below.
        const qsizetype before = requests.calls().size();
        save(w);
        EXPECT_FALSE(w.isLoaded());
        EXPECT_EQ(requests.calls().size(), before + 2);
    });
    EXPECT_EQ(db().count(u"STATION.tbNurseLogBook"_s), 0);
    EXPECT_TRUE(forms::MsgBoxScript::shown().isEmpty());
}

// Proves that the save is all or nothing: two lines that went through are undone when the third
// one fails.
TEST_P(RequestSaveTest, AFailureOnTheThirdLineLeavesNothingWrittenAndTheLinesInTheGrid)
{
    testsupport::ProcedureSpy &append = spyOn(u"STATION"_s, u"Nurse_AppendNurseLogBook"_s);
    // The filter is handed the procedure's result, and the call is counted by then, so a size of 3
    // means the third line. The error thrown here reaches the window as if the database had raised
    // it.
    append.setResultFilter([&append](const ado::Recordset &result) {
        if (append.calls().size() == 3)
            throw base::Error(base::Error::DatabaseFailure, u"disk full"_s);
        return result;
    });
    testsupport::ProcedureSpy &requests = spyOn(u"STATION"_s, u"Nurse_GetRequests"_s);
    pharmacy([&requests](frmPHEntry &w) {
        drugLine(w, u"10001"_s, u"OD"_s, u"1"_s);
        drugLine(w, u"10002"_s, u"OD"_s, u"1"_s);
        drugLine(w, u"10003"_s, u"OD"_s, u"1"_s);
        const qsizetype before = requests.calls().size();
        save(w);
        EXPECT_TRUE(w.isLoaded()) << "the window stays open";
        // The heading, the three entered lines and the blank line that follows them make 5 rows.
        EXPECT_EQ(w.mshflexEntry->Rows(), 5);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(3, 1), u"10003"_s);
        EXPECT_EQ(requests.calls().size(), before) << "the lists are not reloaded";
        EXPECT_EQ(prompts(), QStringList{u"Error While Saving Pharmacy Requests  disk full"_s});
    });
    EXPECT_EQ(append.calls().size(), 3);
    EXPECT_EQ(db().count(u"STATION.tbNurseLogBook"_s), 0);
    // A transaction left open would take in whatever the next user of this connection writes, so
    // the depth must be back at 0.
    EXPECT_EQ(connection().transactionDepth(), 0);
}

// The row is already committed when the reload fails. Calling that a failed save would lead the
// user to enter the request again, so the message must give the error without the saving text, and
// the window must close.
TEST_P(RequestSaveTest, AFailureAfterTheCommitIsNotReportedAsAFailedSave)
{
    testsupport::ProcedureSpy &requests = spyOn(u"STATION"_s, u"Nurse_GetRequests"_s);
    pharmacy([&requests](frmPHEntry &w) {
        drugLine(w, u"10001"_s, u"OD"_s, u"1"_s);
        // Set only now, after the window has opened and the line is typed, so that just the reload
        // following the save fails.
        requests.setResultFilter([](const ado::Recordset &) -> ado::Recordset {
            throw base::Error(base::Error::ConnectionFailure, u"link lost"_s);
        });
        save(w);
        EXPECT_FALSE(w.isLoaded());
    });
    EXPECT_EQ(db().count(u"STATION.tbNurseLogBook"_s), 1);
    ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
    EXPECT_FALSE(forms::MsgBoxScript::shown().first().prompt.contains(u"Error While Saving"_s));
    EXPECT_TRUE(forms::MsgBoxScript::shown().first().prompt.contains(u"link lost"_s));
    EXPECT_EQ(connection().transactionDepth(), 0);
}

// One incomplete line holds back the complete one as well. The message gives the line's number in
// the grid, and the window stays open so the user can finish or delete that line.
TEST_P(RequestSaveTest, IncompleteLinesAreNamedAndTheWindowStays)
{
    pharmacy([](frmPHEntry &w) {
        drugLine(w, u"10001"_s, u"OD"_s, u"1"_s);
        enter(w, u"10002"_s);
        save(w);
        EXPECT_TRUE(w.isLoaded());
        EXPECT_EQ(prompts(),
                  QStringList{u"Not saved: line 2 is incomplete. Each line needs an item, a dosage and a "
                              u"quantity; complete or delete it, then save again."_s});
    });
    EXPECT_EQ(db().count(u"STATION.tbNurseLogBook"_s), 0);
}

TEST_P(RequestSaveTest, AnItemRequestedMeanwhileFromAnotherWindowIsRefusedAtSave)
{
    pharmacy([this](frmPHEntry &w) {
        drugLine(w, u"10002"_s, u"OD"_s, u"1"_s);
        drugLine(w, u"10001"_s, u"OD"_s, u"1"_s);
        // Written straight to the database after the code passed its check on entry, so only a
        // second check during the save can find it.
        db().addRequest({.hospNum = u"H003"_s,
                         .idNum = u"1003"_s,
                         .itemCode = u"10001"_s,
                         .description = u"FERROUS SULFATE"_s,
                         .requestDate = u"2025-01-06 09:00:00"_s});
        save(w);
        EXPECT_TRUE(w.isLoaded());
        ASSERT_EQ(prompts().size(), 1);
        EXPECT_EQ(prompts().first(),
                  u"Error While Saving Pharmacy Requests  10001 FERROUS SULFATE is already "
                  u"requested at 2025-01-06 09:00:00 and not yet processed."_s);
    });
    EXPECT_EQ(db().logBook({u"ItemCode"_s}), QList<QStringList>{{u"10001"_s}}) << "only the other window's";
}

// The refusal comes as soon as the code is entered: the cell and the box are emptied and the box
// stays in the Code column, ready for another code.
TEST_P(RequestSaveTest, TheSameDrugAgainTheSameDayIsRefusedWithItsRequestDate)
{
    pharmacy([](frmPHEntry &w) {
        drugLine(w, u"10001"_s, u"OD"_s, u"1"_s);
        save(w);
    });
    // Read back from the log book because the message must quote the stored date exactly.
    const QString requested = db().logBook({u"RequestDate"_s}).first().first();
    pharmacy([](frmPHEntry &w) {
        enter(w, u"10001"_s);
        EXPECT_TRUE(w.mshflexEntry->TextMatrix(1, 1).isEmpty());
        EXPECT_TRUE(w.txtEntry->text().isEmpty());
        EXPECT_EQ(w.mshflexEntry->Col(), 1);
    });
    // The first window showed no message, so the single box counted here comes from the second.
    ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
    EXPECT_EQ(forms::MsgBoxScript::shown().first().prompt,
              u"Supply/ Medicine is already requested at "_s + requested);
    EXPECT_EQ(forms::MsgBoxScript::shown().first().style, forms::vbOKOnly);
    EXPECT_EQ(forms::MsgBoxScript::shown().first().title, u"Message "_s);
}

TEST_P(RequestSaveTest, AnItemProcessedTodayIsTakenOnlyAfterYes)
{
    const QString now = serverNow();
    // Requested on a fixed day but processed now: the question is raised by the processing date,
    // which is also the one it quotes.
    db().addRequest({.hospNum = u"H003"_s,
                     .idNum = u"1003"_s,
                     .itemCode = u"10001"_s,
                     .requestDate = u"2025-01-06 09:00:00"_s,
                     .processDate = now});
    for (const int answer : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(answer);
        // Clearing per pass makes the count of one below apply to this answer alone. Neither pass
        // saves, so Yes starts from the same database state as No.
        forms::MsgBoxScript::clear();
        forms::MsgBoxScript::answer(answer);
        pharmacy([answer](frmPHEntry &w) {
            enter(w, u"10001"_s);
            EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 1), answer == forms::vbYes ? u"10001"_s : QString());
        });
        ASSERT_EQ(forms::MsgBoxScript::shown().size(), 1);
        EXPECT_EQ(forms::MsgBoxScript::shown().first().prompt,
                  u"This Request has been PROCCESSED TODAY AT "_s + now + u"! Do you wish to REPEAT it ?"_s);
        EXPECT_EQ(forms::MsgBoxScript::shown().first().style, forms::vbYesNo | forms::vbCritical);
        EXPECT_EQ(forms::MsgBoxScript::shown().first().title, u"Message "_s);
    }
}

// Row counts include the heading: 2 rows are an untouched grid, 3 are one line and the blank one
// after it.
TEST_P(RequestSaveTest, DeleteAsksAndRenumbers)
{
    pharmacy([](frmPHEntry &w) {
        w.cmdMedOption->Item(2)->click();
        EXPECT_EQ(forms::MsgBoxScript::shown().last().prompt,
                  u"Row cannot be deleted because there are no entries yet."_s);
        EXPECT_EQ(forms::MsgBoxScript::shown().last().style, forms::vbInformation);
        EXPECT_EQ(forms::MsgBoxScript::shown().last().title, u"MESSAGE"_s);
        EXPECT_EQ(w.mshflexEntry->Rows(), 2);

        drugLine(w, u"10001"_s, u"OD"_s, u"1"_s);
        // drugLine() leaves the box on the blank second line; Up returns to the line that is to be
        // deleted.
        press(w, Qt::Key_Up);
        forms::MsgBoxScript::answer(forms::vbNo);
        w.cmdMedOption->Item(2)->click();
        EXPECT_EQ(forms::MsgBoxScript::shown().last().prompt, u"Are you sure to delete the request?"_s);
        EXPECT_EQ(forms::MsgBoxScript::shown().last().style, forms::vbYesNo | forms::vbQuestion);
        EXPECT_EQ(w.mshflexEntry->Rows(), 3);
        EXPECT_EQ(w.ItemCount(), 2);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 0), u" 1"_s) << "No changes nothing, the numbers included";

        press(w, Qt::Key_Down);
        drugLine(w, u"10002"_s, u"OD"_s, u"1"_s);
        press(w, Qt::Key_Up);
        ASSERT_EQ(w.mshflexEntry->Row(), 2);
        forms::MsgBoxScript::answer(forms::vbYes);
        w.cmdMedOption->Item(2)->click();
        // Four rows before the deletion, three after it: the heading, 10001 and the blank line,
        // which moves up to number 2.
        EXPECT_EQ(w.mshflexEntry->Rows(), 3);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 1), u"10001"_s);
        // Renumbering writes the plain number, while a newly added line has a leading space, so
        // "1" here and " 3" below tell the two ways apart.
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 0), u"1"_s);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, 0), u"2"_s);
        // Home brings the box to the Code cell, where drugLine() has to start.
        press(w, Qt::Key_Home);
        drugLine(w, u"10003"_s, u"OD"_s, u"1"_s);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(3, 0), u" 3"_s) << "the next line added is number 3";
    });
}

// The grid keeps at least one line to type into, so the last one is emptied instead of removed and
// keeps its number 1.
TEST_P(RequestSaveTest, DeletingTheOnlyLineEmptiesItAndTheNextIsNumberTwo)
{
    pharmacy([](frmPHEntry &w) {
        enter(w, u"10001"_s);
        forms::MsgBoxScript::answer(forms::vbYes);
        w.cmdMedOption->Item(2)->click();
        EXPECT_EQ(line(w, 1), (QStringList{u"1"_s, {}, {}, {}, {}, {}, {}, {}, {}}));
        EXPECT_TRUE(w.txtEntry->text().isEmpty());
        press(w, Qt::Key_Home);
        drugLine(w, u"10002"_s, u"OD"_s, u"1"_s);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, 0), u" 2"_s);
    });
}

// Follows one supply line cell by cell: the code fills in name and price, the dosage may stay
// empty, and the quantity multiplies the amount.
TEST_P(RequestSaveTest, CentralSupplySavesItsLinesWithTheUnitPrice)
{
    centralSupply([](frmCSREntry &w) {
        EXPECT_EQ(w.Caption(), u"Central Supply Request Entry"_s);
        enter(w, u"20001"_s);
        // Before a quantity is typed the amount in column 5 equals the unit price in column 7,
        // 480. A quantity of 2 later makes the amount 960, and the unit price stays.
        EXPECT_EQ(line(w, 1),
                  (QStringList{u" 1"_s, u"20001"_s, u"PD SOLUTION"_s, {}, {}, u"480"_s, {}, u"480"_s, {}}));
        EXPECT_EQ(w.mshflexEntry->Col(), 3);
        enter(w, QString());
        EXPECT_EQ(w.mshflexEntry->Col(), 4) << "an empty dosage is passed over";
        enter(w, u"2"_s);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 5), u"960"_s);
        EXPECT_EQ(w.mshflexEntry->Rows(), 3) << "code, quantity and amount complete a supply line";
        save(w);
    });
    EXPECT_EQ(db().logBook({u"ItemCode"_s, u"DeptCode"_s, u"Amount"_s, u"UnitPrice"_s, u"Quantity"_s}),
              (QList<QStringList>{{u"20001"_s, u"CS"_s, u"96000"_s, u"48000"_s, u"2"_s}}));
    EXPECT_EQ(pending(), QStringList{u"PD SOLUTION"_s});
}

// An unknown code and an item held at no matching location get the same message. The cell is
// emptied each time, so the second code can be typed into the same line.
TEST_P(RequestSaveTest, CentralSupplyEmptiesTheCodeOfAFailedLookUp)
{
    centralSupply([](frmCSREntry &w) {
        for (const QString &code : {u"99999"_s, u"20009"_s}) {
            SCOPED_TRACE(code.toStdString());
            forms::MsgBoxScript::clear();
            enter(w, code);
            EXPECT_EQ(prompts(), QStringList{u"Code Not Exists!"_s}) << "20009 is not kept at 21";
            EXPECT_TRUE(w.mshflexEntry->TextMatrix(1, 1).isEmpty());
        }
    });
}

// Nothing has been saved at this point, so the repeat is found among the lines of the grid and not
// in the log book.
TEST_P(RequestSaveTest, CentralSupplyDuplicateEmptiesTheBoxAndTheCode)
{
    centralSupply([](frmCSREntry &w) {
        enter(w, u"20001"_s);
        press(w, Qt::Key_End);
        enter(w, u"1"_s);
        enter(w, QString());
        enter(w, u"20001"_s);
        EXPECT_EQ(prompts(), QStringList{u"Can't Request the Same Supply!"_s});
        EXPECT_TRUE(w.txtEntry->text().isEmpty());
        EXPECT_TRUE(w.mshflexEntry->TextMatrix(2, 1).isEmpty());
    });
}

// Unlike a failed save, a failure while a code is being checked closes the window. The script
// therefore does nothing more than ask whether it is loaded.
TEST_P(RequestSaveTest, CentralSupplyClosesOnAFailureWhileSelecting)
{
    testsupport::ProcedureSpy &check = spyOn(u"STATION"_s, u"Nurse_CheckExamStatus"_s);
    check.setResultFilter([](const ado::Recordset &) -> ado::Recordset {
        throw base::Error(base::Error::ConnectionFailure, u"link lost"_s);
    });
    centralSupply([](frmCSREntry &w) {
        enter(w, u"20001"_s);
        EXPECT_FALSE(w.isLoaded());
    });
    EXPECT_EQ(prompts(), QStringList{u"Error While Selecting Supply  link lost"_s});
}

// The failure text names the kind of request, so it differs from the pharmacy window's; the rule
// that nothing is stored and the window stays open is the same.
TEST_P(RequestSaveTest, CentralSupplySaveFailureNamesCentralSupplyRequests)
{
    testsupport::ProcedureSpy &append = spyOn(u"STATION"_s, u"Nurse_AppendNurseLogBook"_s);
    append.setResultFilter([](const ado::Recordset &) -> ado::Recordset {
        throw base::Error(base::Error::DatabaseFailure, u"disk full"_s);
    });
    centralSupply([](frmCSREntry &w) {
        enter(w, u"20002"_s);
        press(w, Qt::Key_End);
        enter(w, u"1"_s);
        save(w);
        EXPECT_TRUE(w.isLoaded());
    });
    EXPECT_EQ(prompts(), QStringList{u"Error While Saving Central Supply Requests  disk full"_s});
    EXPECT_EQ(db().count(u"STATION.tbNurseLogBook"_s), 0);
}

// Runs each test above once per engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, RequestSaveTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
