#pragma once

#include "methods/CallResult.h"
#include "store/DemoData.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

class Dispatcher;

namespace store {
class Database;
}

// The business-method service on one database file, called in process: the entry the host
// and the tests use. The operator is the one the transport signed in; a parameter text never
// names it. Calls may come from several threads; they run one after another.
class Service {
public:
    using Clock = std::function<QDateTime()>;

    // Opens (creating and migrating when needed) the database file. Null, with the reason in
    // `error`, when the file cannot be used.
    static std::unique_ptr<Service> open(const QString& databaseFile, QString* error = nullptr);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    CallResult call(int operatorId, const QString& method, const QString& paramText);
    // The same with the parameter text as UTF-8 bytes, as a network or a command line gives it:
    // bytes that are not valid UTF-8 are refused, never stored with replacement characters.
    CallResult callUtf8(int operatorId, const QString& method, QByteArrayView paramText);

    // Checks an operator's password: code 0 when it is theirs and they are active; otherwise -2
    // with a message for the operator (an unknown operator and a wrong password get the same
    // one). The hash is checked outside the lock, so other calls go on meanwhile.
    CallResult signIn(int operatorId, const QString& password);
    // Stores a new password (8 to 128 characters) as its Argon2id hash; false with the reason.
    bool setPassword(int operatorId, const QString& password, QString* error = nullptr);

    // The database holds the demo data set; its operators and their documented passwords (none
    // for any other database), for a sign-in dialog to show.
    bool isDemoDatabase();
    std::vector<store::DemoData::SignIn> demoSignIns();

    // Fills a new database with the demo data set; false with the reason when the database
    // already holds data.
    bool loadDemoData(QString* error = nullptr);

    // The time the service works with (the database date, modification times); tests fix it.
    void setClock(Clock clock);

private:
    Service(std::unique_ptr<store::Database> db, std::unique_ptr<Dispatcher> dispatcher);
    std::mutex m_mutex;
    std::unique_ptr<store::Database> m_db;
    std::unique_ptr<Dispatcher> m_dispatcher;
    Clock m_clock;
};

} // namespace server
