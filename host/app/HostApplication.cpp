/*
 * Builds the host from its parts and takes it down again: a service connection, the services
 * offered to libraries, the shared appearance block, the module and the main window. open chooses
 * the connection, the constructor installs the services, and loadModule adds the rest, each part
 * leaning on those before it.
 */
#include "app/HostApplication.h"

#include "app/AppHostServices.h"
#include "app/AppearanceBlock.h"
#include "app/HostSettings.h"
#include "app/HttpConnection.h"
#include "app/InProcessConnection.h"
#include "app/MainWindow.h"
#include "app/SignInDialog.h"
#include "app/YhckjxModule.h"
#include "qvLib/qvMsgBox.h"
#include "vcl/Application.h"

namespace host {

// An empty server URL selects the in-process service on the database file. A null result means
// that no connection was made, and no services have been installed then.
std::unique_ptr<HostApplication> HostApplication::open(const Options& options, QString* error) {
    std::unique_ptr<ServiceConnection> connection;
    if (options.serverUrl.isEmpty())
        connection = InProcessConnection::open(options.databaseFile, error);
    else
        connection = HttpConnection::open(options.serverUrl, error);
    if (!connection)
        return nullptr;
    return std::unique_ptr<HostApplication>(new HostApplication(options, std::move(connection)));
}

HostApplication::HostApplication(const Options& options, std::unique_ptr<ServiceConnection> connection)
    : m_options(options)
    , m_connection(std::move(connection))
    , m_services(std::make_unique<AppHostServices>(*m_connection, options.libraryFolder)) {
    m_previousServices = InstallHostServices(m_services.get());
}

// The window goes first because it holds a plain pointer to the module. The services stay
// installed until the module is gone, and the previous ones are then put back.
HostApplication::~HostApplication() {
    m_mainWindow.reset();
    m_module.reset();
    m_appearance.reset();
    InstallHostServices(m_previousServices);
}

void HostApplication::loadModule() {
    m_appearance = std::make_unique<AppearanceBlock>();
    QString error;
    // The module is loaded only once the block has been published. Either failure is reported and
    // leaves m_module null, and the main window is still created, with a null module.
    if (!m_appearance->publish(Application->Handle(), HostSettings::read(m_options.settingsFile), &error))
        qvMsgBox(QStringLiteral("无法创建共享外观数据块：%1").arg(error), QStringLiteral("启动"),
                 MB_ICONERROR);
    else if (m_module = YhckjxModule::load(m_options.libraryFolder, &error); !m_module)
        qvMsgBox(error + QStringLiteral("\n\n银行存款计息功能不可用。"), QStringLiteral("加载模块"),
                 MB_ICONERROR);
    m_mainWindow = std::make_unique<MainWindow>(*m_connection, *m_services, m_module.get());
}

bool HostApplication::signIn() {
    const auto dialog = std::make_unique<SignInDialog>(*m_connection);
    return dialog->run();
}

} // namespace host
