#pragma once

// Fixture of the hospital-system component tests: a fresh hospital database on the engine the
// test is instantiated for, the window runtime in test mode (modal windows need a script), and
// no scripts, boxes or windows left behind.

#include "fixture/HospitalDatabase.h"
#include "his/PickerWindow.h"
#include "platform/controls/ListView.h"
#include "support/EngineTest.h"
#include "support/Printers.h"

#include "platform/forms/DefaultInstances.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class HisTest : public testing::TestWithParam<ado::ConnectionString::Engine>
{
protected:
    void SetUp() override
    {
        forms::ModalRunner::setTestMode(true);
        forms::ModalRunner::clearScripts();
        forms::MsgBoxScript::clear();
        m_database = std::make_unique<fixture::HospitalDatabase>(GetParam());
    }
    void TearDown() override
    {
        forms::DefaultInstances::destroyAll();
        forms::ModalRunner::clearScripts();
        forms::ModalRunner::setTestMode(false);
        forms::MsgBoxScript::disable();
        forms::MsgBoxScript::clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_database.reset();
    }

    fixture::HospitalDatabase &db() { return *m_database; }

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

private:
    std::unique_ptr<fixture::HospitalDatabase> m_database;
};
