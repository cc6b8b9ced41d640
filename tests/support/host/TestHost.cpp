/*
 * Plays the host application for the module under test. Each request that may need scripting is
 * logged first and then answered from what the test prepared: methods from a table by name,
 * message boxes and fund selections from queues in order. Rights, dictionaries and dates are plain
 * stored values. A missing answer is reported as a test failure but still returns a refusal or
 * cancel, so the code under test runs on.
 */
#include "support/host/TestHost.h"

#include "vcl/Application.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kButtonsMask = 0xF; // the buttons part of message-box flags; 0 = OK alone

} // namespace

// The executable path defaults to the running test program, found by resolving the /proc/self/exe
// link.
TestHost::TestHost()
    : m_databaseDate(QDate(2024, 1, 15), QTime(9, 0))
    , m_executablePath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
    , m_libraryFolder(FullLibraries()) {
    // The replaced host is kept for the destructor, so nested hosts must be destroyed in reverse
    // order of construction.
    m_previous = InstallHostServices(this);
    // One appearance block per test process: tests run in parallel.
    SetApplicationHandle(static_cast<int>(::getpid()));
}

int TestHost::FreshApplicationHandle() {
    // Process ids stay below 2^22; the uses of one process fill the bits above.
    static int uses = 0;
    // Runs from 1 to 511 and never gives 0, so the result differs from the plain process id the
    // constructor uses. With process id 1000, the second use gives (2 << 22) + 1000 = 8389608.
    uses = uses % 511 + 1; // 511 << 22 still fits an int
    return (uses << 22) | static_cast<int>(::getpid());
}

void TestHost::SetApplicationHandle(int handle) {
    // Does nothing in a test program that has no application object.
    if (Application)
        Application->SetHandle(handle);
}

TestHost::~TestHost() {
    InstallHostServices(m_previous);
}

QString TestHost::FullLibraries() {
    // The macro must be a string literal, as it is joined to the suffix at compile time.
    return QStringLiteral(YHCKJX_TEST_LIBS "/full");
}

QString TestHost::BareLibraries() {
    return QStringLiteral(YHCKJX_TEST_LIBS "/bare");
}

void TestHost::AnswerMethod(const QString& method, const MethodAnswer& answer) {
    // A fixed answer becomes a script that ignores its parameter, so the table holds one kind of
    // entry.
    AnswerMethod(method, [answer](const QString&) { return answer; });
}

void TestHost::AnswerMethod(const QString& method, MethodScript script) {
    m_scripts.insert(method, std::move(script));
}

QStringList TestHost::ParamsOf(const QString& method) const {
    QStringList params;
    for (const MethodCall& call : m_calls)
        if (call.method == method)
            params.append(call.param);
    return params;
}

void TestHost::AnswerMessages(std::initializer_list<int> buttons) {
    // Adds behind the answers still waiting; earlier ones are not dropped.
    m_messageAnswers.insert(m_messageAnswers.end(), buttons.begin(), buttons.end());
}

int TestHost::RunBussinessMethod(const QString& name, const QString& param, QVariant& result,
                                 QString& errorText) {
    // Logged before the answer is looked up, so a script can already find its own call in Calls().
    m_calls.append({name, param});
    const auto script = m_scripts.constFind(name);
    const MethodAnswer answer =
        script != m_scripts.constEnd() ? (*script)(param) : UnscriptedMethod(name, param);
    // Without XML the result becomes an empty string, not an unassigned variant.
    result = answer.xml;
    errorText = answer.error;
    return answer.code;
}

// Returns a failure besides reporting one, so the caller takes its error path; a derived host can
// answer here instead.
TestHost::MethodAnswer TestHost::UnscriptedMethod(const QString& name, const QString& param) {
    ADD_FAILURE() << "business method " << name.toStdString() << " called without a script, parameter "
                  << param.toStdString();
    return Failure(QStringLiteral("no script for %1").arg(name));
}

int TestHost::MessageBox(const QString& text, const QString& caption, int flags) {
    m_messages.append({text, caption, flags});
    // The queue comes before the button check, so a box with only OK also uses up a waiting
    // answer. Count such boxes when scripting a sequence.
    if (!m_messageAnswers.empty()) {
        const int answer = m_messageAnswers.front();
        m_messageAnswers.pop_front();
        return answer;
    }
    // Only the low four bits matter: flags 0x40 leave 0 and get OK, while 0x24 leave 4 and need a
    // scripted answer.
    if ((flags & kButtonsMask) == 0)
        return kOk;
    ADD_FAILURE() << "message box without a scripted answer: " << caption.toStdString() << ": "
                  << text.toStdString() << " (flags " << flags << ")";
    return kCancel;
}

int TestHost::FormGrant(qintptr) {
    return m_formGrant;
}

int TestHost::BookGrant(int fundId) {
    // An account set that was given no rights has 0.
    return m_bookGrants.value(fundId, 0);
}

bool TestHost::SelectFund(QString& selection, const QString& caption, int mode, const QString& bookType,
                          int first, int second, bool flag) {
    // Records the selection as passed in, before an accepted answer overwrites it.
    m_selectFundCalls.append({selection, caption, mode, bookType, first, second, flag});
    if (m_selectFundAnswers.empty()) {
        ADD_FAILURE() << "fund selection dialog without a scripted answer: " << caption.toStdString();
        return false;
    }
    const SelectFundAnswer answer = m_selectFundAnswers.front();
    m_selectFundAnswers.pop_front();
    // A declined dialog leaves the caller's selection as it was, even if the answer carries one.
    if (answer.accepted)
        selection = answer.selection;
    return answer.accepted;
}
