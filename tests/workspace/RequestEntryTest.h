/*
 * Seeds a test database with one patient, priced items and dosages, and gives tests the means to
 * open a request window and work it by keyboard. services() puts the patient into the shared
 * frmFinal window; run() stores a script, clicks a button there and lets the script act on the
 * window that opens. Inside a script, enter(), press() and drugLine() type into the entry box,
 * while line(), prompts() and logBook() read back the grid, the message boxes and the stored rows.
 * Scripts and shown boxes are kept by ModalRunner and MsgBoxScript, so a later step in a test
 * still sees what an earlier one left.
 */
#pragma once

// Base of the request window tests: a patient in the services window, drugs and supplies with
// numeric codes, dosages, the drug components connected as the main window connects them, and
// the keys typed into the floating box.
#include "support/WindowTest.h"

#include "his/CurrentUserComponent.h"
#include "his/DrugComponent.h"
#include "his/DrugListComponent.h"
#include "his/DrugPicker.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListItem.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/ListView.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "program/modGlobals.h"
#include "workspace/frmFinal.h"
#include "workspace/RequestEntryForm.h"

#include <QTest>

#include <functional>

class RequestEntryTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        db().addPatient({.hospNum = QStringLiteral("H003"), .lastName = QStringLiteral("CRUZ")});
        db().addAdmission({.idNum = QStringLiteral("1003"), .hospNum = QStringLiteral("H003")});
        // The same patient under a second number, so a test can switch from inpatient to
        // outpatient by the number alone.
        db().addOutPatient({.idNum = QStringLiteral("0003B"), .hospNum = QStringLiteral("H003")});
        // The In and Out prices differ for each item, so an amount tells which one was used: three
        // of 10001 come to 13.5 at 4.5 but to 15.75 at 5.25.
        db().addItem({.code = QStringLiteral("10001"),
                      .name = QStringLiteral("FERROUS SULFATE"),
                      .sellingPriceIn = 4.5,
                      .sellingPriceOut = 5.25});
        db().addItem({.code = QStringLiteral("10002"),
                      .name = QStringLiteral("CEFAZOLIN"),
                      .sellingPriceIn = 95,
                      .sellingPriceOut = 110});
        db().addItem({.code = QStringLiteral("10003"),
                      .name = QStringLiteral("SEVELAMER"),
                      .sellingPriceIn = 18.75,
                      .sellingPriceOut = 21.5});
        db().addItem({.code = QStringLiteral("10004"),
                      .name = QStringLiteral("ALUMINIUM HYDROXIDE"),
                      .inactive = true,
                      .sellingPriceIn = 2,
                      .sellingPriceOut = 2.5});
        db().addItem({.code = QStringLiteral("20001"),
                      .name = QStringLiteral("PD SOLUTION"),
                      .itemType = QStringLiteral("S"),
                      .sellingPriceIn = 480,
                      .sellingPriceOut = 550,
                      .locations = {QStringLiteral("21")}});
        db().addItem({.code = QStringLiteral("20002"),
                      .name = QStringLiteral("DRESSING KIT"),
                      .itemType = QStringLiteral("S"),
                      .sellingPriceIn = 65,
                      .sellingPriceOut = 75,
                      .locations = {QStringLiteral("21")}});
        // Has no locations, unlike the two supplies above, so the central-supply window treats its
        // code as one that does not exist.
        db().addItem({.code = QStringLiteral("20009"),
                      .name = QStringLiteral("GLOVES"),
                      .itemType = QStringLiteral("S"),
                      .sellingPriceIn = 12.5,
                      .sellingPriceOut = 15});
        db().addDosage(
            {.dosageId = QStringLiteral("OD"), .dosage = QStringLiteral("ONCE A DAY"), .frequency = 1});
        db().addDosage(
            {.dosageId = QStringLiteral("BID"), .dosage = QStringLiteral("TWICE A DAY"), .frequency = 2});
        db().addDosage({.dosageId = QStringLiteral("TID"),
                        .dosage = QStringLiteral("THREE TIMES A DAY"),
                        .frequency = 3});
        using namespace modGlobals;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with an unconnected drug component.
        ASSERT_TRUE(gDrugList->InitConnection(gCurrentUser->SQLConnection()));
        ASSERT_TRUE(gDrug->InitConnect(gCurrentUser->SQLConnection()));
    }

    // As the patient list hands a patient over.
    static frmFinal &services(const QString &idNum = QStringLiteral("1003"))
    {
        // frmFinal is one shared instance, and a test may call this several times, so the flag,
        // the number and the texts are written anew on each call.
        modGlobals::gLoadRequests = true;
        frmFinal &w = frmFinal::instance();
        w.setIdNum(idNum);
        w.txtHospNum->setText(QStringLiteral("H003"));
        w.txtIDNum->setText(idNum);
        w.txtLastName->setText(QStringLiteral("CRUZ"));
        w.Show();
        return w;
    }

    // Opens the window through its services-window button and runs the script on it; the script
    // ends with Save or Cancel. Fails when the window was not shown.
    template <typename Window> void run(QPushButton *button, std::function<void(Window &)> script)
    {
        // The script has to be stored before the click, because the click opens the window and the
        // script runs while it is shown.
        forms::ModalRunner::setScript<Window>([script](Window &w) {
            script(w);
            // A script may leave the window loaded, for instance after a refused save; button 1 is
            // then pressed for it. After a save that closed the window this is skipped.
            if (w.isLoaded())
                w.cmdMedOption_Click(1);
        });
        const QString name = QString::fromLatin1(Window::staticMetaObject.className());
        // Counted before the click because a test may open the same window more than once; only a
        // rise of exactly one proves that this click showed it. The ASSERT below returns from
        // run() alone, so the calling test carries on after it fails.
        const int before = forms::ModalRunner::shownCount(name);
        button->click();
        ASSERT_EQ(forms::ModalRunner::shownCount(name), before + 1);
    }

    // Types the text over what the box holds, then presses Enter.
    static void enter(RequestEntryForm &w, const QString &text)
    {
        // With the old text selected, the first typed key replaces it. An empty text has no key to
        // type and would leave the old text standing, so Backspace removes the selection instead.
        w.txtEntry->selectAll();
        if (text.isEmpty())
            QTest::keyClick(w.txtEntry, Qt::Key_Backspace);
        else
            QTest::keyClicks(w.txtEntry, text);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
    }
    static void press(RequestEntryForm &w, Qt::Key key) { QTest::keyClick(w.txtEntry, key); }

    // A complete pharmacy line: typed code, dosage by its code, quantity; the box ends on the
    // next line's Code cell.
    static void drugLine(RequestEntryForm &w, const QString &code, const QString &dosage,
                         const QString &quantity)
    {
        enter(w, code);
        enter(w, dosage);
        enter(w, quantity);
        // An empty Enter passes the cell after the quantity, which is what brings the box to the
        // next line.
        enter(w, QString());
    }

    // The whole grid row as text, column 0 being the line number and column 1 the code.
    static QStringList line(const RequestEntryForm &w, int row)
    {
        QStringList texts;
        for (int col = 0; col < w.mshflexEntry->Cols(); ++col)
            texts << w.mshflexEntry->TextMatrix(row, col);
        return texts;
    }

    static QStringList prompts()
    {
        QStringList texts;
        for (const forms::MsgBoxScript::Shown &box : forms::MsgBoxScript::shown())
            texts << box.prompt;
        return texts;
    }

    // The drug list's picker picks the item (empty: cancels) and records what it started from.
    static void onDrugPicker(const QString &code, QString *startedWith = nullptr)
    {
        // Registered by name, as the script receives a plain Form; the cast to a reference throws
        // if another kind of form arrives. The pointer startedWith is used only when the picker
        // opens, so its target must live until then.
        forms::ModalRunner::setScript(QStringLiteral("frmDrugList"), [code, startedWith](forms::Form &form) {
            auto &picker = dynamic_cast<his::DrugPicker &>(form);
            if (startedWith)
                *startedWith = picker.txtSearch->text();
            if (code.isEmpty()) {
                picker.cmdCancel_Click();
                return;
            }
            controls::ListItems &items = picker.lvwList->ListItems();
            // ListItems counts from 1, so the last valid index is Count() itself.
            for (int i = 1; i <= items.Count(); ++i) {
                if (items.Item(i)->Key() == code) {
                    picker.lvwList->setSelectedItem(items.Item(i));
                    picker.cmdSelect_Click();
                    return;
                }
            }
            // Records the failure without leaving the script, so that the picker is still
            // cancelled and does not stay open.
            ADD_FAILURE() << "not listed: " << code.toStdString();
            picker.cmdCancel_Click();
        });
    }

    // Amounts come back in hundredths: a line of 13.5 reads as 1350.
    QList<QStringList> logBook()
    {
        return db().logBook({QStringLiteral("ItemCode"), QStringLiteral("DeptCode"), QStringLiteral("Amount"),
                             QStringLiteral("Quantity"), QStringLiteral("DosageCode")});
    }
};
