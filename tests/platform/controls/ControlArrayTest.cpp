/*
 * Checks a sparse, index-keyed set of Qt widgets: numbers may have gaps, looking up an unused
 * number throws, one handler serves the elements' signals with the index passed in, and an element
 * deleted along with its window drops out of the count.
 */
#include "platform/controls/ControlArray.h"

#include "platform/base/Error.h"
#include "platform/forms/MsgBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using controls::ControlArray;

namespace {

TEST(ControlArray, ElementsByIndexWithGaps)
{
    QWidget window;
    ControlArray<QLabel> labels;
    labels.Add(0, new QLabel(QStringLiteral("Trans. No."), &window));
    labels.Add(6, new QLabel(&window));
    labels(6)->setText(QStringLiteral("X-1"));
    EXPECT_EQ(labels.Item(6)->text(), QStringLiteral("X-1"));
    EXPECT_EQ(labels.indexes(), (QList<int>{0, 6}));
    EXPECT_EQ(labels.Count(), 2);
    try {
        labels.Item(3);
        FAIL() << "no error";
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), controls::ErrControlArrayElement);
    }
}

TEST(ControlArray, OnEachHandsTheIndexAndGuardsTheHandler)
{
    QWidget window;
    ControlArray<QPushButton> buttons;
    buttons.Add(0, new QPushButton(QStringLiteral("&View"), &window));
    buttons.Add(2, new QPushButton(QStringLiteral("Refresh"), &window));
    QList<int> clicked;
    // The index is recorded before the throw for 2, so the list also shows that the click on 0
    // still reaches the handler after the first one failed.
    buttons.onEach(&QPushButton::clicked, [&](int index) {
        clicked << index;
        if (index == 2)
            throw base::Error(5, QStringLiteral("Invalid procedure call or argument"));
    });
    forms::MsgBoxScript::enable();
    forms::MsgBoxScript::clear();
    buttons(2)->click();
    buttons(0)->click();
    EXPECT_EQ(clicked, (QList<int>{2, 0}));
    // The failure went to the runtime's error report, not out of the click.
    EXPECT_EQ(forms::MsgBoxScript::shown().size(), 1);
    forms::MsgBoxScript::disable();
}

TEST(ControlArray, AnElementDestroyedWithItsWindowIsGone)
{
    ControlArray<QLabel> labels;
    {
        QWidget window;
        labels.Add(1, new QLabel(&window));
    }
    EXPECT_EQ(labels.Count(), 0);
    // Index 1 is taken again after its first element died. This label has no parent to free it, so
    // the test deletes it.
    labels.Add(1, new QLabel());
    delete labels.Item(1);
}

} // namespace
