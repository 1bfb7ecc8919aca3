/*
 * Asks for an employee code and password and leaves the decision to the Check function given to
 * the constructor. A failed check keeps the window open with the reason shown, while success or
 * Cancel records the outcome and unloads the window. The caller learns the result from outcome(),
 * not from an exception or a return value.
 */
#include "his/LoginWindow.h"

#include "platform/forms/ErrorGuard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace his {

LoginWindow::LoginWindow(Check check, QWidget *parent) : forms::Form(parent), m_check(std::move(check))
{
    setObjectName(QStringLiteral("frmLogin"));
    setCaption(QStringLiteral("Hospital System Login"));
}

void LoginWindow::createControls()
{
    auto *code = new QLineEdit(this);
    auto *password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    auto *message = new QLabel(this);
    message->setWordWrap(true);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Employee code:"), code);
    fields->addRow(QStringLiteral("&Password:"), password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(message);
    layout->addLayout(buttons);

    txtEmployeeCode = code;
    txtPassword = password;
    lblMessage = message;
    cmdOK = ok;
    cmdCancel = cancel;

    forms::connectGuarded(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    forms::connectGuarded(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    forms::connectGuarded(password, &QLineEdit::returnPressed, this, [this] { cmdOK_Click(); });
}

void LoginWindow::Form_Load()
{
    // Each load starts undecided, so the outcome of an earlier showing is not mistaken for this
    // one.
    m_outcome = Outcome::Undecided;
    txtEmployeeCode->setFocus();
}

void LoginWindow::cmdOK_Click()
{
    QByteArray password = txtPassword->text().toUtf8();
    // The code is trimmed, but the password goes to the check exactly as typed, since blanks may
    // be part of it.
    const QString failure = m_check(txtEmployeeCode->text().trimmed(), password);
    // Once the check has returned, this copy is overwritten and the box emptied on success and
    // failure alike, so a retry starts with an empty password.
    password.fill('\0');
    txtPassword->clear();
    if (!failure.isEmpty()) {
        // The employee code stays in its box, and the focus moves to the password, the one field
        // that was cleared.
        lblMessage->setText(failure);
        txtPassword->setFocus();
        return;
    }
    // Set before Unload, so that whoever reads the outcome as the window closes finds it decided.
    m_outcome = Outcome::LoggedIn;
    Unload();
}

void LoginWindow::cmdCancel_Click()
{
    m_outcome = Outcome::Cancelled;
    Unload();
}

} // namespace his
