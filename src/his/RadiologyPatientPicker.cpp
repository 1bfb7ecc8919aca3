/*
 * Supplies the columns, the rows and one check box to the picker window for a single kind of
 * registration. The base class calls createOptions and addColumns while it builds the window, and
 * fillList on each refresh. From then on the check box, not m_currentOnly, decides whether closed
 * registrations are listed.
 */
#include "his/RadiologyPatientPicker.h"

#include "platform/controls/ListView.h"
#include "platform/forms/ErrorGuard.h"

#include <QBoxLayout>
#include <QCheckBox>

namespace his {

RadiologyPatientPicker::RadiologyPatientPicker(ado::Connection &connection, PatientRegistrations::Kind kind,
                                               bool currentOnly, QWidget *parent)
    : PickerWindow(parent), m_registrations(connection, kind), m_currentOnly(currentOnly)
{
    setObjectName(QStringLiteral("frmRadiologyPatientListing"));
    setCaption(kind == PatientRegistrations::Kind::InPatients ? QStringLiteral("In-Patient Listing")
                                                              : QStringLiteral("Out-Patient Listing"));
}

void RadiologyPatientPicker::createOptions(QBoxLayout &row)
{
    auto *current = new QCheckBox(QStringLiteral("Current Registrations Only"), this);
    current->setChecked(m_currentOnly);
    row.addWidget(current);
    chkCurrent = current;
    // The clicked signal comes from the user and not from setChecked, so the starting state set
    // above causes no search of its own.
    forms::connectGuarded(current, &QCheckBox::clicked, this, [this] { chkCurrent_Click(); });
}

void RadiologyPatientPicker::addColumns(controls::ColumnHeaders &headers)
{
    headers.Add({}, QStringLiteral(" Adm. No."), 1100);
    headers.Add({}, QStringLiteral(" Hosp.No."), 1050);
    headers.Add({}, QStringLiteral(" Adm.Date"), 1700);
    headers.Add({}, QStringLiteral(" Last Name"), 1550);
    headers.Add({}, QStringLiteral(" First Name"), 1550);
    headers.Add({}, QStringLiteral(" Middle Name"), 1550);
    headers.Add({}, QStringLiteral(" Room"), 900);
}

bool RadiologyPatientPicker::fillList(const QString &text)
{
    // One row beyond the limit is requested to learn whether there are more: with MaxRows at 300,
    // a result of 301 rows shows 300 and returns true, while exactly 300 returns false.
    const QList<PatientRecord> found = m_registrations.search(text, chkCurrent->isChecked(), MaxRows + 1);
    controls::ListItems &items = lvwList->ListItems();
    for (qsizetype i = 0; i < found.size() && i < MaxRows; ++i) {
        const PatientRecord &patient = found.at(i);
        // The registration number serves as the key as well as the first column; sub-items 1 to 6
        // fill the columns after it.
        controls::ListItem *item = items.Add(patient.IDNumber(), patient.IDNumber());
        item->setSubItems(1, patient.HospitalNumber());
        item->setSubItems(2, patient.AdmissionDate());
        item->setSubItems(3, patient.LastName());
        item->setSubItems(4, patient.FirstName());
        item->setSubItems(5, patient.MiddleName());
        item->setSubItems(6, patient.roomid());
    }
    return found.size() > MaxRows;
}

void RadiologyPatientPicker::chkCurrent_Click()
{
    refresh();
}

} // namespace his
