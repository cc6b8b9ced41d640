#pragma once

#include "methods/CallResult.h"
#include "support/host/TestHost.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace data {
class Recordset;
}
namespace server {
class Service;
}

// A test host whose business methods the real service answers, in process, on a fresh demo
// database (server/README.md) in a temporary folder: end-to-end tests run the windows against
// it with no scripted answers. Every call is logged as on the test host; a method a test scripts
// still takes the script (to inject one failure, a script may hand the rest to ServiceAnswer).
//
//   ServiceBackedHost host;          // signed in as demo operator 1 (张敏, modify and delete)
//   host.SignIn(3);                  // another operator: rights, fund account sets, dictionaries
//   ... drive the windows ...
//   auto rows = host.Rows("Get_CKLL_list", "<param id=\"1\"/>");  // read back through the service
//
// The service's clock and the host's database date are the same fixed moment.
class ServiceBackedHost : public TestHost {
public:
    // The demo operators: 1 modify and delete, 2 verify, 3 every right.
    static constexpr int Maker = 1;
    static constexpr int Checker = 2;
    static constexpr int AllRights = 3;

    explicit ServiceBackedHost(const QDateTime& now = QDateTime(QDate(2024, 4, 1), QTime(10, 0)));
    ~ServiceBackedHost() override;

    // Calls as the operator the host signed in: what the module's call receives.
    MethodAnswer ServiceAnswer(const QString& method, const QString& param);
    // A call that must succeed (the test fails otherwise); its record set, empty without one.
    std::unique_ptr<data::Recordset> Rows(const QString& method, const QString& param = {});
    // Signs a demo operator in: the current operator, their rights on the settings form and on
    // each fund account set, and the dictionaries the module reads ("用户账套", "用户列表", "10238",
    // "10266"), all as the service answers them.
    void SignIn(int operatorId);
    server::Service& Service() { return *m_service; }

protected:
    MethodAnswer UnscriptedMethod(const QString& name, const QString& param) override;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<server::Service> m_service;
};
