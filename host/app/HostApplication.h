#pragma once

#include <QString>
#include <memory>

class IHostServices;

namespace host {

class AppHostServices;
class AppearanceBlock;
class MainWindow;
class ServiceConnection;
class YhckjxModule;

// Everything one run of the host holds, in the order it is set up and the reverse order it goes:
// the connection to the service, the host services installed for the libraries, the appearance
// block, the module and the main window.
class HostApplication {
public:
    struct Options {
        QString databaseFile;
        QString libraryFolder; // where libqvYhckjx.so and the libraries reached by name live
        QString settingsFile;  // the host's ini file (colours); the module finds its own
        QString serverUrl;     // a yhckjx-server instead of the database file, when given
    };

    // Opens the database (or reaches the server) and installs the services; null, with the
    // reason, when it cannot be used. The module is not loaded yet.
    static std::unique_ptr<HostApplication> open(const Options& options, QString* error);
    ~HostApplication();

    // Publishes the appearance block, loads the module (a failure is a message, and the host goes
    // on without it) and builds the main window.
    void loadModule();
    // The sign-in dialog; false when it was cancelled.
    bool signIn();

    ServiceConnection& connection() const { return *m_connection; }
    AppHostServices& services() const { return *m_services; }
    const YhckjxModule* module() const { return m_module.get(); }
    MainWindow& mainWindow() const { return *m_mainWindow; }

private:
    HostApplication(const Options& options, std::unique_ptr<ServiceConnection> connection);

    Options m_options;
    std::unique_ptr<ServiceConnection> m_connection;
    std::unique_ptr<AppHostServices> m_services;
    IHostServices* m_previousServices = nullptr;
    std::unique_ptr<AppearanceBlock> m_appearance;
    std::unique_ptr<YhckjxModule> m_module;
    std::unique_ptr<MainWindow> m_mainWindow;
};

} // namespace host
