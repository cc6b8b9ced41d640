#pragma once

#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class PickerTree;
class QWidget;

class IHostServices;

namespace host {
class AppHostServices;
class HostApplication;
class InProcessConnection;
class MessageDialog;
} // namespace host

namespace host::test {

// The demo operators (server/README.md): 1 modify and delete, 2 verify, 3 every right.
inline constexpr int kMaker = 1;
inline constexpr int kChecker = 2;
inline constexpr int kAllRights = 3;
QString demoPassword(int operatorId);

// The folder of this build's programs and libraries: the real module and host libraries.
QString buildLibraries();

// Types text into a widget key by key, Chinese included (QTest's key clicks take ASCII only).
void typeText(QWidget* widget, const QString& text);

// Clicks the row of a code in a picker (on its code, where the check box is).
void clickPickerRow(PickerTree& tree, const QString& code);
// Ticks (or clears) the check box of a code's row: a click on the row, then the space bar.
void checkPickerRow(PickerTree& tree, const QString& code);

// Saves a window as <name>.png in YHCKJX_SHOT_DIR, when it is set.
void saveShot(QWidget* window, const QString& name);

// Answers the next message box with the button of that caption; the box's text goes to `text`.
void expectMessage(TestModalDriver& driver, QString* text, const QString& button = QStringLiteral("确定"));

// A fresh demo database in a temporary folder.
class DemoDatabase {
public:
    DemoDatabase();
    QString file() const { return m_dir.filePath(QStringLiteral("demo.db")); }

private:
    QTemporaryDir m_dir;
};

// The host's services on the service of a fresh demo database, signed in as one operator and
// installed for the libraries while it lives; the service's clock at 2024-04-01 10:00.
class SignedInServices {
public:
    explicit SignedInServices(int operatorId, const QString& libraryFolder = buildLibraries());
    ~SignedInServices();

    InProcessConnection& connection() { return *m_connection; }
    AppHostServices& services() { return *m_services; }

private:
    DemoDatabase m_database;
    std::unique_ptr<InProcessConnection> m_connection;
    std::unique_ptr<AppHostServices> m_services;
    IHostServices* m_previous = nullptr;
};

// The host on a fresh demo database in a temporary folder, with its service's clock at
// 2024-04-01 10:00, its dialogs answered through the modal driver.
class HostFixture : public ::testing::Test {
protected:
    HostFixture();
    ~HostFixture() override;
    void SetUp() override;

    // Opens the host on the database and loads the module from `libraryFolder`.
    void startHost(const QString& libraryFolder = buildLibraries());
    // Queues the sign-in dialog's answer: the operator's number and demo password, then 登录.
    void expectSignIn(int operatorId);
    // Starts the host if needed and signs in through the dialog; the main window is then shown.
    void signIn(int operatorId);

    HostApplication& host() { return *m_host; }
    TestModalDriver& driver() { return *m_driver; }
    QString databaseFile() const { return m_database.file(); }

private:
    DemoDatabase m_database;
    std::unique_ptr<TestModalDriver> m_driver;
    std::unique_ptr<HostApplication> m_host;
};

} // namespace host::test
