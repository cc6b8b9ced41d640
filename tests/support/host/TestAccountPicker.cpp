/*
 * Scripts the account picker by loading the test library and installing this object as its entry
 * handler. Calls that reach the library are then logged here and answered from a queue in order.
 * The destructor undoes this in reverse and reports answers left over.
 */
#include "support/host/TestAccountPicker.h"

#include "support/host/TestHost.h"
#include "xml/XmlDocument.h"

#include <QFile>
#include <dlfcn.h>
#include <gtest/gtest.h>

TestAccountPicker::TestAccountPicker() {
    const QByteArray path = QFile::encodeName(TestHost::FullLibraries() + QStringLiteral("/libCustForm.so"));
    // RTLD_NOW resolves every symbol at once, so a broken library fails here and not in the middle
    // of a test.
    m_library = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        ADD_FAILURE() << "the test build of libCustForm.so does not load: " << ::dlerror();
        return;
    }
    // Stays null on failure, which tells the destructor that there is no handler to put back.
    m_install = reinterpret_cast<InstallCustEntryHandlerProc>(::dlsym(m_library, "InstallCustEntryHandler"));
    if (!m_install) {
        ADD_FAILURE() << "libCustForm.so has no InstallCustEntryHandler";
        return;
    }
    m_previous = m_install(this);
}

TestAccountPicker::~TestAccountPicker() {
    // Must precede dlclose, because m_install points into the library.
    if (m_install)
        m_install(m_previous);
    if (m_library)
        ::dlclose(m_library);
    EXPECT_TRUE(m_replies.empty()) << m_replies.size() << " scripted picker answers were not asked for";
}

// For one account, the codes "120401" end up in the Value attribute and the account's name in
// ValueText, on an otherwise empty Result element.
TestAccountPicker::Reply TestAccountPicker::Pick(const QString& codes, const QString& names) {
    xml::XmlDocument answer;
    answer.loadXml(QStringLiteral("<Result/>"));
    answer.root().setAttribute(QStringLiteral("Value"), codes);
    answer.root().setAttribute(QStringLiteral("ValueText"), names);
    return {1, answer.xml(), {}};
}

TestAccountPicker::Reply TestAccountPicker::Cancel() {
    return {0, {}, {}};
}

TestAccountPicker::Reply TestAccountPicker::Failure(const QString& error, int code) {
    return {code, {}, error};
}

QStringList TestAccountPicker::Params() const {
    QStringList params;
    for (const Call& call : m_calls)
        params.append(call.param);
    return params;
}

int TestAccountPicker::CustEntry(const QString& function, const QString& param, QVariant& output,
                                 QString& errorText) {
    // Logged before the queue is checked, so a call without an answer still shows up in Calls()
    // and Params().
    m_calls.append({function, param});
    if (m_replies.empty()) {
        ADD_FAILURE() << "the ledger-account picker was called without a scripted answer: "
                      << param.toStdString();
        // Same code as Cancel(), but output and error text keep what the caller passed in.
        return 0;
    }
    const Reply reply = m_replies.front();
    m_replies.pop_front();
    // An empty answer leaves the caller's output untouched, whereas the error text is always
    // overwritten.
    if (!reply.output.isEmpty())
        output = reply.output;
    errorText = reply.error;
    return reply.code;
}
