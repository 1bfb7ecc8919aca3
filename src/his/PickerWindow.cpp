/*
 * Runs the search dialog that concrete pickers fill in. createControls builds the widgets and
 * wires them, and Form_Load, which needs those widgets, puts in the starting text and runs the
 * first search. Each later change of the text goes through refresh(), which has the subclass fill
 * the list and then sets the selection, the Select button and the count. Every way out ends in
 * Unload(), with m_pickedKey telling a pick from a cancel.
 */
#include "his/PickerWindow.h"

#include "platform/controls/ListView.h"
#include "platform/forms/ErrorGuard.h"
#include "platform/forms/KeyCodes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace his {

PickerWindow::PickerWindow(QWidget *parent) : forms::Form(parent)
{
    resize(760, 440);
    // Closing by the title bar takes the cancel path, so it also leaves the picked key empty.
    setTitleBarClose([this] { cmdCancel_Click(); });
}

void PickerWindow::createControls()
{
    auto *title = new QLabel(this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *search = new QLineEdit(this);
    search->setPlaceholderText(QStringLiteral("Type to search"));
    auto *list = new controls::ListView(this);
    auto *count = new QLabel(this);
    auto *select = new QPushButton(QStringLiteral("&Select"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search:"), this));
    searchRow->addWidget(search, 1);
    auto *optionsRow = new QHBoxLayout;
    // The subclass's controls are made before lvwList, txtSearch and the other members are
    // assigned below, so an override of createOptions must not search or touch them yet.
    createOptions(*optionsRow);
    optionsRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(count, 1);
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(searchRow);
    layout->addLayout(optionsRow);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);

    lblTitle = title;
    txtSearch = search;
    lvwList = list;
    lblCount = count;
    cmdSelect = select;
    cmdCancel = cancel;

    addColumns(list->ColumnHeaders());

    forms::connectGuarded(search, &QLineEdit::textChanged, this, [this] { txtSearch_Change(); });
    forms::connectGuarded(search, &QLineEdit::returnPressed, this, [this] { cmdSelect_Click(); });
    forms::connectGuarded(list, &controls::ListView::DblClick, this, [this] { cmdSelect_Click(); });
    forms::connectGuarded(select, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    forms::connectGuarded(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    forms::onKeyDown(search, [this](int &keyCode, int) {
        if (keyCode == forms::vbKeyDown && lvwList->ListItems().Count() > 0) {
            lvwList->setFocus();
            keyCode = 0;
        }
    });
    forms::onKeyDown(list, [this](int &keyCode, int) {
        if (keyCode == forms::vbKeyReturn) {
            keyCode = 0;
            cmdSelect_Click();
        }
    });
    forms::onKeyDown(this, [this](int &keyCode, int) {
        if (keyCode == forms::vbKeyEscape) {
            keyCode = 0;
            cmdCancel_Click();
        }
    });
}

void PickerWindow::Form_Load()
{
    // A window loaded again must not report the key of its earlier pick.
    m_pickedKey.clear();
    lblTitle->setText(Caption());
    {
        // Without the blocker, setting a starting text would fire textChanged and search once here
        // and again in the refresh() below.
        const QSignalBlocker quiet(txtSearch.get());
        txtSearch->setText(m_searchText);
    }
    refresh();
    txtSearch->setFocus();
}

void PickerWindow::txtSearch_Change()
{
    refresh();
}

void PickerWindow::refresh()
{
    controls::ListView &list = *lvwList;
    list.ListItems().Clear();
    const bool more = fillList(txtSearch->text());
    const int shown = list.ListItems().Count();
    // With the first row selected, Return in the search box picks the top match at once.
    if (shown > 0)
        list.setSelectedItem(list.ListItems().Item(1));
    cmdSelect->setEnabled(shown > 0);
    if (shown == 0)
        lblCount->setText(QStringLiteral("Nothing found."));
    else if (more)
        lblCount->setText(QStringLiteral("The first %1 shown; type more to narrow the list.").arg(shown));
    else
        lblCount->setText(QStringLiteral("%1 found.").arg(shown));
}

void PickerWindow::cmdSelect_Click()
{
    // Return and double-click get here even while the Select button is disabled, so an empty list
    // has to be handled here as well.
    const controls::ListItem *item = lvwList->SelectedItem();
    if (!item)
        return;
    m_pickedKey = item->Key();
    Unload();
}

void PickerWindow::cmdCancel_Click()
{
    m_pickedKey.clear();
    Unload();
}

} // namespace his
