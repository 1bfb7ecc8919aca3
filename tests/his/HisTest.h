#pragma once

// Fixture of the hospital-system component tests: the window test's database and reset, without
// the program's session (the components never read it), and the pickers' list read and picked
// as a user would.

#include "his/PickerWindow.h"
#include "platform/controls/ListView.h"
#include "support/WindowTest.h"

#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

class HisTest : public testsupport::WindowTest
{
protected:
    HisTest() : WindowTest(Session::LoggedOut) {}

    // The keys of a picker's list, in the list's order.
    static QStringList listedKeys(his::PickerWindow &picker)
    {
        QStringList keys;
        controls::ListItems &items = picker.lvwList->ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            keys << items.Item(i)->Key();
        return keys;
    }

    // Picks the listed item with the key, as a click on it and on Select would.
    static void pick(his::PickerWindow &picker, const QString &key)
    {
        controls::ListItems &items = picker.lvwList->ListItems();
        for (int i = 1; i <= items.Count(); ++i) {
            if (items.Item(i)->Key() == key) {
                picker.lvwList->setSelectedItem(items.Item(i));
                picker.cmdSelect->click();
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << key.toStdString();
        picker.cmdCancel_Click();
    }
};
