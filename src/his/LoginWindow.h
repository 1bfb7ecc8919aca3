#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace his {

// The hospital system's login dialog: employee code and password, checked by the login
// component; a failed check shows its reason here and the user tries again.
class LoginWindow : public forms::Form
{
    Q_OBJECT

public:
    enum class Outcome { Undecided, LoggedIn, Cancelled };
    // Returns the reason the login failed, or empty text when it succeeded.
    using Check = std::function<QString(const QString &employeeCode, const QByteArray &password)>;

    explicit LoginWindow(Check check, QWidget *parent = nullptr);

    Outcome outcome() const { return m_outcome; }

    forms::Control<QLineEdit> txtEmployeeCode{this};
    forms::Control<QLineEdit> txtPassword{this};
    forms::Control<QLabel> lblMessage{this};
    forms::Control<QPushButton> cmdOK{this};
    forms::Control<QPushButton> cmdCancel{this};

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void createControls() override;
    void Form_Load() override;

private:
    Check m_check;
    Outcome m_outcome = Outcome::Undecided;
};

} // namespace his
