#pragma once

#include "services/HostServices.h"
#include "support/gui/QtPrinters.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <initializer_list>

// The host that tests run the module in. Constructing it installs it as the host services;
// destroying it puts back what was installed before.
//
//   TestHost host;
//   host.AnswerMethod("Get_Account_SysParam", TestHost::Rows(xml));
//   host.AnswerMethod("Del_YHCKJX_Item", [](const QString& param) {
//       return param.contains("bh=\"2\"") ? TestHost::Failure("locked") : TestHost::Success(); });
//   ... run the code ...
//   EXPECT_EQ(host.ParamsOf("Del_YHCKJX_Item"), QStringList{...});
//   EXPECT_EQ(host.Messages().at(0).caption, "删除银行存款计息条目");
//
// A business method without a script, or a question box without a scripted answer, fails the
// running test: each test says what it expects the module to ask.
class TestHost : public IHostServices {
public:
    struct MethodAnswer {
        int code = 0;
        QString xml;
        QString error;
    };
    using MethodScript = std::function<MethodAnswer(const QString& param)>;

    struct MethodCall {
        QString method;
        QString param;
    };
    struct MessageShown {
        QString text;
        QString caption;
        int flags = 0;
    };
    struct SelectFundCall {
        QString selection;
        QString caption;
        int mode = 0;
        QString bookType;
        int first = 0; // the two integers in the order the routine received them
        int second = 0;
        bool flag = false;
    };
    struct SelectFundAnswer {
        bool accepted = false;
        QString selection;
    };

    TestHost();
    ~TestHost() override;
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Answers built for scripts.
    static MethodAnswer Success(int code = 0) { return {code, {}, {}}; }
    static MethodAnswer Rows(const QString& xml, int code = 0) { return {code, xml, {}}; }
    static MethodAnswer Failure(const QString& error, int code = -1) { return {code, {}, error}; }

    // Business methods, scripted by name (a later script for a name replaces the earlier one).
    void AnswerMethod(const QString& method, const MethodAnswer& answer);
    void AnswerMethod(const QString& method, MethodScript script);
    const QList<MethodCall>& Calls() const { return m_calls; }
    QStringList ParamsOf(const QString& method) const; // parameter texts of its calls, in order
    void ClearCalls() { m_calls.clear(); }

    // Message boxes: every box is logged; answers are taken from the queue. With the queue empty
    // a box with only an OK button is answered OK, any other box fails the test (and gets Cancel).
    void AnswerMessages(std::initializer_list<int> buttons);
    const QList<MessageShown>& Messages() const { return m_messages; }
    void ClearMessages() { m_messages.clear(); }

    // The operator, rights and host data.
    void SetCurrentUserID(int id) { m_userId = id; }
    void SetFormGrant(int rights) { m_formGrant = rights; } // for every window
    void SetBookGrant(int fundId, int rights) { m_bookGrants.insert(fundId, rights); }
    void SetDictionary(const QString& name, const QList<DictionaryEntry>& entries) {
        m_dictionaries.insert(name, entries);
    }
    void SetDatabaseDate(const QDateTime& at) { m_databaseDate = at; }
    void AnswerSelectFund(const SelectFundAnswer& answer) { m_selectFundAnswers.push_back(answer); }
    const QList<SelectFundCall>& SelectFundCalls() const { return m_selectFundCalls; }
    // The handle of the shared application object (which names the appearance block), when
    // there is one. A new test host gives it a number of this test process.
    static void SetApplicationHandle(int handle);
    // A handle no other test process uses and this process has not used yet (tests run in
    // parallel; each block name must be theirs alone).
    static int FreshApplicationHandle();
    void SetExecutablePath(const QString& path) { m_executablePath = path; }
    void SetLibraryFolder(const QString& folder) { m_libraryFolder = folder; }

    // Library folders of the test builds of the host's libraries reached by name: one with
    // libqvCommon.so and libqvSkin.so exporting their routines, one where libqvCommon.so exports
    // none of them and libqvSkin.so is missing. The first is the default.
    static QString FullLibraries();
    static QString BareLibraries();

    // IHostServices
    int RunBussinessMethod(const QString& name, const QString& param, QVariant& result,
                           QString& errorText) override;
    int MessageBox(const QString& text, const QString& caption, int flags) override;
    int FormGrant(qintptr windowHandle) override;
    int BookGrant(int fundId) override;
    int CurrentUserID() override { return m_userId; }
    QList<DictionaryEntry> Dictionary(const QString& name) override { return m_dictionaries.value(name); }
    QDateTime DatabaseDate() override { return m_databaseDate; }
    bool SelectFund(QString& selection, const QString& caption, int mode, const QString& bookType, int first,
                    int second, bool flag) override;
    QString ExecutablePath() override { return m_executablePath; }
    QString LibraryFolder() override { return m_libraryFolder; }

protected:
    // Answers a business method without a script; this host fails the running test.
    virtual MethodAnswer UnscriptedMethod(const QString& name, const QString& param);

private:
    IHostServices* m_previous = nullptr;
    QHash<QString, MethodScript> m_scripts;
    QList<MethodCall> m_calls;
    std::deque<int> m_messageAnswers;
    QList<MessageShown> m_messages;
    int m_userId = 1;
    int m_formGrant = 0;
    QHash<int, int> m_bookGrants;
    QHash<QString, QList<DictionaryEntry>> m_dictionaries;
    QDateTime m_databaseDate;
    std::deque<SelectFundAnswer> m_selectFundAnswers;
    QList<SelectFundCall> m_selectFundCalls;
    QString m_executablePath;
    QString m_libraryFolder;
};
