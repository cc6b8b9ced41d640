#pragma once

#include "dialogs/HostDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace host {

class ServiceConnection;

// The sign-in: the operator's number and password, checked by the service. On the demo database it
// lists the demo operators and their documented passwords. A refusal is a message; the dialog stays
// open with the password cleared.
class SignInDialog : public HostDialog {
    Q_OBJECT

public:
    explicit SignInDialog(ServiceConnection& connection);

    QComboBox* operatorBox() const { return m_operator; }
    QLineEdit* passwordEdit() const { return m_password; }
    // The demo operators' list; nullptr when the database is not the demo one.
    QLabel* demoHint() const { return m_demoHint; }

protected:
    bool accept() override;

private:
    ServiceConnection& m_connection;
    QComboBox* m_operator = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_demoHint = nullptr;
};

} // namespace host
