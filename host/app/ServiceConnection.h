#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace host {

// The answer to one business-method call: the signed return (negative on failure), the error
// text for the operator, and the record set as ADO XML (empty when none).
struct CallReply {
    int code = 0;
    QString error;
    QByteArray xml;
};

// A demo operator and their documented demo password, for the sign-in dialog of a demo database.
struct DemoSignIn {
    int operatorId = 0;
    QString name;
    QString password;
};

// How the host reaches the business-method service: signing in and calling methods as the
// signed-in operator. One implementation runs the service in process; a network one can take
// its place without the rest of the host changing.
class ServiceConnection {
public:
    virtual ~ServiceConnection() = default;

    // What the status bar shows for the database ("demo.db").
    virtual QString databaseName() const = 0;
    // The demo operators with their passwords when the database is the demo one; empty otherwise.
    virtual QList<DemoSignIn> demoSignIns() = 0;

    // Checks the operator's password; on success later calls run as that operator. A refusal
    // (code < 0, with the reason) leaves the signed-in operator as it was.
    virtual CallReply signIn(int operatorId, const QString& password) = 0;
    // The signed-in operator; 0 before the first sign-in.
    virtual int operatorId() const = 0;

    virtual CallReply call(const QString& method, const QString& param) = 0;
    // The last call was refused because the session ended (a server's sessions end when idle
    // or signed out): the operator signs in again; nothing is repeated by itself.
    virtual bool sessionEnded() const { return false; }
};

} // namespace host
