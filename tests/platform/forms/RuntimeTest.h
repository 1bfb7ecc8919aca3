#pragma once

// Fixture of the window runtime's tests: test mode on, no scripts, no boxes, no windows left.
#include "platform/forms/DefaultInstances.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalRunner.h"
#include "platform/forms/MsgBox.h"
#include "support/Printers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

class RuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forms::ModalRunner::setTestMode(true);
        forms::ModalRunner::clearScripts();
        forms::MsgBoxScript::clear();
    }
    void TearDown() override
    {
        forms::DefaultInstances::destroyAll();
        forms::Form::setMdiArea(nullptr);
        forms::ModalRunner::clearScripts();
        forms::ModalRunner::setTestMode(false);
        forms::MsgBoxScript::disable();
        forms::MsgBoxScript::clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Types the text key by key, as a person would (Latin-1 characters included).
    static void type(QWidget *widget, const QString &text)
    {
        for (const QChar c : text) {
            const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
        }
    }

    static void deleteUnloadedControls()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
