/*
 * Puts a test in front of the host: it makes a demo database, opens the host or only its services
 * on it, and sends widgets the key and mouse events a user would cause. Modal boxes are answered
 * by handlers queued in a TestModalDriver, so an answer must be queued before the call that opens
 * the box. SignedInServices signs in straight over an InProcessConnection, while HostFixture goes
 * through the sign-in dialog. Both set the service's clock to demoNow, so results do not depend on
 * the day of the run.
 */
#include "host/HostTestSupport.h"

#include "app/AppHostServices.h"
#include "app/FontSetup.h"
#include "app/HostApplication.h"
#include "app/InProcessConnection.h"
#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "app/SignInDialog.h"
#include "dialogs/PickerTree.h"
#include "transport/Service.h"
#include "vcl/Application.h"
#include "vcl/Button.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <unistd.h>

namespace host::test {

// Operator 2 gives "demo-op2". Both sign-in paths use this text, so it has to agree with what
// loadDemoData stores.
QString demoPassword(int operatorId) {
    return QStringLiteral("demo-op%1").arg(operatorId);
}

QString buildLibraries() {
    return QCoreApplication::applicationDirPath();
}

void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // ASCII letters and digits get their Qt key code, which is the upper-case character: 'a'
        // gives 65, Qt::Key_A. Other characters get key 0 and arrive through the event's text
        // alone.
        QKeyEvent press(QEvent::KeyPress,
                        c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : 0, Qt::NoModifier,
                        QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

void clickPickerRow(PickerTree& tree, const QString& code) {
    for (qsizetype i = 0; i < tree.entries().size(); ++i)
        if (tree.entries()[i].code == code) {
            const QRect row = tree.visualItemRect(tree.itemOf(int(i)));
            // A point 4 pixels inside the right edge of the first column: a column at 0 and 120
            // wide gives 116. Both coordinates are relative to the viewport, so the click goes
            // there and not to the tree.
            const int x = tree.header()->sectionViewportPosition(0) + tree.header()->sectionSize(0) - 4;
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(x, row.center().y()));
            return;
        }
    ADD_FAILURE() << "no row " << code.toStdString();
}

void checkPickerRow(PickerTree& tree, const QString& code) {
    clickPickerRow(tree, code);
    QTest::keyClick(&tree, Qt::Key_Space);
}

void saveShot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("YHCKJX_SHOT_DIR");
    // mkpath also succeeds for a folder that exists. Without the variable, or when the folder
    // cannot be made, no picture is taken and the test does not fail.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path))
        ADD_FAILURE() << "could not save " << path.toStdString();
}

void expectMessage(TestModalDriver& driver, QString* text, const QString& button) {
    // The handler runs later, when the box is up, and holds only the pointer: the caller's string
    // must live until then.
    driver.Expect<MessageDialog>([text, button](MessageDialog& box) {
        if (text)
            *text = box.textLabel()->text();
        for (TButton* candidate : box.buttons())
            if (candidate->Caption() == button) {
                QTest::mouseClick(candidate, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "the message box has no button " << button.toStdString();
    });
}

namespace {

QDateTime demoNow() {
    return QDateTime(QDate(2024, 4, 1), QTime(10, 0));
}

} // namespace

DemoDatabase::DemoDatabase() {
    QString error;
    // The service lives only inside this constructor, so it has let go of the file before anyone
    // opens the database for a test.
    const std::unique_ptr<server::Service> service = server::Service::open(file(), &error);
    if (!service || !service->loadDemoData(&error))
        ADD_FAILURE() << "demo database: " << error.toStdString();
}

SignedInServices::SignedInServices(int operatorId, const QString& libraryFolder) {
    installFontSubstitutes();
    QString error;
    m_connection = InProcessConnection::open(m_database.file(), &error);
    if (!m_connection) {
        ADD_FAILURE() << error.toStdString();
        return;
    }
    m_connection->service().setClock(demoNow);
    const CallReply reply = m_connection->signIn(operatorId, demoPassword(operatorId));
    // A fatal assertion cannot be used in a constructor, so a refused sign-in is recorded and the
    // setup goes on.
    EXPECT_EQ(reply.code, 0) << reply.error.toStdString();
    m_services = std::make_unique<AppHostServices>(*m_connection, libraryFolder);
    m_previous = InstallHostServices(m_services.get());
}

SignedInServices::~SignedInServices() {
    // Without a connection nothing was installed and there is nothing to put back. Otherwise the
    // previous services return while m_services is still alive, so the installed pointer never
    // dangles.
    if (m_services)
        InstallHostServices(m_previous);
}

HostFixture::HostFixture() = default;
// The host goes first, while the modal driver still exists, and both go before the database's
// folder is removed. The header only declares HostApplication, so the destructor has to be defined
// here, where the type is complete.
HostFixture::~HostFixture() {
    m_host.reset();
    m_driver.reset();
}

void HostFixture::SetUp() {
    installFontSubstitutes();
    // The appearance block is named after the handle: one of this test process alone.
    Application->SetHandle(static_cast<int>(::getpid()));
    m_driver = std::make_unique<TestModalDriver>();
}

void HostFixture::startHost(const QString& libraryFolder) {
    QString error;
    m_host.reset(); // one host at a time: each installs its services
    const QString settings = QFileInfo(databaseFile()).dir().filePath(QStringLiteral("yhckjx-host.ini"));
    // Assignment alone would destroy an old host only after the new one had opened, hence the
    // reset above. The settings file lies beside the database and disappears with its folder.
    m_host = HostApplication::open({databaseFile(), libraryFolder, settings, {}}, &error);
    ASSERT_TRUE(m_host) << error.toStdString();
    auto& connection = dynamic_cast<InProcessConnection&>(m_host->connection());
    connection.service().setClock(demoNow);
    m_host->loadModule();
}

void HostFixture::expectSignIn(int operatorId) {
    m_driver->Expect<SignInDialog>([operatorId](SignInDialog& dialog) {
        dialog.operatorBox()->setFocus();
        // Selects what the box already shows, so that the typed number replaces it.
        dialog.operatorBox()->lineEdit()->selectAll();
        QTest::keyClicks(dialog.operatorBox()->lineEdit(), QString::number(operatorId));
        QTest::keyClicks(dialog.passwordEdit(), demoPassword(operatorId));
        QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);
    });
}

void HostFixture::signIn(int operatorId) {
    if (!m_host)
        startHost();
    expectSignIn(operatorId);
    // A failure here leaves only this function; the calling test carries on.
    ASSERT_TRUE(m_host->signIn());
    m_host->mainWindow().showSignedIn();
    m_host->mainWindow().show();
}

} // namespace host::test
